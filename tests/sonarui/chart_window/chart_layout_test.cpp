// What each chart pane shows and where its parts stand, per window type at the widths
// 480, 320 and 160: panes, side columns, the amplitude column, the scale line and the
// chart image's width.
#include "sonarui/chart_window/chart_panes.h"
#include "sonarui/chart_window/pane_geometry.h"
#include "sonarui/chart_window/zoom_window.h"

#include <gtest/gtest.h>

namespace {

// "0" 8 pixels wide, the widest scale label 25: the side columns 20 and 22 wide, the
// scale line 17 pixels left of the edge left for it.
tPaneMeasures Measures(bool pingSpeed = false) {
    tPaneMeasures m;
    m.zeroWidth = 8;
    m.scaleWidth = 25;
    m.pingSpeed = pingSpeed;
    m.sideColumns = true;
    return m;
}

tChartPaneInputs AllColumns(u32 type) {
    tChartPaneInputs in;
    in.type = type;
    in.effectiveLevel = SonarZoomLevel(type, 1, false);
    in.channelB = 0;
    in.channelC = 2;
    in.amplitude = in.zoomBar = in.alarmColumn = true;
    in.dualChannel = true;
    return in;
}

TEST(SonarChartPanes, EachTypeHasItsPanes) {
    struct tCase {
        u32 type;
        i32 count;
        // right (or only) pane, then left pane: x, w, level, view, channel, slot
        i32 x0, w0, level0, view0, channel0, slot0;
        i32 x1, w1, level1, view1, channel1, slot1;
    } cases[] = {
        {1000, 1, 0, 480, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1001, 1, 0, 480, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1002, 1, 0, 480, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {1003, 2, 240, 240, 0, 1, 0, 0, 0, 239, 1, 0, 0, 0},
        {1004, 2, 240, 240, 1, 1, 0, 0, 0, 239, 1, 0, 2, 1},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.type);
        tChartPane p[kMaxChartPanes];
        ASSERT_EQ(ChartPanesOf(AllColumns(c.type), 0, 0, 480, 480, p), c.count);
        EXPECT_EQ(p[0].x, c.x0);
        EXPECT_EQ(p[0].w, c.w0);
        EXPECT_EQ(p[0].level, c.level0);
        EXPECT_EQ(p[0].view, c.view0);
        EXPECT_EQ(p[0].channel, u32(c.channel0));
        EXPECT_EQ(p[0].columnSlot, c.slot0);
        if (c.count < 2) continue;
        EXPECT_EQ(p[1].x, c.x1);
        EXPECT_EQ(p[1].w, c.w1);
        EXPECT_EQ(p[1].level, c.level1);
        EXPECT_EQ(p[1].view, c.view1);
        EXPECT_EQ(p[1].channel, u32(c.channel1));
        EXPECT_EQ(p[1].columnSlot, c.slot1);
        // Only the right pane has side columns; the left one has the overlays.
        EXPECT_TRUE(p[0].zoomBar && p[0].alarmColumn && !p[0].overlays);
        EXPECT_TRUE(!p[1].zoomBar && !p[1].alarmColumn && p[1].overlays);
        // The split-zoom's zoomed pane has no amplitude column and no frequency label.
        EXPECT_EQ(p[1].amplitude, c.type == 1004);
        EXPECT_EQ(p[1].frequencyLabel, c.type == 1004);
    }
    tChartPane p[kMaxChartPanes];
    EXPECT_EQ(ChartPanesOf(AllColumns(1005), 0, 0, 480, 480, p), 0);
    ASSERT_EQ(ChartPanesOf(AllColumns(1000), 320, 0, 160, 480, p), 1);
    EXPECT_FALSE(p[0].overlays);  // the narrow pane beside the flasher
}

TEST(SonarChartPanes, NarrowPanesDropSideColumnsFromTheRight) {
    struct tCase {
        i32 x, w;
        bool pingSpeed;
        i32 alarmLeft, zoomLeft, separator, xr, xd, amplitudeLeft, chartWidth;
    } cases[] = {
        // Full width: alarm 457..477, zoom bar 434..456, separator 433, amplitude 58 wide.
        {0, 480, false, 457, 434, 433, 432, 372, 374, 371},
        // With a ping speed a pane wider than 320 has a 76-pixel amplitude column.
        {0, 480, true, 457, 434, 433, 432, 354, 356, 353},
        {0, 320, false, 297, 274, 273, 272, 212, 214, 211},
        {0, 320, true, 297, 274, 273, 272, 212, 214, 211},
        // 229 wide: no alarm column; 179: no zoom bar either; 159: no amplitude column.
        {0, 229, false, -1, 204, 203, 202, 162, 164, 161},
        {0, 179, false, -1, -1, -1, 176, 136, 138, 135},
        {320, 160, false, -1, -1, -1, 477, 437, 439, 116},
        {320, 159, false, -1, -1, -1, 476, 459, -1, 158},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.w << " wide, ping " << c.pingSpeed);
        tChartPane pane;
        pane.x = c.x;
        pane.w = c.w;
        pane.h = 480;
        pane.amplitude = pane.zoomBar = pane.alarmColumn = true;
        const tPaneGeometry g = PaneGeometryOf(pane, Measures(c.pingSpeed));
        EXPECT_EQ(g.alarm.On() ? g.alarm.left : -1, c.alarmLeft);
        EXPECT_EQ(g.zoomBar.On() ? g.zoomBar.left : -1, c.zoomLeft);
        EXPECT_EQ(g.separatorX, c.separator);
        EXPECT_EQ(g.xr, c.xr);
        EXPECT_EQ(g.xd, c.xd);
        EXPECT_EQ(g.amplitude.On() ? g.amplitude.left : -1, c.amplitudeLeft);
        if (g.amplitude.On()) {
            EXPECT_EQ(g.amplitude.right, c.xr);
        }
        EXPECT_EQ(g.chartWidth, c.chartWidth);
    }
}

TEST(SonarChartPanes, PanesOfEachTypeAtEachWidth) {
    // Chart widths of the panes (right, left) and their amplitude columns' widths.
    struct tCase {
        u32 type;
        i32 w;
        i32 chart0, amplitude0, chart1, amplitude1;
    } cases[] = {
        {1001, 480, 371, 58, 0, 0},  {1001, 320, 211, 58, 0, 0},  {1001, 160, 116, 38, 0, 0},
        {1000, 480, 371, 58, 0, 0},  {1000, 160, 116, 38, 0, 0},
        {1003, 480, 131, 58, 238, 0}, {1003, 320, 116, 38, 158, 0}, {1003, 160, 79, 0, 78, 0},
        {1004, 480, 131, 58, 195, 38}, {1004, 320, 116, 38, 158, 0}, {1004, 160, 79, 0, 78, 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " at " << c.w);
        tChartPane p[kMaxChartPanes];
        const i32 count = ChartPanesOf(AllColumns(c.type), 0, 0, c.w, 480, p);
        const tPaneGeometry g0 = PaneGeometryOf(p[0], Measures());
        EXPECT_EQ(g0.chartWidth, c.chart0);
        EXPECT_EQ(g0.amplitude.On() ? g0.amplitude.right - g0.amplitude.left : 0, c.amplitude0);
        if (count < 2) continue;
        const tPaneGeometry g1 = PaneGeometryOf(p[1], Measures());
        EXPECT_EQ(g1.chartWidth, c.chart1);
        EXPECT_EQ(g1.amplitude.On() ? g1.amplitude.right - g1.amplitude.left : 0, c.amplitude1);
    }
}

} // namespace
