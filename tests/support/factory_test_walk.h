// The factory test page on a unit booted by the unit harness, walked as the technician
// walks it: the page opens the display test, and Exit in each step opens the next. The
// key flutters the GroupManager gives are counted.
#pragma once

#include "factory/test_page/test_page.h"
#include "tests/support/service_window_fixture.h"
#include "windows/group_manager/group_manager_hooks.h"

#include <atomic>

// Key flutters the GroupManager gave since the boot.
inline std::atomic<int> gWalkFlutters{0};

class FactoryTestWalk : public ServiceWindowTest {
protected:
    ::testing::AssertionResult Boot(const std::string& model = "FF140") {
        ::testing::AssertionResult booted = ServiceWindowTest::Boot(model);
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
            if (W* w = Find<W>(identity)) return w;
            if (!LeaveStep()) return nullptr;
        }
        return nullptr;
    }
};
