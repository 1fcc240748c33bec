// The step windows of the factory test sequence on a unit booted by the unit harness: the
// test page found behind the window that has the keys, and a step window built from it as
// the page builds it (without walking the steps before it).
#pragma once

#include "factory/test_page/test_page.h"
#include "tests/support/service_window_fixture.h"

#include <gtest/gtest.h>

class TestStepWindowTest : public ServiceWindowTest {
protected:
    // The test page: the window with the keys or the nearest of its openers.
    static tWndTestPage* FindTestPage() {
        for (tWindow* w = Focused(); w; w = w->Parent())
            if (w->Identity() == kTestPageWindow) return static_cast<tWndTestPage*>(w);
        return nullptr;
    }

    // Boots the model, lets 200 ms pass, opens the test page through the factory, then builds a
    // step window with `open` from it on a task of the unit, under the page's owner lock; runs to
    // idle.
    ::testing::AssertionResult BootAndOpenStep(const std::string& model,
                                               bool (*open)(tWndTestPage&)) {
        // Time for the EventGenerator's first readings (the supply among them).
        if (!Boot(model) || !unit.RunFor(200)) return ::testing::AssertionFailure() << "no boot";
        if (unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type) != kHarnessWindowOpened ||
            !unit.Idle())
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
};
