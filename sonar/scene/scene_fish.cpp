#include "sonar/scene/scene_fish.h"

#include "sonar/scene/scene_random.h"

namespace {

// Placed clear of the surface clutter, the bottom and its second echo, the mid-water
// band and the scene's other targets.
constexpr tSceneFish kFish[] = {
    {30, 9, 180, 4, 118, 1},   {60, 6, 240, 3, 100, 0},    {110, 14, 330, 6, 226, 3},
    {150, 12, 420, 5, 172, 2}, {185, 9, 470, 4, 118, 1},  {215, 14, 500, 6, 226, 3},
    {270, 12, 480, 5, 172, 2}, {320, 6, 420, 3, 100, 0},   {440, 12, 300, 5, 172, 2},
    {500, 9, 250, 4, 118, 1},  {530, 6, 200, 3, 100, 0},
};

constexpr i32 kFishCount = i32(sizeof kFish / sizeof kFish[0]);

// Distance of a column from the middle of the arch, in halves of a column.
i32 HalfStepsFromMiddle(const tSceneFish& fish, i32 column) {
    const i32 offset = 2 * (column - fish.firstColumn) - (fish.columns - 1);
    return offset < 0 ? -offset : offset;
}

} // namespace

const tSceneFish* SceneFish(i32* count) {
    *count = kFishCount;
    return kFish;
}

i32 SceneFishTop(const tSceneFish& fish, i32 column) {
    const i32 d = HalfStepsFromMiddle(fish, column);
    const i32 half = fish.columns - 1; // d at the first and last column
    return fish.sample + (kFishArchDrop * d * d + half * half / 2) / (half * half);
}

void DrawSceneFish(i32 counter, tRandom& random, u8* column) {
    for (const tSceneFish& fish : kFish) {
        if (counter < fish.firstColumn || counter >= fish.firstColumn + fish.columns) continue;
        // Strongest where the fish is nearest, under the boat; half as strong at the ends.
        const i32 d = HalfStepsFromMiddle(fish, counter);
        const i32 half = fish.columns - 1;
        const i32 strength = fish.peak - fish.peak * d * d / (2 * half * half);
        const i32 top = SceneFishTop(fish, counter);
        for (i32 m = 0; m < fish.thickness; ++m) {
            // The outer samples of the echo are weaker than its core.
            const bool edge = m == 0 || m == fish.thickness - 1;
            i32 value = (edge ? strength * 3 / 4 : strength) + RandomBelow(random, 16) - 8;
            if (value > 255) value = 255;
            if (value > column[top + m]) column[top + m] = u8(value);
        }
    }
}
