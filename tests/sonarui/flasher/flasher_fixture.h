// The flasher on a unit booted by the unit harness (the default model, whose sonar runs the
// built-in scene), with the ways to show it and to change what it shows.
#pragma once

#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/flasher/flasher_window.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

// LCD greys of the day scheme: ink (rings, ticks) and the pane's background.
inline constexpr u8 kInkGrey = 0;
inline constexpr u8 kBackGrey = 15;

class FlasherTest : public ::testing::Test {
protected:
    void SetUp() override {
        tHarnessOptions options;
        options.seeded = true;
        options.seed = 7;
        ASSERT_TRUE(unit.Boot(options));
    }
    void TearDown() override { unit.ShutDown(); }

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

    // Record 7 of the preset with the sonar on or off and the range, and the range event
    // that has the windows reload it.
    void SetRange(bool on, f32 top, f32 bottom) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            u32 preset = 0;
            tInterfaceSonar::GetRecord108(&preset);
            tSonarRecord7 r;
            tInterfaceSonar::GetRecord7(preset, &r);
            r.sonarOn = on ? 1 : 0;
            r.rangeStart = top;
            r.rangeEnd = bottom;
            r.flag = 0;
            tInterfaceSonar::SetRecord7(preset, r, 1);
            tPackageEventGenerator().RedrawEvent(8);
        }));
        ASSERT_TRUE(unit.RunFor(200));
    }

    // A pixel of the ring of a whole-screen flasher: 200 from the centre, at 12 o'clock.
    u8 RingPixel() const { return unit.LcdPixel(240, 40); }

    static std::string Text(const tString& s) {
        char buffer[256];
        s.ToUtf8(buffer, sizeof buffer);
        return buffer;
    }

    tUnitHarness unit;
};
