// The level bar: levels, bands and their validity, the layout of both styles, the colour
// of each segment and wedge row, bars too small for either style, and goldens.
#include "tests/controls/control_fixture.h"
#include "controls/level_bar/level_bar.h"

#include <string>

namespace {

class LevelBarTest : public ControlTest {
protected:
    static u8 GreyOfPalette(u8 index) { return GraphicsServer().GreyOfIndex(index); }
};

bool SameBand(const tLevelBand& a, const tLevelBand& b) {
    return a.low == b.low && a.high == b.high;
}

TEST_F(LevelBarTest, StartsAsAWedgeAtLevelFiveOfTen) {
    MakeCanvas(10, 10);
    tVBar bar({0, 0}, {40, 60}, *stream);
    EXPECT_EQ(bar.GetTypeId(), u32(kControlVBar));
    EXPECT_EQ(bar.levelMin, 0);
    EXPECT_EQ(bar.levelMax, 10);
    EXPECT_EQ(bar.level, 5);
    EXPECT_EQ(bar.barStyle, kLevelBarWedge);
    EXPECT_TRUE(SameBand(bar.lowBand, {0, 3}));
    EXPECT_TRUE(SameBand(bar.middleBand, {3, 6}));
    EXPECT_TRUE(SameBand(bar.highBand, {6, 10}));
    EXPECT_EQ(bar.rangeValid, 1);
    EXPECT_EQ(bar.bandsValid, 1);
    EXPECT_EQ(bar.highColors.second, 15);
    EXPECT_EQ(bar.middleColors.second, 7);
    EXPECT_EQ(bar.lowColors.second, 8);
    EXPECT_EQ(bar.aboveColors.second, 0);
    EXPECT_EQ(bar.outsideColors.second, 8);
}

TEST_F(LevelBarTest, LevelStopsAtTheMaximumAndUnknownStylesAreWedges) {
    MakeCanvas(10, 10);
    tVBar bar({0, 0}, {40, 60}, *stream);
    const struct {
        i16 given, stored;
    } levels[] = {{7, 7}, {10, 10}, {11, 10}, {32767, 10}, {-5, -5}};
    for (const auto& l : levels) {
        bar.SetLevel(l.given);
        EXPECT_EQ(bar.level, l.stored) << l.given;
    }
    const struct { u16 given, stored; } styles[] = {{1, 1}, {2, 2}, {0, 1}, {3, 1}, {65535, 1}};
    for (const auto& s : styles) {
        bar.SetStyle(s.given);
        EXPECT_EQ(bar.barStyle, s.stored) << s.given;
    }
}

// The bands split levelMin..levelMax in three from levelMin on, the last taking the
// remainder.
TEST_F(LevelBarTest, DefaultBandsStartAtTheMinimum) {
    MakeCanvas(10, 10);
    const struct {
        i16 min, max;
        tLevelBand low, middle, high;
        u8 rangeValid, bandsValid;
    } cases[] = {
        {0, 10, {0, 3}, {3, 6}, {6, 10}, 1, 1},
        {10, 40, {10, 20}, {20, 30}, {30, 40}, 1, 1},
        {-9, 0, {-9, -6}, {-6, -3}, {-3, 0}, 1, 1},
        {100, 110, {100, 103}, {103, 106}, {106, 110}, 1, 1},
        {5, 5, {5, 5}, {5, 5}, {5, 5}, 1, 1},
        {-32768, 32767, {-32768, -10923}, {-10923, 10922}, {10922, 32767}, 1, 1},
        {10, 0, {10, 7}, {7, 4}, {4, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max);
        tVBar bar({0, 0}, {40, 60}, *stream);
        bar.levelMin = c.min;
        bar.levelMax = c.max;
        bar.SetDefaultBands();
        EXPECT_TRUE(SameBand(bar.lowBand, c.low)) << bar.lowBand.low << ", " << bar.lowBand.high;
        EXPECT_TRUE(SameBand(bar.middleBand, c.middle))
            << bar.middleBand.low << ", " << bar.middleBand.high;
        EXPECT_TRUE(SameBand(bar.highBand, c.high))
            << bar.highBand.low << ", " << bar.highBand.high;
        EXPECT_EQ(bar.rangeValid, c.rangeValid);
        EXPECT_EQ(bar.bandsValid, c.bandsValid);
    }
}

// Segments: (width - 9) / 8 of them, each one step shorter than its right neighbour;
// bars under 25 pixels wide hold one segment or none and do not divide by zero.
TEST_F(LevelBarTest, LayoutFollowsTheSize) {
    MakeCanvas(10, 10);
    const struct {
        u16 w, h;
        i32 count, step, base, wedge;
    } cases[] = {
        {89, 60, 10, 4, 16, 52}, {25, 40, 2, 24, 8, 32}, {24, 40, 1, 0, 32, 32},
        {17, 40, 1, 0, 32, 32},  {16, 40, 0, 0, 32, 32}, {0, 0, 0, 0, -8, -8},
        {89, 9, 10, 0, 1, 1},    {89, 8, 10, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h);
        tVBar bar({0, 0}, {c.w, c.h}, *stream);
        EXPECT_EQ(bar.segmentCount, c.count);
        EXPECT_EQ(bar.segmentStep, c.step);
        if (c.count > 0) {
            EXPECT_EQ(bar.segmentBase, c.base);
        }
        EXPECT_EQ(bar.wedgeHeight, c.wedge);
    }
    // Growing the bar lays it out again.
    tVBar bar({0, 0}, {16, 40}, *stream);
    bar.SetRect({0, 0}, {88, 59});
    EXPECT_EQ(bar.segmentCount, 10);
    EXPECT_EQ(bar.segmentStep, 4);
}

TEST_F(LevelBarTest, SegmentLevelsRoundToTheNearestLevel) {
    MakeCanvas(10, 10);
    tVBar bar({0, 0}, {33, 60}, *stream); // 3 segments
    ASSERT_EQ(bar.segmentCount, 3);
    EXPECT_EQ(bar.SegmentLevel(1), 3); // 10/3 = 3.33
    EXPECT_EQ(bar.SegmentLevel(2), 7); // 6.67
    EXPECT_EQ(bar.SegmentLevel(3), 10);
    tVBar two({0, 0}, {25, 60}, *stream); // 2 segments
    two.levelMax = 5;
    EXPECT_EQ(two.SegmentLevel(1), 2); // 2.5: a half goes down
    two.levelMin = 20;
    two.levelMax = 30;
    EXPECT_EQ(two.SegmentLevel(1), 25); // counted from the minimum
    EXPECT_EQ(two.SegmentLevel(2), 30);
}

// A part takes its band's colours only while the level shares that band with it.
TEST_F(LevelBarTest, ColoursFollowTheBandTheLevelShares) {
    MakeCanvas(10, 10);
    tVBar bar({0, 0}, {40, 60}, *stream);
    enum Pair { Above, High, Middle, Low, Outside };
    const struct {
        i16 level;
        i32 partLevel;
        Pair segment, row;
        u8 bandsValid;
    } cases[] = {
        {5, 6, Above, Above, 1},     {5, 5, Middle, Middle, 1},   {5, 4, Middle, Middle, 1},
        {5, 3, Outside, Outside, 1}, {5, 0, Outside, Outside, 1}, {2, 1, Low, Low, 1},
        {2, 3, Above, Above, 1},     {9, 7, High, High, 1},       {9, 6, Outside, Outside, 1},
        {10, 10, High, High, 1},     {10, 11, Above, High, 1},    {5, -1, Above, Outside, 1},
        {5, 4, Outside, Outside, 0},
    };
    const tLevelColors* pairs[] = {&bar.aboveColors, &bar.highColors, &bar.middleColors,
                                   &bar.lowColors, &bar.outsideColors};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", part at " << c.partLevel);
        bar.level = c.level;
        bar.bandsValid = c.bandsValid;
        EXPECT_EQ(&bar.SegmentColors(c.partLevel), pairs[c.segment]);
        EXPECT_EQ(&bar.WedgeRowColors(c.partLevel), pairs[c.row]);
    }
}

