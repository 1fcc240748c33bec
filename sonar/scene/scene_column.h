// One column of the built-in demo scene: surface clutter, an optional mid-water band,
// a bait school, a sloping layer, a wreck, fish arches and the bottom with its second
// echo, drawn into 960 samples over 0..64 ft with noise from the shared generator.
#pragma once

#include "kernel/random.h"
#include "kernel/types.h"
#include "sonar/scene/scene_profile.h"

// Surface clutter covers samples 0..kSurfaceClutterEnd − 1.
inline constexpr i32 kSurfaceClutterEnd = 127;

// The mid-water band (models whose feature value is not 1) on columns 101..399.
inline constexpr i32 kBandFirstColumn = 101;
inline constexpr i32 kBandEndColumn = 400;
inline constexpr i32 kBandFirstSample = 550;
inline constexpr i32 kBandLastSample = 700;

// Fills `column` (kSceneSamples bytes) for column `counter` (0..584; other values draw
// only the clutter and a bottom at the profile's column 0).
void MakeSceneColumn(i32 counter, const tSceneProfile& profile, bool midwaterBand, tRandom& random,
                     u8* column);
