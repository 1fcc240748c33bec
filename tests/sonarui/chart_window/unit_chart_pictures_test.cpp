// The chart window's pictures on a running unit (the seeded built-in scene): the full
// chart, its options, the cursor, a stopped sonar and the debug overlay, each against its
// golden and a few pixels worked out by hand.
#include "tests/sonarui/unit_chart_fixture.h"

#include "services/overlay/overlay_store.h"
#include "storage/flash/interface_flash.h"
#include "storage/flash/slot_table.h"
#include "tests/support/run_command.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/chart_window/chart_text.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr u8 kWhite = 15;
constexpr u8 kBlack = 0;

class UnitChartPictures : public UnitChartTest {
protected:
    // The x of the depth scale's line from a row on: black between two white columns in
    // 12 of 16 rows (a minor tick crosses it), right of x 300; -1 when there is none.
    int ScaleLineX(int row) {
        for (int x = 478; x > 300; --x) {
            int rows = 0;
            for (int y = row; y < row + 16; ++y)
                rows += unit.LcdPixel(x, y) == kBlack && unit.LcdPixel(x - 1, y) == kWhite &&
                        unit.LcdPixel(x + 1, y) == kWhite;
            if (rows >= 12) return x;
        }
        return -1;
    }
    // Whether a rectangle holds a pixel of the grey.
    bool Holds(int x0, int y0, int x1, int y1, u8 grey) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (unit.LcdPixel(x, y) == grey) return true;
        return false;
    }
};

TEST_F(UnitChartPictures, FullChart) {
    ASSERT_TRUE(unit.RunFor(20000));
    // The scale's line runs down the whole chart between its labels.
    const int xd = ScaleLineX(100);
    ASSERT_GT(xd, 400);
    for (int row : {100, 200, 270, 350}) EXPECT_EQ(ScaleLineX(row), xd) << row;
    EXPECT_TRUE(unit.LcdMatchesGolden("full_chart"));
}

TEST_F(UnitChartPictures, ARangeOfNothingDrawsNoScale) {
    ASSERT_TRUE(unit.RunFor(2000));
    ChangeRecord7([](tSonarRecord7& r) {
        r.flag = 0;
        r.rangeStart = 20;
        r.rangeEnd = 20;
    });
    ASSERT_TRUE(unit.RunFor(3000));
    ASSERT_NE(Chart(), nullptr);
    for (int row : {100, 200, 300}) EXPECT_EQ(ScaleLineX(row), -1) << row;
}

TEST_F(UnitChartPictures, ChartOptions) {
    FixRange(60);
    ChangeDisplayFlags([](tSonarDisplayFlags& f) {
        f.f[kFlagZoomBar] = f.f[kFlagAlarmBand] = f.f[kFlagAmplitudeColumn] = f.f[kFlagTemperatureGraph] = 1;
    });
    ChangeViewOptions([](tSonarViewOptions& v) {
        v = tSonarViewOptions{};
        v.zoomLevel = 1;
    });
    ASSERT_TRUE(unit.RunFor(20000));
    // From the right edge: the alarm column ("0" + 12 wide) and the zoom bar (2 wider).
    i32 zero = 0;
    ASSERT_TRUE(unit.RunOnTask([&] { zero = ChartTextWidth(15, tString("0")); }));
    const int alarmLeft = 477 - zero - 12;
    const int zoomLeft = alarmLeft - 1 - (zero + 2) - 12;
    // The zone 20..40 ft at 2X of 0..60 ft starts at row 320: the band below, none above.
    EXPECT_EQ(unit.LcdPixel(alarmLeft + 3, 300), unit.LcdPixel(alarmLeft + 3, 10));
    EXPECT_EQ(unit.LcdPixel(alarmLeft + 3, 400), kBlack);
    // The 4X window (rows 0..119, light) inside the 2X window (rows 0..239, dark), then the
    // column's ground.
    EXPECT_EQ(unit.LcdPixel(zoomLeft + 4, 100), kWhite);
    const u8 twoX = unit.LcdPixel(zoomLeft + 4, 200);
    const u8 ground = unit.LcdPixel(zoomLeft + 4, 300);
    EXPECT_NE(twoX, kWhite);
    EXPECT_NE(twoX, ground);
    EXPECT_EQ(ground, unit.LcdPixel(alarmLeft + 3, 300));
    EXPECT_TRUE(unit.LcdMatchesGolden("chart_options"));
}

