/*
 * Holds the constant tables behind the ping choice and the lookups that read them. A range row
 * gives interval, scale and limits; separately, a depth value becomes a range class through
 * RangeClassOf, and PingValue combines that class with a frequency and a sub-index to find the
 * ping values. The index lookups bring bad indexes into range instead of failing, and the
 * references they return point to static data that stays valid for the whole run.
 */
#include "sonar/tick/ping_tables.h"

#include "sonar/records/sonar_records.h"

namespace {

// {limit, range, scale, interval by speed index 0..4, percent}
constexpr tRangeRow kRangeRows[kRangeRowCount] = {
    {15, 15, 12, {33, 50, 100, 150, 250}, 50},
    {20, 20, 12, {35, 50, 100, 150, 250}, 50},
    {30, 30, 12, {35, 60, 100, 150, 250}, 65},
    {40, 40, 12, {40, 70, 100, 150, 250}, 75},
    {70, 70, 12, {45, 70, 100, 150, 250}, 80},
    {90, 90, 12, {55, 70, 100, 150, 250}, 85},
    {100, 113, 18, {75, 100, 150, 200, 300}, 90},
    {150, 170, 20, {100, 150, 220, 300, 440}, 95},
    {200, 225, 24, {150, 220, 300, 440, 575}, 100},
    {300, 338, 36, {220, 300, 440, 575, 775}, 100},
    {500, 563, 62, {400, 440, 575, 775, 900}, 100},
    {800, 900, 100, {650, 700, 775, 900, 1200}, 100},
    {1000, 1125, 125, {800, 850, 900, 1200, 1500}, 100},
    {1500, 1688, 188, {1100, 1150, 1200, 1500, 2000}, 100},
    {2000, 2250, 250, {1400, 1450, 1500, 2000, 6000}, 100},
    {3000, 3375, 375, {1900, 1950, 2000, 6000, 7000}, 100},
    {8000, 9000, 1000, {5500, 5700, 6000, 7000, 9000}, 100},
    {kRangeRowLastLimit, 10000, 1250, {6500, 6700, 7000, 9000, 10000}, 100},
};

// Must stay in ascending order, because RangeClassOf takes the first bound that reaches the value.
// A bound belongs to its own class: 20 is class 2, while 21 is already class 3.
constexpr i16 kRangeClassBounds[kRangeClassCount] = {10, 15, 20, 60, 150, 500, 1000, 5000, 10000};

// One range class: the entries of sub-indices 0..5, each {first, third, value}.
struct tPingClassRow {
    tPingValue entry[kPingSubIndexCount];
};
using tPingFrequency = tPingClassRow[kRangeClassCount];

// 200 kHz. Short pings and more smoothing on shallow ranges; from class 5 on the pings
// grow with the sub-index and nothing is smoothed.
constexpr tPingFrequency kPing200 = {
    {{{25, 15, 0}, {25, 15, 1}, {25, 15, 2}, {50, 25, 2}, {50, 25, 3}, {50, 25, 3}}},
    {{{25, 15, 0}, {50, 25, 1}, {50, 25, 2}, {75, 40, 2}, {100, 50, 3}, {100, 50, 3}}},
    {{{50, 25, 0}, {75, 40, 1}, {100, 50, 2}, {125, 65, 2}, {150, 75, 3}, {150, 75, 3}}},
    {{{100, 50, 0}, {150, 75, 1}, {200, 100, 1}, {250, 125, 2}, {300, 150, 2}, {350, 175, 3}}},
    {{{200, 100, 0}, {300, 150, 0}, {400, 200, 1}, {500, 250, 1}, {700, 350, 2}, {800, 400, 2}}},
    {{{400, 200, 0}, {700, 350, 0}, {900, 450, 0}, {1000, 500, 0}, {1400, 700, 0}, {1600, 800, 0}}},
    {{{900, 450, 0}, {1000, 500, 0}, {1200, 600, 0}, {1400, 700, 0}, {1800, 900, 0}, {2000, 1000, 0}}},
    {{{1400, 700, 0}, {1400, 700, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}}},
    {{{1400, 700, 0}, {1400, 700, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}}},
};

// 50 and 83 kHz (the same table): longer pings than 200 kHz at every class.
constexpr tPingFrequency kPingLow = {
    {{{100, 50, 0}, {100, 50, 1}, {100, 50, 2}, {100, 50, 3}, {100, 50, 3}, {100, 50, 3}}},
    {{{100, 50, 0}, {100, 50, 1}, {150, 75, 2}, {150, 75, 3}, {200, 100, 3}, {200, 100, 3}}},
    {{{150, 75, 0}, {150, 75, 1}, {200, 100, 2}, {200, 100, 2}, {250, 125, 3}, {250, 125, 3}}},
    {{{200, 100, 0}, {250, 125, 1}, {300, 150, 1}, {350, 175, 2}, {400, 200, 2}, {450, 225, 3}}},
    {{{300, 150, 0}, {400, 200, 0}, {500, 250, 1}, {600, 300, 1}, {800, 400, 2}, {900, 450, 2}}},
    {{{500, 250, 0}, {800, 400, 0}, {1000, 500, 0}, {1200, 600, 0}, {1600, 800, 0}, {1800, 900, 0}}},
    {{{1000, 500, 0}, {1200, 600, 0}, {1400, 700, 0}, {1600, 800, 0}, {2000, 1000, 0}, {2400, 1200, 0}}},
    {{{1600, 800, 0}, {1600, 800, 0}, {2800, 1400, 0}, {2800, 1400, 0}, {2800, 1400, 0}, {2800, 1400, 0}}},
    {{{2000, 1000, 0}, {2000, 1000, 0}, {3000, 1500, 0}, {3000, 1500, 0}, {3000, 1500, 0}, {3000, 1500, 0}}},
};

// 455 and 800 kHz (the same table): one ping per class whatever the sub-index; smoothing
// over one row except at sub-index 0.
constexpr tPingClassRow HighRow(u32 first, u32 third) {
    return {{{first, third, 0}, {first, third, 1}, {first, third, 1}, {first, third, 1}, {first, third, 1},
             {first, third, 1}}};
}
constexpr tPingFrequency kPingHigh = {
    HighRow(25, 15), HighRow(25, 15), HighRow(30, 15), HighRow(40, 20), HighRow(60, 30),
    HighRow(80, 40), HighRow(120, 60), HighRow(120, 60), HighRow(120, 60),
};

// Indexed by the result of FrequencyRow. Two pairs of rows share a table, so an edit to kPingLow
// or kPingHigh changes both frequencies of its pair.
constexpr const tPingFrequency* kPingTable[kPingAlternateCount] = {&kPing200, &kPingLow, &kPingLow,
                                                                   &kPingHigh, &kPingHigh};

} // namespace

