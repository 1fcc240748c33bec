// What the GroupManager reaches in packages built elsewhere, as hooks that do nothing
// until those packages install them:
//   - the EventGenerator's delayed call-backs: with `requestCallback` installed every
//     timer of the GroupManager is one of its call-backs (answered by a package-22 code-0
//     message whose id `callbackId` reads); without it the GroupManager times its
//     timers itself on its mailbox's waits;
//   - the Audio package's key beep and key flutter sounds;
//   - the sonar's standby;
//   - the status bar's battery state (Tests server) and simulation flag (Sonar);
//   - the Tests package's burn-in mode, which lets the burn-in page be chosen;
//   - the notices of the components other than the KeyServer (DataStorage, MenuServer,
//     ModeServer, EventGenerator, Flash) and the Flash package's files-changed message;
//   - the factory start mode: the mode in force, the window a start mode shows in place
//     of the stored first page, and the first page shown, on which a start mode opens its
//     window.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/window/window_types.h"

// The battery box of the status bar.
enum : u32 { kBatteryFine = 0, kBatteryLow = 1, kBatteryMissing = 2 };

struct tGroupManagerHooks {
    // One call-back of `delayMs` carrying `id` to `requester`; false when not asked.
    bool (*requestCallback)(u32 delayMs, u16 id, tMailboxId requester) = nullptr;
    void (*cancelCallback)(u16 id, tMailboxId requester) = nullptr;
    // The id of a delayed call-back message; false when it is none.
    bool (*callbackId)(const tMessage& message, u16* id) = nullptr;

    void (*keyBeep)(const tSoundOptionWords& options) = nullptr;
    void (*keyFlutter)(const tSoundOptionWords& options) = nullptr;
    void (*sonarStandby)(bool on) = nullptr;
    u32 (*batteryState)() = nullptr;
    bool (*simulating)() = nullptr;
    bool (*burnInMode)() = nullptr;

    // A component notice (package 1) for a type other than the KeyServer's.
    void (*componentNotice)(const tMessage& notice) = nullptr;
    void (*filesChanged)() = nullptr;
    // Once per start, at the first OpenFirstGroup: the start mode in force, given the
    // start words' (a stored setting may override them). The GroupManager keeps and
    // traces it.
    u32 (*startModeInForce)(u32 words) = nullptr;
    // Then, for that mode: true with the window to show as the only group window in place
    // of the stored first page.
    bool (*startModeWindow)(u32 mode, tWindowIdentity* window) = nullptr;
    // Once per start, after the first page opened (its panes made and activated).
    void (*firstPageOpened)() = nullptr;
};

void SetGroupManagerHooks(const tGroupManagerHooks& hooks);
const tGroupManagerHooks& GroupManagerHooks();