TEST_F(UnitChartPictures, Cursor) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    ASSERT_TRUE(Tap("LEFT"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap("LEFT"));
    ASSERT_NE(Chart(), nullptr);
    // Column 242 of a 479-column chart: the dashed line's two columns at x 236 and 237,
    // four rows of line, four of gap.
    ASSERT_EQ(Chart()->ChartWidth(0), 479);
    ASSERT_EQ(Chart()->ViewOptions().cursorColumn, 242);
    for (int x : {236, 237}) {
        for (int y = 60; y < 100; ++y) {
            const u8 grey = unit.LcdPixel(x, y);
            EXPECT_TRUE(grey == kBlack || grey == kWhite) << x << "," << y;
        }
        EXPECT_NE(unit.LcdPixel(x, 60), unit.LcdPixel(x, 64)) << x;
    }
    // The history bar in the bottom 20 rows: dark, the shown part (the newest, the bar's
    // right half) light. The "Depth" box stands on it from the cursor's x.
    EXPECT_EQ(unit.LcdPixel(5, 470), kBlack);
    EXPECT_NE(unit.LcdPixel(470, 470), kBlack);
    EXPECT_EQ(unit.LcdPixel(238, 458), kBlack);
    EXPECT_TRUE(unit.LcdMatchesGolden("cursor"));
}

TEST_F(UnitChartPictures, Stopped) {
    ASSERT_TRUE(unit.RunFor(5000));
    ChangeRecord7([](tSonarRecord7& r) { r.sonarOn = 0; });
    ASSERT_TRUE(unit.RunFor(5000));
    // No column comes: the chart stands still (the read-outs over it aside).
    std::vector<u8> before;
    for (int y = 60; y < 440; ++y)
        for (int x = 200; x < 480; ++x) before.push_back(unit.LcdPixel(x, y));
    ASSERT_TRUE(unit.RunFor(2000));
    size_t i = 0;
    int changed = 0;
    for (int y = 60; y < 440; ++y)
        for (int x = 200; x < 480; ++x) changed += unit.LcdPixel(x, y) != before[i++];
    EXPECT_EQ(changed, 0);
    // The stopped sonar measures nothing: the depth box (top left) reads the "no value"
    // form, two dashes low in its value line with no digit above them.
    int ink = 0;
    for (int y = 22; y < 38; ++y)
        for (int x = 6; x < 50; ++x) ink += unit.LcdPixel(x, y) == kBlack;
    EXPECT_EQ(ink, 0);
    EXPECT_EQ(unit.LcdPixel(10, 42), kBlack);
    EXPECT_EQ(unit.LcdPixel(40, 42), kBlack);
    EXPECT_TRUE(unit.LcdMatchesGolden("stopped"));
}

TEST_F(UnitChartPictures, DebugOverlay) {
    FixRange(60);
    ASSERT_TRUE(unit.RunOnTask([] {
        tSonarServer& server = SonarServer();
        tMutexGuard hold(server.Mutex());
        server.record16.member[4] = 1;
    }));
    ASSERT_TRUE(unit.RunFor(10000));
    // Lines 7, 9, 14, 15 and 16 of 15-row lines from row 80; none at line 0.
    for (int line : {7, 9, 14, 15, 16}) EXPECT_TRUE(Holds(10, 80 + 15 * line - 8, 60, 80 + 15 * line + 8, kBlack)) << line;
    EXPECT_FALSE(Holds(10, 75, 60, 95, kBlack));
    EXPECT_TRUE(unit.LcdMatchesGolden("debug_overlay"));
}

TEST_F(UnitChartPictures, OverlaysOnlyWhileShown) {
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(5000));
    // The depth item stands at the top left, over the chart's empty part.
    EXPECT_TRUE(Holds(5, 5, 110, 55, kBlack));
    ASSERT_TRUE(unit.RunOnTask([] {
        SetOverlayEnabled(false);
        tInterfaceGroupManager().OptionsChanged();
    }));
    ASSERT_TRUE(unit.RunFor(2000));
    EXPECT_FALSE(Holds(5, 5, 110, 55, kBlack));
}

