// The flasher on a unit booted by the unit harness (the chart windows' fixture: the
// default model, whose sonar runs the built-in scene, and a seeded generator), with the
// ways to show it and to change what it shows.
#pragma once

#include "sonarui/flasher/flasher_window.h"
#include "tests/sonarui/unit_chart_fixture.h"

#include <gtest/gtest.h>

#include <string>

// LCD greys of the day scheme: ink (rings, ticks) and the pane's background.
inline constexpr u8 kInkGrey = 0;
inline constexpr u8 kBackGrey = 15;

class FlasherTest : public UnitChartTest {
protected:
    // The flasher keys go to now, or null.
    static tWndSonarFlasher* Flasher() {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        if (!w || w->Identity().group != 0) return nullptr;
        const u32 type = w->Identity().type;
        return type == kFlasherType || type == kDualFlasherType ? static_cast<tWndSonarFlasher*>(w) : nullptr;
    }

    // The default flasher page: the page chooser, then Left.
    bool ShowFlasherPage() {
        return unit.Click("PAGES") && unit.Click("LEFT") && unit.RunFor(300) && Flasher() != nullptr;
    }
    // A flasher of the type over the whole screen.
    bool OpenFlasher(u32 type) {
        return unit.OpenWindow(0, type) == kHarnessWindowOpened && unit.RunFor(300) && Flasher() != nullptr;
    }

    // Record 7 with the sonar on or off and the range (auto range off), announced.
    void SetRange(bool on, f32 top, f32 bottom) {
        ChangeRecord7([&](tSonarRecord7& r) {
            r.sonarOn = on ? 1 : 0;
            r.rangeStart = top;
            r.rangeEnd = bottom;
            r.flag = 0;
        });
        ASSERT_TRUE(unit.RunFor(200));
    }

    // A pixel of the ring of a whole-screen flasher: 200 from the centre, at 12 o'clock.
    u8 RingPixel() const { return unit.LcdPixel(240, 40); }

    static std::string Text(const tString& s) {
        char buffer[256];
        s.ToUtf8(buffer, sizeof buffer);
        return buffer;
    }
};
