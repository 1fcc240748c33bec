// The noise-floor suppression of the drawn column.
#include "sonar/history/sample_history.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace noise_floor_suppression_test {

namespace {

using tColumn = std::array<u8, kSampleHistoryRows>;

tColumn Flat(u8 value) {
    tColumn c;
    c.fill(value);
    return c;
}

std::unique_ptr<tSampleHistory> History(u32 mode, f32 top = 0.0f) {
    auto h = std::make_unique<tSampleHistory>();
    h->Setup(0.05f, top, top + 96.0f, mode);
    return h;
}

TEST(NoiseFloorSuppression, ModeZeroLeavesTheColumnAndSetsTheFirstPass) {
    auto h = History(0);
    h->SetSuppressionFirstPass(false);
    tColumn c = Flat(100);
    const tColumn before = c;
    h->SuppressNoiseFloor(c.data(), 50, 1920);
    EXPECT_EQ(c, before);
    EXPECT_TRUE(h->SuppressionFirstPass());
}

TEST(NoiseFloorSuppression, FirstPassSeedsTheFloorAndTakesItOffRowByRow) {
    auto h = History(1);
    tColumn c = Flat(100);
    // Rows 0..99 noisy, then quiet: the quiet run of 20 completes at row 119.
    for (i32 r = 100; r < kSampleHistoryRows; ++r) c[r] = 0;
    h->SuppressNoiseFloor(c.data(), 50, 1920);
    EXPECT_FALSE(h->SuppressionFirstPass());
    EXPECT_EQ(h->QuietPosition().Mean(), 99);
    // Row 4, by hand: floor 100 x 16 + 8 = 1608 keeps 1608; k = 0.0 takes off 0 + 1.
    EXPECT_EQ(c[4], 99);
    // Rows further down lose a growing share of the floor.
    EXPECT_LT(c[90], c[10]);
    // Floors follow the column: 1608 - (1608 >> 4) + 100 on a noisy row, 8 on a quiet one.
    EXPECT_EQ(h->NoiseFloor()[50], 1608);
    EXPECT_EQ(h->NoiseFloor()[1919], 8);
}

TEST(NoiseFloorSuppression, WithRangeTopZeroTheFirstFourRowsNeverChange) {
    for (u32 mode : {1u, 2u, 3u}) {
        SCOPED_TRACE(mode);
        auto h = History(mode);
        for (int k = 0; k < 3; ++k) {
            tColumn c = Flat(200);
            h->SuppressNoiseFloor(c.data(), 50, 1920);
            for (i32 r = 0; r < 4; ++r) EXPECT_EQ(c[r], 200) << r;
            EXPECT_LT(c[4], 200);
        }
        // A shifted range starts at row 0.
        auto shifted = History(mode, 10.0f);
        tColumn c = Flat(200);
        shifted->SuppressNoiseFloor(c.data(), 50, 1920);
        EXPECT_LT(c[0], 200);
    }
}

TEST(NoiseFloorSuppression, LengthOutsideTheColumnIsTheWholeColumn) {
    for (i32 n : {-5, 0, 1, 1921, 100000}) {
        SCOPED_TRACE(n);
        auto h = History(2);
        tColumn c = Flat(30);
        // Every row quiet: the run of 40 completes at row 39, position 39 - 40; no ramp.
        h->SuppressNoiseFloor(c.data(), 50, n);
        EXPECT_EQ(h->QuietPosition().Mean(), -1);
        EXPECT_EQ(c, Flat(30));
    }
}

} // namespace

} // namespace noise_floor_suppression_test
