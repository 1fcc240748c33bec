// The flasher's title: "Flasher", the keel offset when there is one, and the state of the
// sonar, cut to the space its title image leaves.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

// " (K+1.5)" for a positive offset, " (K-1.5)" for a negative one (display units, one
// decimal), empty for 0.
tString FlasherRangeSuffix(f32 offset, u32 language);

// "Flasher - Stopped" while the sonar is not running; else "Flasher" and the suffix, with
// " - [Simulator Mode]" while simulating.
tString FlasherTitleText(bool running, bool simulating, const tString& suffix, u32 language);

// The title as it fits `space` pixels in the font: as it is when it fits; else cut from its
// end until it fits the space less the width of "... ", with "..." appended ("..." alone
// when the space is narrower than that).
tString FitFlasherTitle(const tString& title, i32 space, i32 font);

// The space the title has in a window w wide: w less the width of the title image.
i32 FlasherTitleSpace(i32 windowWidth);

inline constexpr i32 kFlasherTitleImageGroup = 0;
inline constexpr i32 kFlasherTitleImage = 260;