// Segments stand 8 pixels wide, centred, the rightmost from top + 4 to bottom - 4, each
// to its left one step shorter, filled with the second colour of its pair.
TEST_F(LevelBarTest, SegmentsStandWhereTheLayoutPutsThem) {
    const u16 w = 89, h = 60;
    const tPoint16 at = GoldenCanvas(w, h);
    tVBar bar(at, {w, h}, *stream);
    bar.SetStyle(kLevelBarSegments);
    bar.SetLevel(5);
    bar.Draw(0);
    ASSERT_TRUE(NothingOutside(bar));
    const i32 first = at.x + (w - 80) / 2; // 10 segments
    const i32 bottom = at.y + h - 1 - 4;
    for (i32 k = 1; k <= 10; ++k) {
        SCOPED_TRACE(::testing::Message() << "segment " << k);
        const i32 x = first + (k - 1) * 8;
        const i32 segTop = at.y + 4 + (10 - k) * 4;
        const i32 segLevel = bar.SegmentLevel(k);
        const u8 fill = GreyOfPalette(bar.SegmentColors(segLevel).second);
        EXPECT_EQ(Pixel(x + 4, segTop + 2), fill);
        EXPECT_EQ(Pixel(x + 4, bottom - 1), fill);
        EXPECT_EQ(Pixel(x + 3, segTop), Grey(kColorBarLight)); // top line
        EXPECT_EQ(Pixel(x + 4, segTop - 1),
                  k == 10 ? Grey(kColorBarLight) : Grey(kColorWindowBack));
    }
    // The bar's dark right edge and bottom line.
    EXPECT_EQ(Pixel(first + 80, at.y + 20), Grey(kColorBarShadow));
    EXPECT_EQ(Pixel(first + 40, bottom + 1), Grey(kColorBarShadow));
    // Level 5 of 10 lights segments 1-5 (levels 1..5): 4 and 5 share the middle band.
    EXPECT_EQ(Pixel(first + 4 * 8 + 4, bottom - 1), GreyOfPalette(bar.middleColors.second));
    EXPECT_EQ(Pixel(first + 1 * 8 + 4, bottom - 1), GreyOfPalette(bar.outsideColors.second));
}

