// The echo ring: the quarter mask's bytes, the samples each quarter maps them to, the
// painted ring against the clock, and the samples taken from a column (whole ring, split
// ring, the ice look's surface ramp).
#include "graphics/canvas/canvas.h"
#include "sonarui/flasher/flasher_ring_mask.h"
#include "sonarui/flasher/flasher_ring_samples.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

TEST(FlasherRingMask, BytesHoldTheAngleFromTheVerticalInsideTheRingOnly) {
    const i32 r0 = 145, r1 = 108;
    struct {
        i32 i, r;
        u8 byte;
    } const cases[] = {
        {145, 0, 240},       // on the horizontal, at the outer edge
        {0, 145, 0},         // on the vertical
        {107, 0, 240},       // r1 - 1: the ring's inner edge
        {106, 0, 255},       // inside the hole
        {146, 0, 255},       // beyond the outer edge
        {0, 0, 255},         // the centre
        {90, 90, 120},       // half way round the quarter
        {145, 1, 255},       // squared distance 21026 > 145^2
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.i << ", " << c.r);
        EXPECT_EQ(FlasherMaskByte(c.i, c.r, r0, r1), c.byte);
    }
    tArray<u8> mask;
    ASSERT_TRUE(BuildFlasherRingMask(mask, r0, r1));
    EXPECT_EQ(*mask.At(0 * 146 + 145), 240);
    EXPECT_EQ(*mask.At(145 * 146 + 0), 0);
    EXPECT_FALSE(BuildFlasherRingMask(mask, 0, 0));
}

TEST(FlasherRingMask, QuartersRunClockwiseFromTwelve) {
    struct {
        u32 quarter;
        u8 byte;
        i32 sample;
    } const cases[] = {
        {0, 0, 0},   {0, 240, 240}, {0, 100, 100}, // 12 to 3 o'clock
        {3, 240, 240}, {3, 0, 480}, {3, 100, 380}, // 3 to 6
        {2, 0, 480}, {2, 240, 720}, {2, 100, 580}, // 6 to 9
        {1, 240, 720}, {1, 0, 960}, {1, 100, 860}, // 9 back to 12
        {0, 254, 240}, {1, 255, 720},              // bytes past 240 stay in their quarter
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "quarter " << c.quarter << " byte " << int(c.byte));
        EXPECT_EQ(FlasherRingSampleOf(c.quarter, c.byte), c.sample);
    }
}

// The mask painted mirrored about (150, 150) on an 8-bit canvas, each sample s shown as
// s / 4: every pixel from radius r1 - 1 to r0 is painted, with the sample of its clockwise
// angle from 12 o'clock, and nothing else is.
TEST(FlasherRingMask, PaintedRingCoversEveryAngleAndRadiusOfTheRing) {
    const i32 r0 = 145, r1 = 108, c = 150;
    tArray<u8> mask;
    ASSERT_TRUE(BuildFlasherRingMask(mask, r0, r1));
    u8 samples[kFlasherRingSamples];
    for (i32 i = 0; i < kFlasherRingSamples; ++i) samples[i] = u8(i / 4);
    u8 maps[4][256];
    FlasherQuarterMaps(samples, maps);
    const u8* const quarters[4] = {maps[0], maps[1], maps[2], maps[3]};
    tCanvas canvas(301, 301, false, 0, true);
    canvas.SetClipRect(0, 0, 300, 300);
    for (i32 y = 0; y < 301; ++y)
        for (i32 x = 0; x < 301; ++x) canvas.PutPixel(x, y, 255);
    canvas.DrawMirroredMask(c, c, mask.Data(), r0 + 1, r0 + 1, quarters);

    i32 painted = 0;
    for (i32 y = 0; y < 301; ++y) {
        for (i32 x = 0; x < 301; ++x) {
            const i32 dx = x - c, dy = y - c;
            const i64 d = i64(dx) * dx + i64(dy) * dy;
            const bool ring = d >= i64(r1 - 1) * (r1 - 1) && d <= i64(r0) * r0;
            const u8 got = canvas.GetPixel(x, y);
            ASSERT_EQ(got != 255, ring) << x << ", " << y;
            if (!ring) continue;
            ++painted;
            f64 clock = std::atan2(f64(dx), f64(-dy)) * 180.0 / std::numbers::pi;
            if (clock < 0) clock += 360.0;
            const f64 sample = clock / 360.0 * 960.0;
            // Sample 960 and sample 0 meet at the top.
            const f64 apart = std::fmod(std::fabs(got * 4.0 - sample), 960.0);
            const f64 off = std::min(apart, 960.0 - apart);
            ASSERT_LE(off, 5.0) << x << ", " << y << " at " << clock << " degrees";
        }
    }
    EXPECT_GT(painted, 30000);
}

