// Which sample the noise screen shows at each pixel column.
#include "sonarui/sonar_test/noise_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(NoiseScreen, TheSampleIndexStaysInsideTheColumn) {
    // 0..60 feet: the whole column across the 476 columns.
    EXPECT_EQ(NoiseScreenSampleIndex(2, 60.0f), 0);
    EXPECT_EQ(NoiseScreenSampleIndex(240, 60.0f), 960);
    EXPECT_EQ(NoiseScreenSampleIndex(477, 60.0f), 1916);
    // A deeper range shows its top: 0..60 of 0..120 feet is the column's first half.
    EXPECT_EQ(NoiseScreenSampleIndex(477, 120.0f), 958);
    // A shallower one would read past the end: the index stops at the last sample.
    for (f32 lower : {10.0f, 30.0f, 59.9f, 0.01f})
        for (i32 x = 2; x <= 477; ++x) {
            const i32 i = NoiseScreenSampleIndex(x, lower);
            ASSERT_GE(i, 0);
            ASSERT_LT(i, kNoiseScreenSamples);
        }
    EXPECT_EQ(NoiseScreenSampleIndex(477, 30.0f), kNoiseScreenSamples - 1);
    // At or below 0 nothing is drawn.
    EXPECT_EQ(NoiseScreenSampleIndex(100, 0.0f), -1);
    EXPECT_EQ(NoiseScreenSampleIndex(100, -5.0f), -1);
}

} // namespace
