// The backlight and sound test's level steps: 102 a key press, clamped to 0..1024, so
// upward 0, 102, ..., 1020, 1024 and downward 1024, 922, ..., 4, 0.
#pragma once

#include "kernel/types.h"

inline constexpr i16 kSoundLevelMax = 1024;
inline constexpr i16 kSoundLevelStep = 102;

// The level after one step up (+1) or down (-1); the same level at the end it moves to.
i16 StepSoundLevel(i16 level, i32 direction);