// The wedge: rows from left + 4 to the slanted edge, striped by their pair, a light top
// and left and a dark slanted edge and bottom.
TEST_F(LevelBarTest, WedgeRowsRunToTheSlantedEdge) {
    const u16 w = 40, h = 80;
    const tPoint16 at = GoldenCanvas(w, h);
    tVBar bar(at, {w, h}, *stream);
    bar.SetLevel(8);
    bar.Draw(0);
    ASSERT_TRUE(NothingOutside(bar));
    const i32 l = at.x, t = at.y, r = at.x + w - 1, b = at.y + h - 1;
    const u8 light = Grey(kColorBarLight), dark = Grey(kColorBarShadow);
    EXPECT_EQ(Pixel(l + 4, t + 4), light);
    EXPECT_EQ(Pixel(r - 4, t + 4), light);
    EXPECT_EQ(Pixel(r - 3, t + 5), dark); // the edge starts at (right - 3, top + 4)
    EXPECT_EQ(Pixel(l + 4, b - 4), light);
    EXPECT_EQ(Pixel(l + w / 2, b - 4), dark);
    EXPECT_EQ(Pixel(l + w / 2 + 1, b - 4), dark);
    EXPECT_EQ(Pixel(l + w / 2 + 2, b - 4), Grey(kColorWindowBack));
    EXPECT_EQ(Pixel(l + 3, t + 20), Grey(kColorWindowBack));
    // Interior rows: the pair of the row's level, first colour at even distances from top.
    for (i32 y = t + 5; y < b - 4; ++y) {
        SCOPED_TRACE(::testing::Message() << "row " << y);
        const tLevelColors& pair = bar.WedgeRowColors(bar.WedgeRowLevel(y));
        EXPECT_EQ(Pixel(l + 6, y), GreyOfPalette(((y - t) & 1) ? pair.second : pair.first));
    }
    // Row levels run from levelMin at the base up towards levelMax.
    EXPECT_EQ(bar.WedgeRowLevel(b - 4), 0);
    EXPECT_EQ(bar.WedgeRowLevel(t + 4), (h - 9) * 10 / (h - 8));
}

