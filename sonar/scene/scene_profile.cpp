#include "sonar/scene/scene_profile.h"

#include <cmath>

namespace {

// One stretch of the bottom: depth = base + amplitude × sin(phase + column / period),
// everything in single precision as the unit computes it.
struct tBottomStretch {
    i32 lastColumn;
    f32 base;
    f32 amplitude;
    f32 phase;
    f32 period;
};

constexpr tBottomStretch kStretches[] = {
    {199, 525.0f, -300.0f, 1.57f, 64.0f}, {249, 815.0f, 10.0f, 1.57f, 16.0f},
    {299, 790.0f, -15.0f, 1.57f, 16.0f},  {354, 676.0f, 100.0f, 1.57f, 16.0f},
    {409, 554.0f, 25.0f, 4.3f, 16.0f},    {449, 533.0f, 4.0f, 4.3f, 16.0f},
    {584, 381.0f, 156.0f, 3.3f, 42.0f},
};

} // namespace

void BuildSceneProfile(tSceneProfile* profile) {
    const tBottomStretch* stretch = kStretches;
    for (i32 i = 0; i < kSceneColumns; ++i) {
        if (i > stretch->lastColumn) ++stretch;
        const f32 sine = std::sin(stretch->phase + f32(i) / stretch->period);
        const f32 depth = stretch->base + stretch->amplitude * sine;
        profile->depth[i] = static_cast<i32>(depth + 0.5f);
    }
}
