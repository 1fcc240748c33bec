// The range rows, range classes and ping value table: the given rows, the invariants over
// every entry, and indices past the tables.
#include "sonar/tick/ping_tables.h"

#include <array>

#include <gtest/gtest.h>

namespace {

using tEntries = std::array<tPingValue, kPingSubIndexCount>;

// Pins the ping tables by exact rows, by rules checked over every entry, and by indices outside
// the tables. This helper gathers the entries of one alternate index and range class into an
// array, one per sub-index, so that whole rows compare with a single equality. The exact rows
// catch a changed number, while the loops catch an entry that breaks the order or the proportions
// between neighbours.
tEntries EntriesOf(u32 alternate, u32 rangeClass) {
    tEntries entries;
    for (u32 s = 0; s < kPingSubIndexCount; ++s) entries[s] = PingValue(alternate, rangeClass, s);
    return entries;
}

TEST(PingTables, GivenRowsAreExact) {
    const tEntries class0 = {{{25, 15, 0}, {25, 15, 1}, {25, 15, 2}, {50, 25, 2}, {50, 25, 3}, {50, 25, 3}}};
    EXPECT_EQ(EntriesOf(0, 0), class0);
    const tEntries class5 = {{{400, 200, 0}, {700, 350, 0}, {900, 450, 0}, {1000, 500, 0}, {1400, 700, 0}, {1600, 800, 0}}};
    EXPECT_EQ(EntriesOf(0, 5), class5);
    const tEntries deep = {{{1400, 700, 0}, {1400, 700, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}, {2500, 1250, 0}}};
    EXPECT_EQ(EntriesOf(0, 7), deep);
    EXPECT_EQ(EntriesOf(0, 8), deep);
    const tEntries low0 = {{{100, 50, 0}, {100, 50, 1}, {100, 50, 2}, {100, 50, 3}, {100, 50, 3}, {100, 50, 3}}};
    EXPECT_EQ(EntriesOf(1, 0), low0);
    EXPECT_EQ(EntriesOf(2, 0), low0);

    // For alternate indices 3 and 4 the first and third values depend on the range class alone.
    // The sub-index changes only the table value, 0 for sub-index 0 and 1 for the rest.
    const u32 highFirst[kRangeClassCount] = {25, 25, 30, 40, 60, 80, 120, 120, 120};
    const u32 highThird[kRangeClassCount] = {15, 15, 15, 20, 30, 40, 60, 60, 60};
    for (u32 alternate : {3u, 4u}) {
        for (u32 c = 0; c < kRangeClassCount; ++c) {
            for (u32 s = 0; s < kPingSubIndexCount; ++s) {
                const tPingValue expected{highFirst[c], highThird[c], u16(s == 0 ? 0 : 1)};
                EXPECT_EQ(PingValue(alternate, c, s), expected) << alternate << " " << c << " " << s;
            }
        }
    }
}

TEST(PingTables, EveryEntryKeepsTheInvariants) {
    for (u32 a = 0; a < kPingAlternateCount; ++a) {
        for (u32 c = 0; c < kRangeClassCount; ++c) {
            for (u32 s = 0; s < kPingSubIndexCount; ++s) {
                SCOPED_TRACE(testing::Message() << "index " << a << " class " << c << " sub " << s);
                const tPingValue& e = PingValue(a, c, s);
                // An assertion, so a zero first value ends the test here, before the ratio checks
                // that would mean little for it.
                ASSERT_GT(e.first, 0u);
                // Third within half..three quarters of first (15 for a first of 25).
                if (e.first == 25) {
                    EXPECT_EQ(e.third, 15u);
                } else {
                    // Multiplied out to stay in whole numbers: a first of 30 with a third of 15
                    // gives 30 >= 30 and 60 <= 90, so exactly half is still accepted.
                    EXPECT_GE(e.third * 2, e.first);
                    EXPECT_LE(e.third * 4, e.first * 3);
                }
                EXPECT_LE(e.value, 3);
                EXPECT_EQ(e.zero, 0);
                // Rising (never falling) with the range class.
                if (c > 0) {
                    // Equal neighbours are allowed, as classes 0 and 1 both hold 25 for alternate
                    // index 3. Class 0 is skipped because c - 1 would wrap and select the last
                    // class.
                    EXPECT_GE(e.first, PingValue(a, c - 1, s).first);
                }
            }
        }
    }
    // Alternate indices 1 and 2 share their values, and so do 3 and 4; a change to one of a pair
    // must be made to the other.
    for (u32 c = 0; c < kRangeClassCount; ++c) {
        EXPECT_EQ(EntriesOf(1, c), EntriesOf(2, c)) << c;
        EXPECT_EQ(EntriesOf(3, c), EntriesOf(4, c)) << c;
    }
    // Over the table as a whole the pings lengthen with the range.
    for (u32 a = 0; a < kPingAlternateCount; ++a) EXPECT_GT(PingValue(a, 8, 0).first, PingValue(a, 0, 0).first) << a;
}

TEST(PingTables, AlternateIndexPastTheTableSelectsEntryZero) {
    for (u32 alternate : {5u, 6u, 8u, 31u, 1000u, 0xFFFFFFFFu}) {
        for (u32 c = 0; c < kRangeClassCount; ++c) {
            for (u32 s = 0; s < kPingSubIndexCount; ++s) {
                // Compares addresses, not values, which proves that the lookup returns a reference
                // to entry 0 itself and not to an equal entry elsewhere.
                EXPECT_EQ(&PingValue(alternate, c, s), &PingValue(0, c, s)) << alternate << " " << c << " " << s;
            }
        }
    }
}

// Unlike the alternate index, which falls back to 0, these two stop at their last position, class
// 8 and sub-index 5. Addresses matter here because neighbours can hold equal values, such as
// sub-indices 4 and 5 of class 0.
TEST(PingTables, ClassAndSubIndexPastTheTableSelectTheLast) {
    EXPECT_EQ(&PingValue(1, 9, 2), &PingValue(1, 8, 2));
    EXPECT_EQ(&PingValue(1, 0xFFFFFFFFu, 2), &PingValue(1, 8, 2));
    EXPECT_EQ(&PingValue(0, 3, 6), &PingValue(0, 3, 5));
    EXPECT_EQ(&PingValue(0, 3, 0xFFFFFFFFu), &PingValue(0, 3, 5));
}

TEST(PingTables, RangeRowsAsGiven) {
    const tRangeRow& first = RangeRow(0);
    EXPECT_EQ(first.limit, 15);
    EXPECT_EQ(first.interval[0], 33);
    EXPECT_EQ(first.percent, 50);
    const tRangeRow& row6 = RangeRow(6);
    EXPECT_EQ(row6.limit, 100);
    EXPECT_EQ(row6.range, 113);
    EXPECT_EQ(row6.scale, 18);
    EXPECT_EQ(row6.interval[2], 150);
    const tRangeRow& last = RangeRow(kRangeRowCount - 1);
    EXPECT_EQ(last.limit, kRangeRowLastLimit);
    EXPECT_EQ(last.scale, 1250);
    EXPECT_EQ(last.interval[4], 10000);
    EXPECT_EQ(RangeRow(14).interval[4], 6000);
    // Limits and ranges rise down the table; intervals rise with the speed index.
    for (i32 i = 0; i < kRangeRowCount; ++i) {
        const tRangeRow& r = RangeRow(i);
        // A row's range may reach past its limit: row 6 has limit 100 and range 113.
        EXPECT_GE(r.range, r.limit) << i;
        // Strictly rising, so a higher speed index always means a longer wait between pings.
        for (i32 k = 1; k < kPingSpeedCount; ++k) EXPECT_GT(r.interval[k], r.interval[k - 1]) << i;
        if (i > 0) {
            EXPECT_GT(r.limit, RangeRow(i - 1).limit) << i;
        }
    }
    // A negative index also gives the last row, not row 0.
    EXPECT_EQ(&RangeRow(-1), &last);
    EXPECT_EQ(&RangeRow(kRangeRowCount), &last);
}

TEST(PingTables, RangeClassIsTheFirstBoundNotBelow) {
    struct tCase {
        i32 v;
        u32 rangeClass;
    };
    // Bounds are inclusive: 10 is still class 0 and 11 is class 1, 500 is class 5 and 501 is class
    // 6. Negative values fall into class 0, and values past the last bound of 10000 stay in class
    // 8.
    const tCase cases[] = {
        {-5, 0}, {0, 0}, {10, 0}, {11, 1}, {12, 1}, {15, 1}, {16, 2}, {60, 3}, {61, 4}, {150, 4},
        {500, 5}, {501, 6}, {1000, 6}, {5000, 7}, {5001, 8}, {10000, 8}, {10001, 8}, {0x7FFFFFFF, 8},
    };
    for (const tCase& c : cases) EXPECT_EQ(RangeClassOf(c.v), c.rangeClass) << c.v;
    EXPECT_EQ(RangeClassBound(0), 10);
    EXPECT_EQ(RangeClassBound(8), 10000);
    // A class past the table gives the last bound.
    EXPECT_EQ(RangeClassBound(9), 10000);
}

} // namespace
