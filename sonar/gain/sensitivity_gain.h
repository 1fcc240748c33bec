// The sensitivity curve: the user's sensitivity (per cent) against the gain byte, a
// detection threshold that is high for a low sensitivity. Above 70 per cent one step of
// sensitivity is one gain step (101 - s); below, 0..70 spreads over 254..31. The gain is
// raised to the clip floor of the frequency index (or the floor passed in). Values
// outside 0..100 are not rejected: they follow the same formulas.
#pragma once

#include "kernel/types.h"

u8 SensitivityToGain(i32 sensitivity, u32 frequency);
u8 SensitivityToGainWithFloor(i32 sensitivity, u32 frequency, u8 floor);
// The inverse curve; the gain is first raised to the floor.
i32 GainToSensitivity(i32 gain, u32 frequency);
i32 GainToSensitivityWithFloor(i32 gain, u32 frequency, u8 floor);
