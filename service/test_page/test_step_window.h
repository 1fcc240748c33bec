// tTestStepWindow: the base of the full-screen step windows of the factory test sequence
// that end their step the plain way: Exit or Pages, released, asks the page for the next
// step and closes the window. Built from the page, which it keeps as its parent.
#pragma once

#include "service/test_page/test_page.h"
#include "windows/window/window.h"

class tTestStepWindow : public tWindow {
public:
    tTestStepWindow(tWindow& parent, const tWindowIdentity& identity);

    void OnExitKey(u8 pressed) override;
    void OnPagesKey(u8 pressed) override { OnExitKey(pressed); }

protected:
    // Next step of the page, then close.
    void Leave();
};

// Builds a step window from the page: its constructor registers it and hands it to the
// GroupManager, whose handle then keeps it. False when it could not be made or registered
// (it is gone again then).
template <class TWindow> bool OpenStepWindow(tWndTestPage& page) {
    tWindowRef window(new TWindow(page));
    return window && window->HandleId().slot >= 0;
}
