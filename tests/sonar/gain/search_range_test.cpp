// The band value of a span and the depth down to which the bottom is searched.
#include "sonar/gain/search_range.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "sonar/gain/gain_tables.h"

namespace {

TEST(RangeBandValue, ThresholdsOfEachRowAndTheShortRangeValue) {
    struct tCase {
        f32 span;
        u32 frequency;
        u32 preset;
        f32 value;
    };
    const tCase cases[] = {
        {1300.0f, 0, 0, 129.0f}, {5000.0f, 0, 0, 129.0f}, {1299.9f, 0, 0, 12.0f}, {130.0f, 0, 0, 12.0f},
        {129.9f, 0, 0, 0.0f},    {129.9f, 0, 1, 0.5f},    {13.0f, 0, 1, 0.5f},    {0.0f, 0, 2, 0.0f},
        {3300.0f, 1, 0, 329.0f}, {330.0f, 1, 0, 32.0f},   {100.0f, 1, 1, 2.0f},   {1600.0f, 2, 0, 129.0f},
        {130.0f, 2, 0, 22.0f},   {400.0f, 3, 0, 129.0f},  {130.0f, 4, 0, 12.0f},  {1.0f, 4, 1, 0.5f},
        // Out of range: frequency row 0, preset 9 is not preset 1.
        {1300.0f, 5, 0, 129.0f}, {129.9f, 99, 1, 0.5f},   {129.9f, 0, 9, 0.0f},
        // A span that is not a number passes no threshold.
        {std::numeric_limits<f32>::quiet_NaN(), 0, 1, 0.5f},
    };
    for (const tCase& c : cases)
        EXPECT_EQ(RangeBandValue(c.span, c.frequency, c.preset), c.value)
            << c.span << " f " << c.frequency << " preset " << c.preset;
}

TEST(GainTables, LowGatesReferenceAndPresetLimits) {
    const f32 first[] = {0.5f, 2.0f, 2.0f, 0.5f, 0.5f};
    const f32 second[] = {1.2f, 3.0f, 4.0f, 1.0f, 1.0f};
    for (u32 f = 0; f < 5; ++f) {
        EXPECT_EQ(FirstLowGate(f), first[f]);
        EXPECT_EQ(SecondLowGate(f), second[f]);
        EXPECT_EQ(ReferenceGain(f), 10);
        EXPECT_EQ(ReferenceSlope(f), 0);
        EXPECT_EQ(RangeVariedGain(f, 0.0f), 0);
    }
    EXPECT_EQ(FirstLowGate(5), 0.5f);
    EXPECT_EQ(SecondLowGate(17), 1.2f);
    const i32 limits[] = {0, 60, 400, 0, 0, 0, 0, 0};
    for (u32 p = 0; p < 8; ++p) EXPECT_EQ(PresetSearchLimit(p), limits[p]);
    EXPECT_EQ(PresetSearchLimit(8), 0);
    EXPECT_EQ(BandThreshold(1, 3), 3300.0f); // a k past the row reads threshold 0
}

tSearchRangeInput Locked(f32 depth, i32 confidence) {
    tSearchRangeInput in;
    in.searching = false;
    in.depth = depth;
    in.confidence = confidence;
    in.maxRange = 1000.0f;
    return in;
}

TEST(SearchRange, LockedSearchAroundTheDepth) {
    EXPECT_EQ(SearchRange(Locked(5.0f, 42)), 20.0f);    // 5 or more: plus 15
    EXPECT_EQ(SearchRange(Locked(4.99f, 42)), 4.99f + 10.0f);
    EXPECT_EQ(SearchRange(Locked(100.0f, 1)), 115.0f);  // (41 / 42) = 0: once the depth
    EXPECT_EQ(SearchRange(Locked(100.0f, 0)), 215.0f);  // no confidence: twice the depth
    EXPECT_EQ(SearchRange(Locked(600.0f, 0)), 1000.0f); // min(1215, 1100), then the model
    tSearchRangeInput deep = Locked(600.0f, 0);
    deep.maxRange = 0.0f;                               // no model limit
    EXPECT_EQ(SearchRange(deep), 1100.0f);              // at most depth + 500
}

TEST(SearchRange, SearchingByCountdownBands) {
    tSearchRangeInput in;
    in.searching = true;
    in.depth = 50.0f;
    in.displayedSpan = 60.0f;
    in.maxRange = 1000.0f;
    struct tCase {
        i32 countdown;
        u32 frequency;
        u32 preset;
        f32 displayedSpan;
        f32 expected;
    };
    const tCase cases[] = {
        {0, 0, 0, 60.0f, 1000.0f},   // threshold 0 = 1300, the model's range
        {9, 1, 0, 60.0f, 1000.0f},
        {9, 3, 0, 60.0f, 400.0f},
        {9, 0, 2, 60.0f, 400.0f},    // preset 2 limits to 400
        {9, 0, 1, 60.0f, 60.0f},     // preset 1 limits to 60...
        {9, 0, 1, 100.0f, 90.0f},    // ...raised to 0.9 x the displayed span
        {10, 0, 0, 60.0f, 130.0f},   // k = 1
        {19, 0, 1, 60.0f, 60.0f},
        {20, 0, 0, 60.0f, 13.0f},    // k = 2: not raised to the span
        {25, 2, 0, 60.0f, 23.0f},
        {-5, 0, 0, 60.0f, 1000.0f},  // a negative countdown counts as band 0
        // k of 3 and more: odd k adds (230 - countdown) x 2 within 10..100.
        {30, 0, 0, 60.0f, 150.0f},   // 400 -> 100
        {40, 0, 0, 60.0f, 50.0f},    // k = 4, even
        {190, 0, 0, 60.0f, 130.0f},  // k = 19: 80
        {225, 0, 0, 60.0f, 50.0f},   // k = 22, even: the depth
        {230, 0, 0, 60.0f, 60.0f},   // k = 23: 0 -> 10
        {70, 0, 1, 60.0f, 60.0f},    // k = 7: 50 + 100 -> preset 1's 60
    };
    for (const tCase& c : cases) {
        in.countdown = c.countdown;
        in.frequency = c.frequency;
        in.preset = c.preset;
        in.displayedSpan = c.displayedSpan;
        EXPECT_EQ(SearchRange(in), c.expected) << c.countdown << " f " << c.frequency << " preset " << c.preset;
    }
}

TEST(SearchRange, NeverPastTheModelsRange) {
    tSearchRangeInput in;
    in.searching = true;
    in.countdown = 20;
    in.displayedSpan = 0.0f;
    in.maxRange = 400.0f;
    EXPECT_EQ(SearchRange(in), 13.0f);
    // Whatever the state, a depth that is not a number included.
    const f32 depths[] = {0.0f, 5.0f, 399.0f, 1e9f, std::numeric_limits<f32>::infinity(),
                          std::numeric_limits<f32>::quiet_NaN()};
    for (f32 d : depths) {
        for (i32 countdown : {0, 10, 30, 31, 230}) {
            for (bool searching : {false, true}) {
                in.depth = d;
                in.countdown = countdown;
                in.searching = searching;
                in.displayedSpan = d;
                EXPECT_LE(SearchRange(in), 400.0f) << d << " " << countdown << " " << searching;
            }
        }
    }
}

} // namespace
