// The built-in demo scene: its bottom profile, one seeded loop as a golden picture, and
// the hand-checked layout of that loop (bottom, surface clutter, fish).
#include "sonar/scene/scene_column.h"
#include "sonar/scene/scene_fish.h"
#include "sonar/scene/scene_profile.h"
#include "sonar/scene/scene_random.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr u32 kSeed = 23;

// One loop of the scene, x = column counter, y = sample.
struct tSceneLoop {
    tSceneProfile profile{};
    std::vector<u8> samples = std::vector<u8>(size_t(kSceneColumns) * kSceneSamples);

    tSceneLoop() {
        BuildSceneProfile(&profile);
        tRandom random;
        random.Seed(kSeed);
        for (i32 x = 0; x < kSceneColumns; ++x) MakeSceneColumn(x, profile, true, random, Column(x));
    }
    u8* Column(i32 x) { return &samples[size_t(x) * kSceneSamples]; }
    u8 At(i32 x, i32 y) const { return samples[size_t(x) * kSceneSamples + size_t(y)]; }
};

const tSceneLoop& Loop() {
    static const tSceneLoop loop;
    return loop;
}

bool InWreck(i32 x) { return x >= 371 && x <= 432; }

} // namespace

TEST(SceneProfile, DepthsOfEachStretchRoundedFromSinglePrecision) {
    struct {
        i32 column;
        i32 depth;
    } const cases[] = {
        {0, 225},   {15, 233},  {195, 824}, // slope down: 525 − 300 sin(1.57 + i/64)
        {210, 823}, {255, 805}, {330, 656}, // deep plain and the ledge
        {420, 530}, {540, 313}, {584, 225}, // shelf and the slope back to the start
    };
    tSceneProfile profile{};
    BuildSceneProfile(&profile);
    for (const auto& c : cases) EXPECT_EQ(profile.depth[c.column], c.depth) << "column " << c.column;
    // The loop joins without a step.
    EXPECT_EQ(profile.depth[kSceneColumns - 1], profile.depth[0]);
}

