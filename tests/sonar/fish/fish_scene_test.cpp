// One loop of the built-in scene through the fish detector, placed on the 1920-row column
// at the default range 0..100 ft with the scene profile's bottom rows: it stores every
// size class and no fish touching the bottom. (The mid-water band breaks up into small
// fish of its own as it fades; they stay clear of the bottom too.)
#include "sonar/fish/fish_tracker.h"
#include "sonar/replay/column_placement.h"
#include "sonar/scene/scene_column.h"
#include "sonar/scene/scene_fish.h"
#include "sonar/scene/scene_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr i32 kRows = 1920;
constexpr f32 kRangeEnd = 100.0f;
constexpr f32 kFeetPerRow = kRangeEnd / kRows;

i32 RowOfSample(i32 sample) { return i32(std::lround(f32(sample) * kSceneRangeEnd / kSceneSamples / kFeetPerRow)); }

} // namespace

TEST(FishScene, OneLoopStoresAllFourClassesAndNoFishAtTheBottom) {
    tSceneProfile profile{};
    BuildSceneProfile(&profile);
    tRandom random;
    random.Seed(23);
    tFishTracker tracker;
    tracker.SetGeometry(kFeetPerRow, 0, 0, 0);
    std::vector<u8> samples(kSceneSamples);
    std::vector<u8> column(kRows);
    std::vector<i32> bottomRow(kSceneColumns);
    const i32 surfaceRow = RowOfSample(kSurfaceClutterEnd);
    for (i32 x = 0; x < kSceneColumns; ++x) {
        MakeSceneColumn(x, profile, true, random, samples.data());
        PlaceColumn(samples.data(), kSceneSamples, {0, kSceneRangeEnd}, {0, kRangeEnd}, true, column.data(), kRows);
        bottomRow[size_t(x)] = RowOfSample(profile.depth[x]);
        tracker.ProcessColumn(column.data(), 0, surfaceRow, bottomRow[size_t(x)], u32(x), true, false);
    }
    bool seen[kFishClassCount] = {};
    ASSERT_GT(tracker.RecordCount(), 0);
    for (i32 i = 0; i < tracker.RecordCount(); ++i) {
        const tFishRecord& fish = tracker.Record(u16(tracker.Tail() + i));
        ASSERT_LT(fish.sizeClass, 4u);
        seen[fish.sizeClass] = true;
        const i32 top = i32(std::lround(fish.depth / kFeetPerRow));
        // The fish ended the column before the one it closed in.
        const i32 x = i32(fish.column) - 1;
        EXPECT_LT(top, bottomRow[size_t(x)] - 10) << "fish at column " << fish.column;
        EXPECT_GT(top, surfaceRow) << "fish at column " << fish.column;
    }
    for (i32 c = 0; c < kFishClassCount; ++c) EXPECT_TRUE(seen[c]) << "class " << c;
    // Every fish of the scene closes the column after its last, in its intended class, at
    // the top row of its arch.
    i32 count = 0;
    const tSceneFish* sceneFish = SceneFish(&count);
    for (i32 k = 0; k < count; ++k) {
        const tSceneFish& f = sceneFish[k];
        const u32 closing = u32(f.firstColumn + f.columns);
        bool found = false;
        for (i32 i = 0; i < tracker.RecordCount() && !found; ++i) {
            const tFishRecord& fish = tracker.Record(u16(tracker.Tail() + i));
            const i32 top = i32(std::lround(fish.depth / kFeetPerRow));
            found = fish.column == closing && std::abs(top - RowOfSample(f.sample)) <= 2;
            if (found) {
                EXPECT_EQ(fish.sizeClass, u32(f.sizeClass)) << "scene fish " << k;
            }
        }
        EXPECT_TRUE(found) << "scene fish " << k;
    }
}
