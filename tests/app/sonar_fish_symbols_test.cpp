// The fish symbols on the booted unit: the built-in art of image group 1 at its stored
// size, replaced by the half-size symbols when a chart view is made, however often.
#include "tests/support/unit_harness.h"

#include "graphics/images/image_groups.h"
#include "sonar/fish/fish_symbols.h"

#include <gtest/gtest.h>

TEST(SonarFishSymbols, RegisteredAtHalfTheStoredSizeOnEveryBuild) {
    tUnitHarness unit;
    ASSERT_TRUE(unit.Boot(tHarnessOptions{}));
    // The graphics server's lock is taken on a task.
    const auto sizeOf = [&](i32 i, i16* w, i16* h) {
        u32 result = 9;
        EXPECT_TRUE(unit.RunOnTask([&] { result = GetImageSize(kFishSymbolGroup, i, w, h); }));
        return result;
    };
    i16 w = 0, h = 0;
    EXPECT_EQ(sizeOf(0, &w, &h), 0u);
    EXPECT_EQ(w, 12);
    EXPECT_EQ(h, 8);
    for (int build = 0; build < 2; ++build) {
        bool ok = false;
        ASSERT_TRUE(unit.RunOnTask([&] { ok = BuildFishSymbols(); }));
        EXPECT_TRUE(ok);
        for (i32 i = 0; i < kFishSymbolCount; ++i) {
            EXPECT_EQ(sizeOf(i, &w, &h), 0u);
            EXPECT_EQ(w, FishSymbolDrawnSize(i).width) << i;
            EXPECT_EQ(h, FishSymbolDrawnSize(i).height) << i;
        }
    }
    EXPECT_EQ(FishSymbolDrawnSize(0).width, 6);
    unit.ShutDown();
}
