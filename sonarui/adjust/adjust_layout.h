// The adjust dialog's arithmetic: which sliders it has, its size and the texts of the
// sliders' values.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

inline constexpr u16 kAdjustWindowWidth = 320;
// The auto offset stays within this many per cent either side of the measured sensitivity.
inline constexpr i32 kAdjustOffsetLimit = 40;
inline constexpr i32 kAdjustSensitivityMaximum = 100;
inline constexpr i32 kAdjustColourMaximum = 50;

// The colour slider exists when record 26's first byte is set or the model has the
// contrast feature; the sensitivity slider always does.
bool AdjustHasColourSlider(bool advancedUser, bool contrastModel);
u32 AdjustSliderCount(bool advancedUser, bool contrastModel);
// The dialog's height: a title, one row per slider and the button row.
u16 AdjustWindowHeight(u32 sliders);

// "42%": a manual sensitivity.
tString AdjustPercentLabel(i32 value);
// "+0%", "+7%", "-5%": the auto offset, its sign always shown.
tString AdjustOffsetLabel(i32 offset);
// The colour value 0..50 in per cent of its range: 25 gives "50%".
tString AdjustColourLabel(i32 value);
