/*
 * Shows one text line for each start mode and hands the mode a key stands for to
 * SwitchStartModeAndPowerOff. The mode keys act when pressed, while the inherited Exit and Pages
 * keys act when released and go on to the next test step.
 */
#include "service/special_modes/special_modes_window.h"

#include "controls/labels/label.h"
#include "lib/text_table.h"
#include "service/special_modes/start_mode_switch.h"
#include "service/test_page/test_step_window.h"
#include "service/test_page/test_steps.h"

namespace {

constexpr i16 kLineLeft = 40;
constexpr u16 kLineWidth = 400;
constexpr u16 kLineHeight = 24;
constexpr i16 kFirstLineTop = 120;
constexpr i16 kLinePitch = 40;
constexpr i32 kLineFont = 15;

// In the order of the modes they choose.
constexpr tTextId kModeLines[] = {kTextSpecialModesNormal, kTextSpecialModesDemo, kTextSpecialModesBurnIn};

} // namespace

tWndSpecialModes::tWndSpecialModes(tWindow& parent)
    : tTestStepWindow(parent, kSpecialModesWindow) {}

void tWndSpecialModes::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    i16 top = kFirstLineTop;
    for (tTextId line : kModeLines) {
        // Places are counted from the window's own corner: the three lines stand 120, 160 and 200
        // below its y.
        tLabel* label = new tLabel({i16(x + kLineLeft), i16(y + top)}, {kLineWidth, kLineHeight}, *stream);
        // A negative result ends the layout, so the lines after this one are not made either.
        if (AddControl(label) < 0) return;
        label->SetFont(kLineFont);
        label->SetText(TextString(language, line), 0);
        top = i16(top + kLinePitch);
    }
}

void tWndSpecialModes::OnOpen() { title = TextString(language, kTextSpecialModesTitle); }

// The keys follow kModeLines from top to bottom: Menu, Zoom Out, Zoom In. A change of order there
// needs the same change here.
void tWndSpecialModes::OnMenuKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartNormal);
}

void tWndSpecialModes::OnZoomOutKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartDemo);
}

void tWndSpecialModes::OnZoomInKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartBurnIn);
}

bool OpenSpecialModesStep(tWndTestPage& page) { return OpenStepWindow<tWndSpecialModes>(page); }
