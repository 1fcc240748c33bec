// The display test on a unit booted by the unit harness on a model without the demo
// feature, opened through the window factory.
#pragma once

#include "host/display/screen_buffer.h"
#include "factory/display_test/display_test_window.h"
#include "tests/support/service_window_fixture.h"

class DisplayTestTest : public ServiceWindowTest {
protected:
    void SetUp() override { SetLcdTestValue(0); }

    // The factory's window over the first page.
    bool Open() { return ServiceWindowTest::Open(kDisplayTestWindow); }
    static tWndDisplayTest* Window() { return Find<tWndDisplayTest>(kDisplayTestWindow); }

    // Shows pattern n from pattern 3 with Up and Down.
    bool ShowPattern(i32 n) {
        while (Window() && Window()->Pattern() != n)
            if (!Tap(Window()->Pattern() > n ? "UP" : "DOWN")) return false;
        return Window() != nullptr;
    }
};
