// The step windows of the factory test sequence on a unit booted by the unit harness: the
// test page found behind the window that has the keys, and a step window built from it as
// the page builds it.
#pragma once

#include "service/test_page/test_page.h"
#include "support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"

#include <gtest/gtest.h>

// The window that has the keys (null: none).
inline tWindow* KeyWindow() {
    return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
}

// The window with the keys when it has that identity, else null.
template <class TWindow> TWindow* KeyWindowAs(const tWindowIdentity& identity) {
    tWindow* w = KeyWindow();
    return w && w->Identity() == identity ? static_cast<TWindow*>(w) : nullptr;
}

// The test page: the window with the keys or the nearest of its openers.
inline tWndTestPage* FindTestPage() {
    for (tWindow* w = KeyWindow(); w; w = w->Parent())
        if (w->Identity() == kTestPageWindow) return static_cast<tWndTestPage*>(w);
    return nullptr;
}

// Opens the test page through the factory (unless one is open), then builds a step window
// with `open` from it on a task of the unit, under the page's owner lock; runs to idle.
inline ::testing::AssertionResult OpenTestStep(tUnitHarness& unit, bool (*open)(tWndTestPage&)) {
    if (!FindTestPage() &&
        unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type) != kHarnessWindowOpened)
        return ::testing::AssertionFailure() << "the test page did not open";
    tWndTestPage* page = FindTestPage();
    if (!page) return ::testing::AssertionFailure() << "no test page has the keys";
    bool opened = false;
    const bool ran = unit.RunOnTask([&] {
        tOwnerLockGuard guard(page->OwnerLock());
        opened = open(*page);
    });
    if (!ran || !opened || !unit.Idle())
        return ::testing::AssertionFailure() << "the step window did not open";
    return ::testing::AssertionSuccess();
}
