/*
 * Checks nearest-sample resampling of bytes, and the placing of a column of samples onto an output
 * by where the column's range overlaps the target's. The placement tests fill the output with 0xEE
 * beforehand, then look at which outputs came back non-zero and which source samples sit at the
 * edges. Outputs outside the overlap must be 0, and input with nothing to place must give 0
 * throughout.
 */
#include "sonar/replay/column_placement.h"
#include "sonar/replay/resample_bytes.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

// The expected bytes match taking input floor((i + 0.5) * 4 / outCount) for output i. For three
// outputs that is 0.67, 2 and 3.33, so samples 0, 2 and 3: 10, 30, 40.
TEST(ResampleBytes, NearestSample) {
    const u8 in[] = {10, 20, 30, 40};
    struct {
        i32 outCount;
        std::vector<u8> out;
    } const cases[] = {
        {4, {10, 20, 30, 40}},
        {8, {10, 10, 20, 20, 30, 30, 40, 40}},
        {2, {20, 40}},
        {1, {30}},
        {3, {10, 30, 40}},
    };
    for (const auto& c : cases) {
        std::vector<u8> out(size_t(c.outCount), 0);
        ResampleBytes(in, 4, out.data(), c.outCount);
        EXPECT_EQ(out, c.out) << c.outCount;
    }
    // With no input the output must still be written: the 9s have to become 0.
    std::vector<u8> out(3, 9);
    ResampleBytes(in, 0, out.data(), 3);
    EXPECT_EQ(out, std::vector<u8>(3, 0));
}

// Comparisons such as < and >= are false for NaN, so a range check can miss it unless it is
// phrased to fail on false.
constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

// In the top half row, 0..30 of 0..60 covers outputs 0 to 959. 1920 samples shrink 2:1 into them,
// so output 0 shows sample 1, whose value is 2.
struct tPlaceCase {
    const char* label;
    // Must stay within the 2000 samples the test allocates.
    i32 n;
    tColumnRange column;
    tColumnRange target;
    bool enabled;
    i32 firstPlaced; // -1: all 0
    i32 lastPlaced;
    u8 first;        // the sample at firstPlaced (shrinking 2:1 takes the odd samples)
    u8 last;         // and at lastPlaced
};

TEST(ColumnPlacement, TheRangesDecideWhereTheColumnGoes) {
    // Column samples count up (sample i is i % 250 + 1), so each output shows its source.
    const tPlaceCase cases[] = {
        {"same range, same count", 1920, {0, 60}, {0, 60}, true, 0, 1919, 1, 1919 % 250 + 1},
        {"half the count stretches", 960, {0, 60}, {0, 60}, true, 0, 1919, 1, 959 % 250 + 1},
        {"column covers the top half", 1920, {0, 30}, {0, 60}, true, 0, 959, 2, 1919 % 250 + 1},
        {"column starts half way", 1920, {30, 60}, {0, 60}, true, 960, 1919, 2, 1919 % 250 + 1},
        {"target is the lower half of the column", 1920, {0, 60}, {30, 60}, true, 0, 1919, 960 % 250 + 1, 1919 % 250 + 1},
        {"target is the upper half of the column", 1920, {0, 60}, {0, 30}, true, 0, 1919, 1, 959 % 250 + 1},
        {"channel off", 1920, {0, 60}, {0, 60}, false, -1, 0, 0, 0},
        {"column below the target", 100, {60, 120}, {0, 60}, true, -1, 0, 0, 0},
        {"column above the target", 100, {0, 10}, {10, 60}, true, -1, 0, 0, 0},
        // Nothing to place: each of these divided by zero or gave an input end of -1.
        {"no samples", 0, {0, 60}, {0, 60}, true, -1, 0, 0, 0},
        {"column of no width", 100, {20, 20}, {0, 60}, true, -1, 0, 0, 0},
        {"target of no width", 100, {0, 60}, {30, 30}, true, -1, 0, 0, 0},
        {"target upside down", 100, {0, 60}, {60, 0}, true, -1, 0, 0, 0},
        {"column upside down", 100, {60, 0}, {0, 60}, true, -1, 0, 0, 0},
        {"NaN column end", 100, {0, kNaN}, {0, 60}, true, -1, 0, 0, 0},
        {"infinite target end", 100, {0, 60}, {0, kInf}, true, -1, 0, 0, 0},
        {"a huge column range", 100, {0, 3e38f}, {0, 60}, true, 0, 1919, 1, 1},
    };
    std::vector<u8> samples(2000);
    // Values run from 1 to 250 and so fit a byte and are never 0, which leaves 0 to mean nothing
    // was placed.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = u8(i % 250 + 1);
    for (const tPlaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The extra last byte catches a write past the end. The non-zero fill makes any output
        // left unwritten count as placed.
        std::vector<u8> out(1921, 0xEE);
        PlaceColumn(samples.data(), c.n, c.column, c.target, c.enabled, out.data(), 1920);
        EXPECT_EQ(out[1920], 0xEE) << "written past the target";
        int placed = 0, firstPlaced = -1, lastPlaced = -1;
        for (int i = 0; i < 1920; ++i)
            if (out[size_t(i)] != 0) {
                ++placed;
                if (firstPlaced < 0) firstPlaced = i;
                lastPlaced = i;
            }
        // In these rows the other expected fields are unused.
        if (c.firstPlaced < 0) {
            EXPECT_EQ(placed, 0);
            continue;
        }
        EXPECT_EQ(firstPlaced, c.firstPlaced);
        EXPECT_EQ(lastPlaced, c.lastPlaced);
        EXPECT_EQ(out[size_t(c.firstPlaced)], c.first);
        EXPECT_EQ(out[size_t(c.lastPlaced)], c.last);
    }
}

// The raw column: 2000 samples over [0, E] take the same rule.
TEST(ColumnPlacement, AnyTargetLength) {
    // 0..50 is half of 0..100, so the 1000 samples land one to one on outputs 0 to 999 and the
    // edge falls between 999 and 1000.
    std::vector<u8> samples(1000, 7);
    std::vector<u8> out(2000, 0xEE);
    PlaceColumn(samples.data(), 1000, {0, 50}, {0, 100}, true, out.data(), 2000);
    EXPECT_EQ(out[0], 7);
    EXPECT_EQ(out[999], 7);
    EXPECT_EQ(out[1000], 0);
    EXPECT_EQ(out[1999], 0);
}

} // namespace
