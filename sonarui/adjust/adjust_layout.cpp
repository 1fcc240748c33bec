/*
 * Stateless arithmetic and text building for the adjust dialog: the colour slider's condition
 * decides the slider count, from which the window height follows.
 */
#include "sonarui/adjust/adjust_layout.h"

#include "windows/window/window_layout.h"

bool AdjustHasColourSlider(bool advancedUser, bool contrastModel) {
    return advancedUser || contrastModel;
}

u32 AdjustSliderCount(bool advancedUser, bool contrastModel) {
    return AdjustHasColourSlider(advancedUser, contrastModel) ? 2 : 1;
}

u16 AdjustWindowHeight(u32 sliders) {
    return LayoutHeight(1, 0, sliders, 0);
}

tString AdjustPercentLabel(i32 value) {
    tString text;
    text.AppendInt(value);
    text.Append('%');
    return text;
}

tString AdjustOffsetLabel(i32 offset) {
    tString text(offset < 0 ? "-" : "+");
    // The sign is already in the text, so only the magnitude is appended.
    text.AppendInt(offset < 0 ? -offset : offset);
    text.Append('%');
    return text;
}

tString AdjustColourLabel(i32 value) {
    // Multiplying first matters: value / 50 alone would be 0 for every value below 50.
    return AdjustPercentLabel(value * 100 / kAdjustColourMaximum);
}