std::vector<u8> Ramp() {
    std::vector<u8> column(kFlasherColumnSamples);
    for (i32 i = 0; i < kFlasherColumnSamples; ++i) column[size_t(i)] = u8(i % 251);
    return column;
}

TEST(FlasherRingSamples, TheWholeRingSpansTheColumn) {
    const std::vector<u8> column = Ramp();
    u8 ring[kFlasherRingBuffer];
    FlasherWholeRing(column.data(), ring);
    for (i32 i : {0, 1, 2, 480, 959, 960}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ring[i], column[size_t(i * 1919 / 960)]);
    }
    EXPECT_EQ(ring[960], column[1919]);
}

TEST(FlasherRingSamples, TheSplitRingZoomsOnTheWaterAboveTheBottom) {
    const std::vector<u8> column = Ramp();
    u8 ring[kFlasherRingBuffer];
    // 0..60 feet: 32 samples a foot. About a depth of 30: rows from 992 (31 feet) up by
    // (768 - 992) x (10 + k) / 480.
    FlasherSplitRing(column.data(), 0.0f, 60.0f, 30.0f, 1.0f, ring);
    EXPECT_EQ(ring[0], column[0]);
    EXPECT_EQ(ring[480], column[1919]);
    EXPECT_EQ(ring[240], column[size_t(240 * 1919 / 480)]);
    for (i32 i = 481; i < 491; ++i) EXPECT_EQ(ring[i], 0) << i;
    EXPECT_EQ(ring[491], column[992 - 4]);       // (10 x -224) / 480 = -4.67, toward zero
    EXPECT_EQ(ring[491 + 460], column[992 - 219]); // (470 x -224) / 480 = -219.33
    for (i32 i = 952; i < kFlasherRingBuffer; ++i) EXPECT_EQ(ring[i], 0) << i;
    // A depth below the column gives an empty zone; one far off it does not overflow.
    for (f32 depth : {100.0f, 1.0e30f, -1.0e30f, std::numeric_limits<f32>::infinity()}) {
        SCOPED_TRACE(depth);
        FlasherSplitRing(column.data(), 0.0f, 60.0f, depth, 1.0f, ring);
        for (i32 i = 491; i < 952; ++i) ASSERT_EQ(ring[i], 0) << i;
        EXPECT_EQ(ring[480], column[1919]);
    }
}

TEST(FlasherRingSamples, TheIceRampFadesTheWaterNearTheSurface) {
    std::vector<u8> column(kFlasherColumnSamples, 100);
    column[0] = 40;
    // 0..60 feet: k = 640 samples, 64 lost at the surface, fading to none at sample 640.
    SubtractFlasherIceRamp(column.data(), 0.0f, 60.0f);
    EXPECT_EQ(column[0], 0);             // not below 0
    EXPECT_EQ(column[1], 100 - 64 * 639 / 640);
    EXPECT_EQ(column[320], 100 - 32);
    EXPECT_EQ(column[639], 100);         // 64 x 1 / 640 = 0
    EXPECT_EQ(column[640], 100);
    // 10..40 feet: k = RoundToInt(10 x 64) = 640 again, 64 - 32 = 32 lost at the top.
    std::vector<u8> deeper(kFlasherColumnSamples, 100);
    SubtractFlasherIceRamp(deeper.data(), 10.0f, 40.0f);
    EXPECT_EQ(deeper[0], 100 - 32);
}

TEST(FlasherRingSamples, NoIceRampWithoutSamplesAboveTwentyFeet) {
    // k = RoundToInt((20 - top) x s) is 0 or less: the ramp's (k - j) / k has nothing to
    // divide by, and nothing is subtracted.
    struct {
        f32 top, bottom;
    } const cases[] = {
        {20.0f, 60.0f},  {19.99f, 60.0f}, {25.0f, 60.0f}, {20.0f, 20.5f},
        {0.0f, 0.0f},    {10.0f, 5.0f},   // no range
        {std::numeric_limits<f32>::quiet_NaN(), 60.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.top << " .. " << c.bottom);
        std::vector<u8> column(kFlasherColumnSamples, 100);
        SubtractFlasherIceRamp(column.data(), c.top, c.bottom);
        EXPECT_EQ(column, std::vector<u8>(kFlasherColumnSamples, 100));
    }
}

} // namespace