// The split pages: the separator at x 240 (239 white, 240 and 241 light, 242 black).
class UnitChartSplitPages : public UnitChartPictures {
protected:
    void ExpectSeparator() {
        for (int row : {10, 240, 470}) {
            EXPECT_EQ(unit.LcdPixel(239, row), kWhite) << row;
            const u8 light = unit.LcdPixel(240, row);
            EXPECT_EQ(unit.LcdPixel(241, row), light) << row;
            EXPECT_NE(light, kWhite);
            EXPECT_NE(light, kBlack);
            EXPECT_EQ(unit.LcdPixel(242, row), kBlack) << row;
        }
    }
};

TEST_F(UnitChartSplitPages, SplitZoom) {
    FixRange(60);
    ChangeDisplayFlags([](tSonarDisplayFlags& f) { f.f[kFlagZoomBar] = 1; });
    OpenPage(2);
    ASSERT_NE(Chart(), nullptr);
    ASSERT_EQ(Chart()->Identity().type, 1003u);
    ASSERT_TRUE(unit.RunFor(20000));
    ExpectSeparator();
    // The left pane is zoomed (2X at a stored level 0); the right one is the whole range.
    EXPECT_EQ(Chart()->GetZoomLevel(), 1);
    EXPECT_EQ(Chart()->ChartWidth(0), 239);
    EXPECT_TRUE(unit.LcdMatchesGolden("split_zoom"));
}

TEST_F(UnitChartSplitPages, SplitFrequency) {
    FixRange(60);
    OpenPage(1);
    ASSERT_NE(Chart(), nullptr);
    ASSERT_EQ(Chart()->Identity().type, 1004u);
    ASSERT_TRUE(unit.RunFor(20000));
    ExpectSeparator();
    EXPECT_TRUE(unit.LcdMatchesGolden("split_frequency"));
}

#ifdef FF_SLGTOOL
// A flat 30 ft log replayed through record 8 on a folder card.
class UnitChartFlatLog : public UnitChartPictures {
protected:
    void TearDown() override {
        // Before the shut-down, whose fresh globals would otherwise make the card again.
        SetSlotSpecOverride(nullptr);
        UnitChartPictures::TearDown();
    }
};

TEST_F(UnitChartFlatLog, FlatLog) {
    SetSlotSpecOverride("demo,folder:2");
    std::filesystem::create_directories(unit.Folder() + "/Maps2");
    const std::string log = unit.Folder() + "/Maps2/FLAT.SLG";
    ASSERT_EQ(RunCommand(std::string(FF_SLGTOOL) + " write '" + log + "' 2000 --profile flat").status, 0);
    ASSERT_TRUE(unit.Restart());
    const u32 file = FileIdOf("FLAT.SLG");
    ASSERT_NE(file, 0xFFFFFFFFu);
    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::SetSimulation(1, file, 1); }));
    FixRange(60);
    ASSERT_TRUE(unit.RunFor(20000));
    // 30 ft of 0..60 ft on 480 rows: the bottom's band (one even grey, where the water
    // above is speckled) starts at row 240 (a speck of the water just above it may have
    // the band's grey). The fading echo under the band is left out of the search.
    ASSERT_NE(Chart(), nullptr);
    int found = 0;
    for (int x = 250; x <= 420; x += 10) {
        int edge = -1;
        for (int y = 150; y < 280 && edge < 0; ++y) {
            const u8 grey = unit.LcdPixel(x, y);
            bool even = grey != kWhite && grey != kBlack;
            for (int k = 1; k < 6 && even; ++k) even = unit.LcdPixel(x, y + k) == grey;
            if (even) edge = y;
        }
        if (edge < 0) continue;  // echoes in the band at this column
        ++found;
        EXPECT_NEAR(edge, 240, 1) << x;
    }
    EXPECT_GT(found, 5);
    EXPECT_TRUE(unit.LcdMatchesGolden("flat_log"));
}
#endif

} // namespace
