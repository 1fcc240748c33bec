// tTestStepWindow: the base of the full-screen step windows of the factory test sequence
// that end their step the plain way: Exit or Pages, released, asks the page for the next
// step and closes the window. Built from the page, which it keeps as its parent.
#pragma once

#include "lib/text/string.h"
#include "factory/test_page/test_page.h"
#include "windows/window/window.h"

class tLabel;

// The lines of text a step window lists: from x 40 across 400 pixels, 24 high, the
// first at y 120 and one every 40 pixels, in font 15.
inline constexpr i16 kStepLineLeft = 40;
inline constexpr u16 kStepLineWidth = 400;
inline constexpr u16 kStepLineHeight = 24;
inline constexpr i16 kStepFirstLineTop = 120;
inline constexpr i16 kStepLinePitch = 40;
inline constexpr i32 kStepLineFont = 15;
inline constexpr i16 StepLineTop(i32 line) {
    return i16(kStepFirstLineTop + line * kStepLinePitch);
}

class tTestStepWindow : public tWindow {
public:
    tTestStepWindow(tWindow& parent, const tWindowIdentity& identity);

    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override { OnExitKey(pressed); }

protected:
    // Next step of the page, then close.
    void Leave();
    // A line of text at `top` (from the window's top) as a label control; null when the
    // window has no stream or no memory is left.
    tLabel* AddTextLine(i16 top, const tString& text);
};

// Builds a step window from the page (and the window's further constructor arguments):
// its constructor registers it and hands it to the GroupManager, whose handle then keeps
// it. False when it could not be made or registered (it is gone again then).
template <class TWindow, class... TArgs> bool OpenStepWindow(tWndTestPage& page, TArgs... args) {
    tWindowRef window(new TWindow(page, args...));
    return window && window->HandleId().slot >= 0;
}
