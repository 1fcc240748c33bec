// A service window on a unit booted by the unit harness: a model without the demo
// feature unless a test names another, the shared random generator seeded, the window
// opened through the factory as the GroupManager opens it, and read back by identity.
#pragma once

#include "tests/support/string_text.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window.h"

#include <gtest/gtest.h>

#include <string>

class ServiceWindowTest : public ::testing::Test {
protected:
    void TearDown() override { unit.ShutDown(); }

    ::testing::AssertionResult Boot(const std::string& model = "FF140") {
        tHarnessOptions options;
        options.model = model;
        options.seeded = true;
        options.seed = 5;
        return unit.Boot(options);
    }
    bool Open(const tWindowIdentity& identity) {
        return unit.OpenWindow(identity.group, identity.type) == kHarnessWindowOpened && unit.RunFor(200) &&
               Find(identity) != nullptr;
    }

    // The window that has the keys when it is of the identity, else null. Read while the
    // unit is idle.
    static tWindow* Find(const tWindowIdentity& identity) {
        tWindow* w = Focused();
        return w && w->Identity() == identity ? w : nullptr;
    }
    template <class W> static W* Find(const tWindowIdentity& identity) { return static_cast<W*>(Find(identity)); }
    static tWindow* Focused() { return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr; }
    static tWndPopupBox* FocusedPopupBox() {
        tWindow* w = Focused();
        return w && w->Identity() == kPopupBoxIdentity ? static_cast<tWndPopupBox*>(w) : nullptr;
    }

    // A key pressed and released at once (no key repeat).
    bool Tap(const char* key) { return unit.Click(key, 0); }

    tUnitHarness unit;
};
