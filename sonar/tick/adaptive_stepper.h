// A value that follows a ratio in steps that grow while it keeps moving the same way: it
// falls while the ratio is below 0.2 and rises while it is above 0.3.
#pragma once

#include "kernel/types.h"

enum class tStepDirection : u8 { none, down, up };

inline constexpr u32 kStepperValueAtStart = 200;
inline constexpr u32 kStepperLowest = 100;
inline constexpr u32 kStepperHighest = 660;
inline constexpr u32 kStepperLargestStep = 20;

struct tAdaptiveStepper {
    u32 value = kStepperValueAtStart;
    u32 step = 1;
    tStepDirection direction = tStepDirection::none;
};

// One step on ratio f; returns the value's low 16 bits. A ratio that is not a number
// counts as within 0.2..0.3.
u16 StepAdaptive(tAdaptiveStepper& state, f32 ratio);