TEST(SceneProfile, CounterWrapsFromTheLastColumnToTheFirst) {
    struct {
        i32 from;
        i32 to;
    } const cases[] = {{0, 1}, {583, 584}, {584, 0}, {585, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(NextSceneColumn(c.from), c.to) << c.from;
}

TEST(SceneRandom, RemainderOfNegativeDrawsStaysInRange) {
    tRandom raw;
    tRandom reduced;
    raw.Seed(kSeed);
    reduced.Seed(kSeed);
    int negatives = 0;
    for (int i = 0; i < 2000; ++i) {
        const i32 draw = raw.Next();
        const i32 r = RandomBelow(reduced, 30);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 30);
        ASSERT_EQ(r, ((draw % 30) + 30) % 30);
        negatives += draw < 0;
    }
    EXPECT_GT(negatives, 0);
}

TEST(SceneLoop, MatchesGoldenPicture) {
    const tSceneLoop& loop = Loop();
    tGoldenPicture picture;
    picture.width = kSceneColumns;
    picture.height = kSceneSamples;
    picture.rgb.resize(size_t(kSceneColumns) * kSceneSamples * 3);
    for (i32 y = 0; y < kSceneSamples; ++y)
        for (i32 x = 0; x < kSceneColumns; ++x)
            for (int c = 0; c < 3; ++c) picture.rgb[(size_t(y) * kSceneColumns + size_t(x)) * 3 + size_t(c)] = loop.At(x, y);
    EXPECT_TRUE(CompareWithGolden({}, "scene_loop", picture));
}

TEST(SceneLoop, BottomStartsAtTheProfileDepth) {
    const tSceneLoop& loop = Loop();
    for (i32 x = 0; x < kSceneColumns; ++x) {
        const i32 d = loop.profile.depth[x];
        // At least (32640 − 16 × 825) / 128 − 15 = 136: a hard bottom in every column.
        EXPECT_GE(loop.At(x, d), 136) << "column " << x;
        if (InWreck(x)) continue; // the wreck stands on the bottom
        for (i32 y = d - 12; y < d; ++y) EXPECT_LT(loop.At(x, y), 100) << "column " << x << " sample " << y;
    }
}

TEST(SceneLoop, SurfaceClutterStaysWithinItsBounds) {
    const tSceneLoop& loop = Loop();
    for (i32 x = 0; x < kSceneColumns; ++x) {
        for (i32 j = 0; j < kSurfaceClutterEnd; ++j)
            ASSERT_LE(loop.At(x, j), 253 - 2 * j > 0 ? 253 - 2 * j : 0) << "column " << x << " sample " << j;
        // Clear water below the clutter.
        for (i32 j = kSurfaceClutterEnd; j < 150; ++j) ASSERT_EQ(loop.At(x, j), 0) << "column " << x << " sample " << j;
    }
    // The clutter really is there: strong at the top, fading with depth.
    i32 top = 0;
    i32 deep = 0;
    for (i32 x = 0; x < kSceneColumns; ++x) {
        top += loop.At(x, 0);
        deep += loop.At(x, 100);
    }
    EXPECT_GT(top / kSceneColumns, 150);
    EXPECT_LT(deep / kSceneColumns, 40);
}

TEST(SceneLoop, FishArchesClearOfBottomAndSurfaceWithClearWaterAround) {
    const tSceneLoop& loop = Loop();
    i32 count = 0;
    const tSceneFish* fish = SceneFish(&count);
    for (i32 i = 0; i < count; ++i) {
        const tSceneFish& f = fish[i];
        EXPECT_GE(f.columns, 6);
        EXPECT_LE(f.columns, 14);
        EXPECT_GE(f.thickness, 3);
        EXPECT_LE(f.thickness, 6);
        for (i32 x = f.firstColumn; x < f.firstColumn + f.columns; ++x) {
            const i32 top = SceneFishTop(f, x);
            const i32 below = top + f.thickness;
            EXPECT_GE(top, 150) << "fish " << i;
            EXPECT_LE(below, loop.profile.depth[x] - 30) << "fish " << i << " column " << x;
            for (i32 y = top; y < below; ++y) EXPECT_GT(loop.At(x, y), 30) << "fish " << i << " column " << x;
            // Nothing touches the arch: the detector sees it as a run of its own.
            EXPECT_EQ(loop.At(x, top - 1), 0) << "fish " << i << " column " << x;
            EXPECT_EQ(loop.At(x, below), 0) << "fish " << i << " column " << x;
        }
        // The ends of the arch lie deeper than its middle.
        EXPECT_EQ(SceneFishTop(f, f.firstColumn), f.sample + kFishArchDrop);
        EXPECT_EQ(SceneFishTop(f, f.firstColumn + f.columns - 1), f.sample + kFishArchDrop);
    }
}

// The detector sums (byte − threshold) over a fish's rows and columns; at default settings
// the threshold is its floor 15 and the chart shows 0..100 ft in 1920 rows, 1.28 rows per
// scene sample. Each fish's sum lands in its class with a margin for the noise.
TEST(SceneLoop, FishCoverAllFourSizeClassesAtDefaultSettings) {
    const tSceneLoop& loop = Loop();
    constexpr double kRowsPerSample = (1920.0 / 100.0) / (kSceneSamples / double(kSceneRangeEnd));
    constexpr double kClassFloor[] = {800, 1600, 6400, 12800};
    constexpr double kClassCeiling[] = {1600, 6400, 12800, 1e9};
    i32 count = 0;
    const tSceneFish* fish = SceneFish(&count);
    bool seen[4] = {};
    for (i32 i = 0; i < count; ++i) {
        const tSceneFish& f = fish[i];
        double sum = 0;
        for (i32 x = f.firstColumn; x < f.firstColumn + f.columns; ++x)
            for (i32 y = SceneFishTop(f, x); y < SceneFishTop(f, x) + f.thickness; ++y)
                sum += loop.At(x, y) > 15 ? loop.At(x, y) - 15 : 0;
        sum *= kRowsPerSample;
        ASSERT_GE(f.sizeClass, 0);
        ASSERT_LE(f.sizeClass, 3);
        EXPECT_GT(sum, kClassFloor[f.sizeClass] * 1.15) << "fish " << i;
        EXPECT_LT(sum, kClassCeiling[f.sizeClass] * 0.85) << "fish " << i;
        seen[f.sizeClass] = true;
    }
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(seen[c]) << "class " << c;
}
