/*
 * Checks stepping from one character to the next in collation order, and the two sorted-list
 * searches that work with such an order. The step functions are compared with brute-force scans of
 * the primary weights. The searches own no list: they fetch entries by index through a callback
 * and a context pointer, here tList::At and a tList, whose items must already be in collation
 * order.
 */
#include "tests/lib/string_test_util.h"

#include "lib/text/text_tables.h"

#include <vector>

namespace string_sorted_list_test {

namespace {

struct tList {
    std::vector<const char*> items;
    // Static, so it can be passed as a plain function with the list as context. The index is not
    // checked and must lie in 0 to Count() - 1.
    static tString At(i32 i, void* context) { return tString(static_cast<tList*>(context)->items[static_cast<size_t>(i)]); }
    i32 Count() const { return static_cast<i32>(items.size()); }
};

TEST(CollationChars, NextAndPrevFollowThePrimaryWeights) {
    EXPECT_EQ(NextCollationChar('a'), 0x00C6); // AE comes between a and b; ties go to the lowest code
    EXPECT_EQ(NextCollationChar(0x00E6), 'B');
    EXPECT_EQ(PrevCollationChar('c'), 'B');
    EXPECT_EQ(NextCollationChar(0), ' ');       // weight 0 steps to the lowest weight
    EXPECT_EQ(PrevCollationChar(1), 0x897F);    // below U+0001 (the top weight)
    EXPECT_EQ(NextCollationChar('9'), 'A');
    EXPECT_EQ(PrevCollationChar(' '), ' ');     // nothing below: unchanged
    for (u16 c : {u16('a'), u16('M'), u16(0x3B1), u16(0x430), u16('5')}) {
        EXPECT_GT(PrimaryWeightOf(NextCollationChar(c)), PrimaryWeightOf(c));
        EXPECT_LT(PrimaryWeightOf(PrevCollationChar(c)), PrimaryWeightOf(c));
    }
}

// The definitions, by brute force over the whole table.
u16 SlowNext(u16 c) {
    u32 w = PrimaryWeightOf(c);
    // Starts above any 16-bit weight. If nothing weighs more than c, bestChar is still c and the
    // character comes back unchanged.
    u32 best = 0x10000, bestChar = c;
    for (u32 d = 0; d < 0x10000; ++d) {
        u32 dw = PrimaryWeightOf(static_cast<u16>(d));
        // The strict comparison with rising codes keeps the lowest code among equal weights: after
        // 'b' (490) the answer is 'C', not 'c', both at 500.
        if (dw > w && dw < best) best = dw, bestChar = d;
    }
    return static_cast<u16>(bestChar);
}

u16 SlowPrev(u16 c) {
    u32 w = PrimaryWeightOf(c);
    // A character without a weight counts as standing at the top weight, so stepping down from it
    // lands just below 32766.
    if (w == 0) w = 32766;
    i32 best = -1;
    u32 bestChar = c;
    for (u32 d = 0; d < 0x10000; ++d) {
        i32 dw = PrimaryWeightOf(static_cast<u16>(d));
        // Weight 0 means no place in the order, so such characters are never a result.
        if (dw != 0 && static_cast<u32>(dw) < w && dw > best) best = dw, bestChar = d;
    }
    return static_cast<u16>(bestChar);
}

TEST(CollationChars, StepTableAgreesWithTheWeights) {
    // Each slow call scans 65536 codes, so every code is tried below 0x500 and then one in 97,
    // about 1,940 in all.
    for (u32 c = 0; c < 0x10000; c += (c < 0x500 ? 1 : 97)) {
        ASSERT_EQ(NextCollationChar(static_cast<u16>(c)), SlowNext(static_cast<u16>(c))) << c;
        ASSERT_EQ(PrevCollationChar(static_cast<u16>(c)), SlowPrev(static_cast<u16>(c))) << c;
    }
}

// An exact match sets below and above to the same index; otherwise they are the neighbours, with
// -1 where there is none. The last flag wraps a missing neighbour to the other end, which an empty
// list cannot do.
TEST(SortedList, FindNearestEdgeCases) {
    tList list{{"apple", "banana", "cherry", "date"}};
    tSortedListMatch m;
    EXPECT_TRUE(FindNearestInSortedList(tString("Banana"), list.Count(), tList::At, &list, false, false, &m));
    EXPECT_EQ(m.below, 1);
    EXPECT_EQ(m.above, 1);
    EXPECT_EQ(Utf8(m.belowText), "banana");

    EXPECT_FALSE(FindNearestInSortedList(tString("blue"), list.Count(), tList::At, &list, false, false, &m));
    EXPECT_EQ(m.below, 1);
    EXPECT_EQ(m.above, 2);
    EXPECT_EQ(Utf8(m.aboveText), "cherry");

    EXPECT_FALSE(FindNearestInSortedList(tString("aa"), list.Count(), tList::At, &list, false, false, &m));
    EXPECT_EQ(m.below, -1);
    EXPECT_EQ(m.above, 0);
    EXPECT_FALSE(FindNearestInSortedList(tString("aa"), list.Count(), tList::At, &list, false, true, &m));
    EXPECT_EQ(m.below, 3); // wraps to the last
    EXPECT_EQ(Utf8(m.belowText), "date");

    EXPECT_FALSE(FindNearestInSortedList(tString("zebra"), list.Count(), tList::At, &list, false, false, &m));
    EXPECT_EQ(m.below, 3);
    EXPECT_EQ(m.above, -1);
    EXPECT_FALSE(FindNearestInSortedList(tString("zebra"), list.Count(), tList::At, &list, false, true, &m));
    EXPECT_EQ(m.above, 0); // wraps to the first

    tList empty;
    EXPECT_FALSE(FindNearestInSortedList(tString("x"), 0, tList::At, &empty, false, true, &m));
    EXPECT_EQ(m.below, -1);
    EXPECT_EQ(m.above, -1);

    tList one{{"only"}};
    EXPECT_TRUE(FindNearestInSortedList(tString("ONLY"), 1, tList::At, &one, false, false, &m));
    EXPECT_EQ(m.below, 0);

    // Accent-aware search tells the accented entry apart.
    tList accents{{"a", "\xC3\xA4"}}; // a, a-umlaut
    EXPECT_TRUE(FindNearestInSortedList(tString("\xC3\x84"), 2, tList::At, &accents, true, false, &m));
    EXPECT_EQ(m.below, 1);
    // Without accents the key weighs the same as 'a', 470, so either entry may match and no index
    // is checked.
    EXPECT_TRUE(FindNearestInSortedList(tString("\xC3\x84"), 2, tList::At, &accents, false, false, &m));
}

TEST(SortedList, SpinCharStepsThroughTheEntries) {
    tList list{{"CA", "CB", "MA", "MB", "MC", "TX"}};
    // The search rewrites this key in place, so each call below starts from the letter the
    // previous one left.
    tString key("M");
    // Up from M at position 0: the next first letter that has entries.
    EXPECT_EQ(SpinCharInSortedList(key, 0, true, list.Count(), tList::At, &list, false), 5);
    EXPECT_EQ(key.CharAt(0), 'T');
    // Up again wraps to the first entry.
    EXPECT_EQ(SpinCharInSortedList(key, 0, true, list.Count(), tList::At, &list, false), 0);
    EXPECT_EQ(key.CharAt(0), 'C');
    // Down from C wraps to the last first letter.
    EXPECT_EQ(SpinCharInSortedList(key, 0, false, list.Count(), tList::At, &list, false), 5);
    EXPECT_EQ(key.CharAt(0), 'T');

    // Second position within the entries that start with M.
    tString m("MA");
    // Only entries sharing the text before position 1 take part: MA, MB and MC at 2, 3 and 4.
    EXPECT_EQ(SpinCharInSortedList(m, 1, true, list.Count(), tList::At, &list, false), 3);
    EXPECT_EQ(Utf8(m), "MB");
    EXPECT_EQ(SpinCharInSortedList(m, 1, true, list.Count(), tList::At, &list, false), 4);
    EXPECT_EQ(SpinCharInSortedList(m, 1, true, list.Count(), tList::At, &list, false), 2); // wraps within M
    EXPECT_EQ(Utf8(m), "MA");
    EXPECT_EQ(SpinCharInSortedList(m, 1, false, list.Count(), tList::At, &list, false), 4);
    EXPECT_EQ(Utf8(m), "MC");

    tString none("Q");
    tList empty;
    EXPECT_EQ(SpinCharInSortedList(none, 0, true, 0, tList::At, &empty, false), -1);
    EXPECT_EQ(SpinCharInSortedList(none, -1, true, list.Count(), tList::At, &list, false), -1);
}

} // namespace

} // namespace string_sorted_list_test
