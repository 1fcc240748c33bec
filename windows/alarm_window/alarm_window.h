// tWndAlarm: the window of an active alarm, identity (2, alarm id). A box centred on the
// screen with the alarm's title and "Press EXIT" under it. Exit on it (the window base's
// group-2 rule) acknowledges the top alarm through the window hook; the Alarms package
// opens and closes these windows.
#pragma once

#include "lib/text/text_table.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

// The built-in alarms are 0..18.
inline constexpr u32 kAlarmCount = 19;
inline constexpr u32 kAlarmWindowGroup = 2;

// The title text of an alarm id (an id outside 0..18 gets the plain notice title).
tTextId AlarmTitleText(u32 alarmId);

class tWndAlarm : public tWindow {
public:
    static constexpr u16 kWidth = 300;
    static constexpr u16 kHeight = 110;

    explicit tWndAlarm(const tWindowMaking& making);

    u32 AlarmId() const { return Identity().type; }
    void Draw() override;
};

tWindow* MakeAlarmWindow(const tWindowMaking& making);