const tRangeRow& RangeRow(i32 i) {
    // A negative index also gives the last row, not the first. That row carries
    // kRangeRowLastLimit, the limit at which ChooseRangeRow ends its search.
    if (i < 0 || i >= kRangeRowCount) return kRangeRows[kRangeRowCount - 1];
    return kRangeRows[i];
}

i16 RangeClassBound(u32 i) { return kRangeClassBounds[i < kRangeClassCount ? i : kRangeClassCount - 1]; }

u32 RangeClassOf(i32 v) {
    // The last bound is never compared, so a value above 10000 still lands in the last class. At
    // the other end, zero and negative values give class 0.
    for (u32 i = 0; i + 1 < kRangeClassCount; ++i) {
        if (kRangeClassBounds[i] >= v) return i;
    }
    return kRangeClassCount - 1;
}

const tPingValue& PingValue(u32 alternateIndex, u32 rangeClass, u32 subIndex) {
    // FrequencyRow's result indexes kPingTable with no check here, so the table needs exactly one
    // row for each frequency.
    static_assert(kPingAlternateCount == kSonarFrequencyCount);
    const tPingFrequency& table = *kPingTable[FrequencyRow(alternateIndex)];
    // Class and sub-index are limited separately, each to its last entry. In kPing200, class 4
    // with sub-index 2 gives {400, 200, 1}; a sub-index of 9 is read as 5 and gives {800, 400, 2}.
    const u32 c = rangeClass < kRangeClassCount ? rangeClass : kRangeClassCount - 1;
    const u32 s = subIndex < kPingSubIndexCount ? subIndex : kPingSubIndexCount - 1;
    return table[c].entry[s];
}
