// The built-in demo scene's geometry: 585 columns that repeat, each 960 samples over
// 0..64 ft, and the bottom depth (in samples) of every column.
#pragma once

#include "kernel/types.h"

inline constexpr i32 kSceneColumns = 585;
inline constexpr i32 kSceneSamples = 960;
inline constexpr f32 kSceneRangeEnd = 64.0f; // feet covered by the 960 samples

struct tSceneProfile {
    i32 depth[kSceneColumns];
};

// The bottom: a slope down from the shallows, a rolling deep plain, a ledge up to a
// shelf and a second slope back to the shallow start, so the loop joins without a step.
void BuildSceneProfile(tSceneProfile* profile);

// The column after `counter`, wrapping from the last back to 0.
inline i32 NextSceneColumn(i32 counter) { return counter + 1 >= kSceneColumns || counter < 0 ? 0 : counter + 1; }
