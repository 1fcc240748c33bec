/*
 * Gives the step windows their shared way of leaving and of placing text lines.
 */
#include "factory/test_page/test_step_window.h"

#include "controls/labels/label.h"
#include "factory/service_screen.h"

tTestStepWindow::tTestStepWindow(tWindow& parent, const tWindowIdentity& identity)
    : tWindow(parent, identity, 0, kServiceFullScreenSize, 0, 1) {}

void tTestStepWindow::OnExitKey(u8 pressed) {
    // Acts on the release only, so one key stroke leaves the step once.
    if (!pressed) Leave();
}

void tTestStepWindow::Leave() {
    NextTestOf(Parent());
    Close();
}

tLabel* tTestStepWindow::AddTextLine(i16 top, const tString& text) {
    tGraphicStream* stream = Stream();
    if (!stream) return nullptr;
    tLabel* label = new tLabel({i16(x + kStepLineLeft), i16(y + top)},
                               {kStepLineWidth, kStepLineHeight}, *stream);
    if (AddControl(label) < 0) return nullptr;
    label->SetFont(kStepLineFont);
    label->SetText(text, 0);
    return label;
}
