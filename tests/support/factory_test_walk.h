// The factory test page on a unit booted by the unit harness, walked as the technician
// walks it: the page opens the display test, and Exit in each step opens the next.
#pragma once

#include "service/test_page/test_page.h"
#include "support/focused_window.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager_hooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

// Key flutters the GroupManager gave since the boot.
inline std::atomic<int> gWalkFlutters{0};

class FactoryTestWalk : public ::testing::Test {
protected:
    void TearDown() override { unit.ShutDown(); }

    // A model without the demo feature by default, so that no status label shows.
    ::testing::AssertionResult Boot(const std::string& model = "FF140") {
        tHarnessOptions options;
        options.model = model;
        ::testing::AssertionResult booted = unit.Boot(options);
        if (booted) CountFlutters();
        return booted;
    }
    static void CountFlutters() {
        gWalkFlutters = 0;
        tGroupManagerHooks hooks = GroupManagerHooks();
        hooks.keyFlutter = [](const tSoundOptionWords&) { ++gWalkFlutters; };
        SetGroupManagerHooks(hooks);
    }

    // The page over the first page, its first step (the display test) open.
    bool OpenTestPage() {
        return unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type) == kHarnessWindowOpened &&
               unit.RunFor(200);
    }
    // Exit in the step that has the keys, then the next step's opening.
    bool LeaveStep(const char* key = "EXIT") { return unit.Click(key, 0) && unit.RunFor(200); }
    // The page opened and left until the window of `identity` has the keys.
    template <class W> W* WalkTo(const tWindowIdentity& identity) {
        if (!OpenTestPage()) return nullptr;
        for (int step = 0; step < 8; ++step) {
            if (W* w = FocusedWindowOf<W>(identity)) return w;
            if (!LeaveStep()) return nullptr;
        }
        return nullptr;
    }

    // A key pressed and released at once (no key repeat).
    bool Tap(const char* key) { return unit.Click(key, 0); }

    tUnitHarness unit;
};
