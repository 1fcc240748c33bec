// The display test on a unit booted by the unit harness on a model without the demo
// feature, opened through the window factory or as the test page's first step.
#pragma once

#include "host/display/screen_buffer.h"
#include "service/display_test/display_test_window.h"
#include "support/focused_window.h"
#include "support/unit_harness.h"

#include <gtest/gtest.h>

class DisplayTestTest : public ::testing::Test {
protected:
    void SetUp() override { SetLcdTestValue(0); }
    void TearDown() override { unit.ShutDown(); }

    ::testing::AssertionResult Boot(const std::string& model = "FF140") {
        tHarnessOptions options;
        options.model = model;
        return unit.Boot(options);
    }
    // The factory's window over the first page.
    bool Open() {
        return unit.OpenWindow(kDisplayTestWindow.group, kDisplayTestWindow.type) == kHarnessWindowOpened &&
               unit.RunFor(200) && Window() != nullptr;
    }
    static tWndDisplayTest* Window() { return FocusedWindowOf<tWndDisplayTest>(kDisplayTestWindow); }

    // A key pressed and released at once (no key repeat).
    bool Tap(const char* key) { return unit.Click(key, 0); }
    // Shows pattern n from pattern 3 with Up and Down.
    bool ShowPattern(i32 n) {
        while (Window() && Window()->Pattern() != n)
            if (!Tap(Window()->Pattern() > n ? "UP" : "DOWN")) return false;
        return Window() != nullptr;
    }

    tUnitHarness unit;
};
