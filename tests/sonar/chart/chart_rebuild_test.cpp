/*
 * Checks how a sample history is prepared for a new chart range: the range and units per row are
 * copied in, the mode is chosen from the channel and preset records, and both first-pass flags are
 * set again. A second test pins the state of a newly made history.
 */
#include "sonar/chart/chart_rebuild.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ChartRebuild, SampleHistoryTakesTheRangeAndMode) {
    // A non-zero e gives mode 3 whatever third holds, as in {0, 9}; otherwise the mode is third
    // itself, as in {7, 0}.
    struct {
        u16 third;
        u8 e;
        u32 mode;
    } const cases[] = {{0, 0, 0}, {2, 0, 2}, {1, 1, 3}, {0, 9, 3}, {7, 0, 7}};
    for (const auto& c : cases) {
        auto history = std::make_unique<tSampleHistory>();
        // A fresh history has its suppression flag set already, so both are cleared here to prove
        // that the setup sets them.
        history->SetSuppressionFirstPass(false);
        history->SetSmoothingFirstPass(false);
        tSonarRecord6 channel;
        channel.third = c.third;
        tSonarRecord5 preset;
        preset.e = c.e;
        tSonarRecord7 range;
        range.rangeStart = 5.0f;
        range.rangeEnd = 65.0f;
        SetupSampleHistory(*history, 60.0f / 1920, range, channel, preset);
        EXPECT_EQ(history->Mode(), c.mode) << c.third << "," << int(c.e);
        // 60 / 1920 is 1/32, which a float holds exactly, so plain equality works.
        EXPECT_EQ(history->UnitsPerRow(), 60.0f / 1920);
        EXPECT_EQ(history->RangeTop(), 5.0f);
        EXPECT_EQ(history->RangeBottom(), 65.0f);
        EXPECT_TRUE(history->SuppressionFirstPass());
        EXPECT_TRUE(history->SmoothingFirstPass());
    }
}

TEST(ChartRebuild, FreshSampleHistory) {
    auto history = std::make_unique<tSampleHistory>();
    EXPECT_EQ(history->Mode(), 0u);
    EXPECT_TRUE(history->SuppressionFirstPass());
    for (i32 i = 0; i < kSampleHistoryRows; ++i) ASSERT_EQ(history->NoiseFloor()[i], kFreshNoiseFloor) << i;
    EXPECT_EQ(history->QuietPosition().Size(), 10);
}

} // namespace
