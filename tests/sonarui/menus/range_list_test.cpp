// The "Range" row's list: Auto, the unit's ladder up to the model's deepest range, Custom;
// what record 7 shows as; the texts.
#include "sonarui/menus/range_list.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Entry numbers count positions in the whole list, Auto being 0, so ladder[i] is read as entry i +
// 1.
std::string Text(const tRangeList& list, u32 entry) {
    char text[32] = {};
    RangeEntryText(list, entry, 0).ToUtf8(text, sizeof text);
    return text;
}

// Leaves the fields it does not set at the record's own defaults; the selection tests vary the two
// limits and the automatic flag.
tSonarRecord7 Range(f32 start, f32 end, u8 autoRange) {
    tSonarRecord7 r;
    r.sonarOn = 1;
    r.rangeStart = start;
    r.rangeEnd = end;
    r.flag = autoRange;
    return r;
}

TEST(RangeList, TheLadderStopsAtTheModelsDeepestRangeInEachUnit) {
    // maxFeet is in feet whatever the unit, so a fathom or metre step has to be converted before
    // it is held against the limit: 60 fa is 360 ft and fits under 400.
    struct tCase {
        u32 unit;
        u16 maxFeet;
        u32 ladderCount;
        i32 first, last;
        const char* lastText;
    };
    const tCase cases[] = {
        {kRangeUnitFeet, 1000, 19, 5, 1000, "1000 ft"},
        {kRangeUnitFeet, 400, 16, 5, 400, "400 ft"},
        {kRangeUnitFathoms, 400, 13, 1, 60, "60 fa"},   // 80 fa is 480 ft
        {kRangeUnitMetres, 400, 12, 2, 100, "100 m"},   // 150 m is 492 ft
        {kRangeUnitMetres, 1000, 16, 2, 300, "300 m"},  // 400 m is 1312 ft
        {7, 400, 16, 5, 400, "400 ft"},                 // an unknown unit is feet
    };
    for (const tCase& c : cases) {
        const tRangeList list = MakeRangeList(c.unit, c.maxFeet);
        ASSERT_EQ(list.ladderCount, c.ladderCount) << c.unit << " " << c.maxFeet;
        EXPECT_EQ(list.ladder[0], c.first);
        EXPECT_EQ(list.ladder[list.ladderCount - 1], c.last);
        // Auto and Custom are the two extra entries: 19 steps make 21 entries, with the steps at 1
        // to 19 and Custom at 20.
        EXPECT_EQ(list.Count(), c.ladderCount + 2);
        EXPECT_EQ(Text(list, 0), "Auto");
        EXPECT_EQ(Text(list, list.ladderCount), c.lastText);
        EXPECT_EQ(Text(list, list.CustomEntry()), "Custom");
    }
}

TEST(RangeList, RecordSevenShowsAsAutoALadderEntryOrCustom) {
    const tRangeList feet = MakeRangeList(kRangeUnitFeet, 1000);
    const u32 sixty = 8; // 5, 8, 10, 15, 20, 30, 40, 60
    ASSERT_EQ(feet.ladder[sixty - 1], 60);
    // The flag goes before the limits: 0 to 60 is also a ladder step, yet with the flag set the
    // row shows Auto.
    EXPECT_EQ(RangeListSelection(feet, Range(0, 60, 1)), kRangeAutoEntry);
    EXPECT_EQ(RangeListSelection(feet, Range(0, 60, 0)), sixty);
    EXPECT_EQ(RangeListSelection(feet, Range(0, 61, 0)), feet.CustomEntry());
    EXPECT_EQ(RangeListSelection(feet, Range(10, 60, 0)), feet.CustomEntry()) << "a range not from the surface";
    EXPECT_FLOAT_EQ(RangeEntryFeet(feet, sixty), 60.0f);
    // Auto has no depth of its own and answers 0 feet.
    EXPECT_FLOAT_EQ(RangeEntryFeet(feet, kRangeAutoEntry), 0.0f);

    // 30 m is kept as 98.43 ft, and shows as 30 m again.
    const tRangeList metres = MakeRangeList(kRangeUnitMetres, 400);
    const u32 thirty = 8; // 2, 3, 5, 10, 15, 20, 25, 30
    ASSERT_EQ(metres.ladder[thirty - 1], 30);
    const f32 feetOf30 = RangeEntryFeet(metres, thirty);
    EXPECT_NEAR(feetOf30, 98.425f, 0.001f);
    // The converted float goes back in unchanged. It is no whole number of feet, so the selection
    // has to find the 30 m step from it and not fall through to Custom.
    EXPECT_EQ(RangeListSelection(metres, Range(0, feetOf30, 0)), thirty);
}

} // namespace
