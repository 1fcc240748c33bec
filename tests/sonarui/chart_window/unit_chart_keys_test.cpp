// The chart window's keys on a running unit: zoom, the zoom window's moves, the cursor,
// the auto-range question, the range-change event and the Exit presses that open the
// service page; record 14 after each step.
#include "tests/sonarui/unit_chart_fixture.h"

#include "windows/popup_box/popup_box.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

namespace {

struct tStep {
    const char* key;
    i16 level;
    u8 cursorMode;
    i16 offset1, offset2;
};

void ExpectStored(const tSonarViewOptions& v, const tStep& s) {
    EXPECT_EQ(v.zoomLevel, s.level);
    EXPECT_EQ(v.cursorMode, s.cursorMode);
    EXPECT_EQ(v.zoomOffset[1], s.offset1);
    EXPECT_EQ(v.zoomOffset[2], s.offset2);
}

TEST_F(UnitChartTest, KeyWalkStoresTheViewOptionsAfterEachKey) {
    ASSERT_TRUE(unit.RunFor(3000));
    FixRange(60);
    // Auto range had the zoom windows follow the depth: back to the top.
    ChangeViewOptions([](tSonarViewOptions& v) { v = tSonarViewOptions{}; });
    ASSERT_TRUE(unit.RunFor(1000));
    ASSERT_NE(Chart(), nullptr);
    ASSERT_TRUE(Chart()->ViewsValid());
    const tStep walk[] = {
        {"ZIN", 1, 0, 0, 0},
        {"DOWN", 1, 0, 1, 2},    // one row a press at rest; level 2 follows
        {"ZIN", 2, 0, 1, 2},
        {"ZIN", 2, 0, 1, 2},     // the highest level: refused
        {"DOWN", 2, 0, 1, 3},
        {"UP", 2, 0, 1, 2},
        {"ZOUT", 1, 0, 1, 2},
        {"UP", 1, 0, 0, 2},
        {"UP", 1, 0, 0, 2},      // at the top: refused
        {"LEFT", 1, 1, 0, 2},    // the cursor stops the chart
        {"EXIT", 1, 0, 0, 2},
        {"ZOUT", 0, 0, 0, 2},
        {"ZOUT", 0, 0, 0, 2},
    };
    for (const tStep& s : walk) {
        SCOPED_TRACE(s.key);
        ASSERT_TRUE(Tap(s.key));
        ExpectStored(Record14(), s);
        ExpectStored(Chart()->ViewOptions(), s);
    }
}

TEST_F(UnitChartTest, CursorStartsMidChartAndWalksBack) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    ASSERT_NE(Chart(), nullptr);
    ASSERT_TRUE(Tap("LEFT"));
    const i32 start = Chart()->ChartWidth(0) / 2;
    EXPECT_EQ(Record14().cursorColumn, start);
    EXPECT_EQ(Record14().cursorRow, (480 - 20) / 2);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(Record14().cursorColumn, start + 3);
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(Record14().cursorColumn, start + 2);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(Record14().cursorMode, 0);
}

TEST_F(UnitChartTest, ZoomInWithZoomOffTurnsZoomOnAndNeverPassesTheHighestLevel) {
    ASSERT_TRUE(unit.RunFor(2000));
    ChangeDisplayFlags([](tSonarDisplayFlags& f) { f.f[kFlagZoomOff] = 1; });
    ASSERT_EQ(Chart()->GetZoomLevel(), 0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(Tap("ZIN"));
    EXPECT_EQ(Record14().zoomLevel, 2);
    EXPECT_EQ(Chart()->DisplayFlags().f[kFlagZoomOff], 0);
    tSonarDisplayFlags stored;
    ASSERT_TRUE(unit.RunOnTask([&] { LoadSonarDisplayFlags(0, &stored); }));
    EXPECT_EQ(stored.f[kFlagZoomOff], 0);
}

TEST_F(UnitChartTest, AutoRangeQuestionYesTurnsAutoRangeOff) {
    ASSERT_TRUE(unit.RunFor(2000));
    ChangeRecord7([](tSonarRecord7& r) { r.flag = 1; });
    ASSERT_TRUE(Tap("ZIN"));
    ASSERT_TRUE(Tap("DOWN"));
    // The question box is open over the chart.
    ASSERT_EQ(GroupManager().Core()->OverlaidCount(), 1);
    unit.ClearTrace();
    ASSERT_TRUE(Tap("ENTER"));  // "Yes"
    EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 0);
    EXPECT_EQ(Record7().flag, 0);
    // The range change was announced: the chart reloaded record 7.
    EXPECT_GE(unit.TraceCount("SonarWin - RngChng Event"), 1u);
    const i16 before = Record14().zoomOffset[1];
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_EQ(Record14().zoomOffset[1], before + 1);
}

