// tWndTestPage, window (0, 1): the factory test sequence's full-screen page. Opening it
// puts the unit's settings into a known factory state and opens the first test window;
// each test window, when left, asks the page for the next one and closes itself.
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kTestPageWindow{0, 1};

// The steps, in the order the page walks them; the index after the last wraps to 0.
enum tTestStep : i16 {
    kTestStepDisplay = 0,
    kTestStepKeys = 1,
    kTestStepBacklight = 2,
    kTestStepSonar = 3,
    kTestStepSerial = 4,
    kTestStepSoftwareInfo = 5,
    kTestStepSpecialModes = 6,
    kTestStepCount = 7,
};

class tWndTestPage : public tWindow {
public:
    explicit tWndTestPage(const tWindowMaking& making);
    ~tWndTestPage() override;

    // The factory state, then the first test window.
    void OnOpen() override;
    // Opens the window of the current step (a skipped step opens the next at once) and
    // moves the index on.
    void NextTest();

    i16 StepIndex() const { return stepIndex_; }

private:
    i16 stepIndex_ = 0;
};

tWindow* MakeTestPage(const tWindowMaking& making);

// What a test window calls when it is left: the next step of the page it was opened
// from (its parent); nothing when the parent is no test page (a test window the factory
// made on its own).
void NextTestOf(tWindow* parent);
