// What the window base reaches in packages built elsewhere, as hooks that do nothing until
// those packages install them:
//   - the EventGenerator's listener list: a window with event ids joins it when it is
//     activated and leaves it when destroyed (services install AddListener and
//     RemoveListener; until then no window is listed and no broadcast reaches one);
//   - adjust mode's move of the current layout item (the layout records of the services):
//     until installed every move is refused;
//   - the alarm acknowledgement of an alarm window's Exit, and of an alarm window (2, id)
//     the GroupManager closes with all the others;
//   - the MenuServer's opening of a window's menu;
//   - the EventGenerator's broadcast of an event id to its listeners (the on-screen
//     keyboard's accept and cancel sounds).
#pragma once

#include "kernel/types.h"

class tWindow;

struct tWindowHooks {
    // True when the window was listed.
    bool (*addListener)(tWindow& window) = nullptr;
    void (*removeListener)(tWindow& window) = nullptr;
    // Moves the current layout item by `step` along `axis` (0 or 1), kept within `bound`.
    // True when moved.
    bool (*adjustMove)(tWindow& window, u32 axis, i32 step, i32 bound) = nullptr;
    void (*acknowledgeTopAlarm)() = nullptr;
    void (*alarmWindowClosed)(u32 alarmId) = nullptr;
    void (*openWindowMenu)(tWindow& window) = nullptr;
    void (*broadcastEvent)(u32 eventId) = nullptr;
};

// Installs the hooks (null members do nothing; adjustMove null refuses).
void SetWindowHooks(const tWindowHooks& hooks);
const tWindowHooks& WindowHooks();