// Too small for a style: a wedge under 1 pixel high or wide, or no segment, draws
// nothing; a single segment stands at full height. Nothing divides by zero.
TEST_F(LevelBarTest, BarsTooSmallForTheirStyleDrawSafely) {
    const struct {
        u16 w, h, style;
        bool drawsSomething;
    } cases[] = {
        {24, 40, kLevelBarSegments, true},  {17, 40, kLevelBarSegments, true},
        {16, 40, kLevelBarSegments, false}, {0, 0, kLevelBarSegments, false},
        {89, 8, kLevelBarSegments, false},  {89, 9, kLevelBarSegments, true},
        {40, 8, kLevelBarWedge, false},     {40, 9, kLevelBarWedge, true},
        {40, 1, kLevelBarWedge, false},     {7, 40, kLevelBarWedge, false},
        {8, 40, kLevelBarWedge, true},      {0, 0, kLevelBarWedge, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " x " << c.h << " style " << c.style);
        const tPoint16 at = GoldenCanvas(c.w, c.h);
        tVBar bar(at, {c.w, c.h}, *stream);
        bar.SetStyle(c.style);
        bar.SetLevel(10);
        bar.Draw(0);
        EXPECT_TRUE(NothingOutside(bar));
        const i32 drawn =
            CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack));
        EXPECT_EQ(drawn > 0, c.drawsSomething) << drawn;
    }

    // One segment: from top + 4 to bottom - 4, centred.
    const tPoint16 at = GoldenCanvas(24, 40);
    tVBar one(at, {24, 40}, *stream);
    one.SetStyle(kLevelBarSegments);
    one.SetLevel(10);
    one.Draw(0);
    const i32 x = at.x + (24 - 8) / 2;
    EXPECT_EQ(Pixel(x + 3, at.y + 4), Grey(kColorBarLight));
    EXPECT_EQ(Pixel(x + 4, at.y + 6), GreyOfPalette(one.highColors.second));
    EXPECT_EQ(Pixel(x + 4, at.y + 40 - 6), GreyOfPalette(one.highColors.second));
}

TEST_F(LevelBarTest, DisabledBarsAndUnknownStylesDrawNothing) {
    const tPoint16 at = GoldenCanvas(89, 60);
    tVBar bar(at, {89, 60}, *stream);
    bar.SetEnabled(0);
    bar.Draw(0);
    bar.SetEnabled(1);
    bar.barStyle = 3;
    bar.Draw(0);
    EXPECT_EQ(
        CountOtherThan(0, 0, canvas->Width() - 1, canvas->Height() - 1, Grey(kColorWindowBack)), 0);
}

// ---- Goldens ------------------------------------------------------------------------

TEST_F(LevelBarTest, GoldenWedges) {
    const struct {
        const char* name;
        u16 scheme;
        i16 level;
    } cases[] = {
        {"wedge_level_2", kDayScheme, 2},
        {"wedge_level_5", kDayScheme, 5},
        {"wedge_level_10", kDayScheme, 10},
        {"wedge_night", kNightScheme, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const u16 w = 40, h = 80;
        const tPoint16 at = GoldenCanvas(w, h);
        tVBar bar(at, {w, h}, *stream);
        bar.SetLevel(c.level);
        bar.Draw(0);
        EXPECT_EQ(Pixel(at.x + 4, at.y + 4), Grey(kColorBarLight));
        EXPECT_EQ(Pixel(at.x + w / 2 + 1, at.y + h - 5), Grey(kColorBarShadow));
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("level_bar_") + c.name));
    }
}

TEST_F(LevelBarTest, GoldenSegments) {
    const struct {
        const char* name;
        u16 scheme;
        i16 level;
    } cases[] = {
        {"segments_level_2", kDayScheme, 2},
        {"segments_level_5", kDayScheme, 5},
        {"segments_level_10", kDayScheme, 10},
        {"segments_night", kNightScheme, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseScheme(c.scheme);
        const u16 w = 89, h = 60;
        const tPoint16 at = GoldenCanvas(w, h);
        tVBar bar(at, {w, h}, *stream);
        bar.SetStyle(kLevelBarSegments);
        bar.SetLevel(c.level);
        bar.Draw(0);
        // The rightmost segment's top line.
        EXPECT_EQ(Pixel(at.x + 4 + 80 - 4, at.y + 4), Grey(kColorBarLight));
        EXPECT_TRUE(MatchesGolden(*canvas, std::string("level_bar_") + c.name));
    }
}

} // namespace
