/*
 * Lists the three start modes as text lines and turns a key press into the matching switch. The
 * lines are not selectable: the keys are bound to modes in the handlers, so a change to kModeLines
 * must be matched there by hand. Each handler acts on the press, and SwitchStartModeAndPowerOff
 * ends by powering the unit off.
 */
#include "factory/special_modes/special_modes_window.h"

#include "lib/text/text_table.h"
#include "factory/special_modes/start_mode_switch.h"
#include "factory/test_page/test_step_window.h"
#include "factory/test_page/test_steps.h"

#include <iterator>

namespace {

// In the order of the modes they choose.
constexpr tTextId kModeLines[] = {kTextSpecialModesNormal, kTextSpecialModesDemo,
                                  kTextSpecialModesBurnIn};

} // namespace

tWndSpecialModes::tWndSpecialModes(tWindow& parent)
    : tTestStepWindow(parent, kSpecialModesWindow) {}

void tWndSpecialModes::CreateControls() {
    for (i32 line = 0; line < i32(std::size(kModeLines)); ++line)
        if (!AddTextLine(StepLineTop(line), TextString(language, kModeLines[line]))) return;
}

void tWndSpecialModes::OnOpen() {
    title = TextString(language, kTextSpecialModesTitle);
}

void tWndSpecialModes::OnMenuKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartNormal);
}

void tWndSpecialModes::OnZoomOutKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartDemo);
}

void tWndSpecialModes::OnZoomInKey(u8 pressed) {
    if (pressed) SwitchStartModeAndPowerOff(kNextStartBurnIn);
}

bool OpenSpecialModesStep(tWndTestPage& page) {
    return OpenStepWindow<tWndSpecialModes>(page);
}