TEST_F(UnitChartTest, AutoRangeQuestionNoKeepsAutoRange) {
    ASSERT_TRUE(unit.RunFor(2000));
    ChangeRecord7([](tSonarRecord7& r) { r.flag = 1; });
    ASSERT_TRUE(Tap("ZIN"));
    ASSERT_TRUE(Tap("UP"));
    ASSERT_EQ(GroupManager().Core()->OverlaidCount(), 1);
    ASSERT_TRUE(Tap("RIGHT"));  // to "No"
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(GroupManager().Core()->OverlaidCount(), 0);
    EXPECT_EQ(Record7().flag, 1);
}

TEST_F(UnitChartTest, RangeChangeIsTraced) {
    ASSERT_TRUE(unit.RunFor(2000));
    unit.ClearTrace();
    ChangeRecord7([](tSonarRecord7& r) {
        r.rangeEnd = 60;
        r.flag = 0;
    });
    EXPECT_GE(unit.TraceCount("SonarWin - RngChng Event 60"), 1u);
}

TEST_F(UnitChartTest, FourthExitReleaseOpensTheServicePage) {
    ASSERT_TRUE(unit.RunFor(2000));
    unit.ClearTrace();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(unit.TraceCount("Burn-In Group is disabled"), 0u);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(unit.TraceCount("Burn-In Group is disabled"), 1u);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(unit.TraceCount("Burn-In Group is disabled"), 1u);
}

} // namespace

namespace {

// The page's id (not its index in its group) decides: the Flasher page (id 5) shows
// "Stopped" in its flasher, not in its narrow chart.
TEST_F(UnitChartTest, StoppedShowsOnTheChartPagesButNotBesideTheFlasher) {
    ASSERT_TRUE(unit.RunFor(2000));
    ChangeRecord7([](tSonarRecord7& r) { r.sonarOn = 0; });
    ASSERT_NE(Chart(), nullptr);
    EXPECT_TRUE(Chart()->ShowsStopped());
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().OpenGroup(4, 0); }));
    ASSERT_TRUE(unit.RunFor(500));
    ASSERT_TRUE(Tap("PAGES"));  // the focus to the narrow chart
    ASSERT_TRUE(Tap("PAGES"));
    ASSERT_NE(Chart(), nullptr);
    ASSERT_EQ(Chart()->Identity().type, 1000u);
    EXPECT_FALSE(Chart()->ShowsStopped());
}

} // namespace

namespace {

// Held, Left walks the cursor to the chart's left end and then scrolls the chart back:
// the history bar leaves the newest end, and Right walks back to it.
TEST_F(UnitChartTest, TheCursorScrollsBackThroughTheHistory) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(40000));
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_NE(Chart(), nullptr);
    EXPECT_EQ(Chart()->HistoryEndFlag(), 1);  // the newest columns shown
    unit.Press("LEFT");
    ASSERT_TRUE(unit.RunFor(3000));
    unit.Release("LEFT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Chart()->ViewOptions().cursorColumn, Chart()->ChartWidth(0) - 1);
    EXPECT_NE(Chart()->HistoryEndFlag(), 1);
    unit.Press("RIGHT");
    ASSERT_TRUE(unit.RunFor(3000));
    unit.Release("RIGHT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Chart()->HistoryEndFlag(), 1);
}

} // namespace

namespace {

// The chart held by the cursor for 300 columns: every column kept in the history with
// consecutive ids, the picture still; Exit shows the newest columns again.
TEST_F(UnitChartTest, ThreeHundredColumnsInCursorMode) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    const int primary = unit.PrimaryChartView(0);
    ASSERT_GE(primary, 0);
    // The newest column id in the history (whose read position the held chart keeps).
    auto newestId = [&] {
        u32 newest = 0;
        for (const tChartViewEntry& e : unit.ChartColumnRecords(primary))
            if (e.id != kUnfilledColumnId) newest = std::max(newest, e.id);
        return newest;
    };
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(unit.RunFor(200));
    const u32 firstNew = newestId() + 1;
    // The chart's part left of the scale, under the read-outs.
    auto chartPixels = [&] {
        std::vector<u8> pixels;
        for (int y = 60; y < 440; ++y)
            for (int x = 0; x < 400; ++x) pixels.push_back(unit.LcdPixel(x, y));
        return pixels;
    };
    const std::vector<u8> still = chartPixels();
    while (newestId() < firstNew + 299) ASSERT_TRUE(unit.RunFor(500));
    std::set<u32> ids;
    for (const tChartViewEntry& e : unit.ChartColumnRecords(primary)) ids.insert(e.id);
    for (u32 id = firstNew; id < firstNew + 300; ++id) EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(chartPixels(), still);
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(Chart()->ViewOptions().cursorMode, 0);
    EXPECT_NE(chartPixels(), still);
}

} // namespace
