// The flasher's dial geometry: step points of the quarter tables, the radii by pane, the
// label radius and the depth read-out's font.
#include "sonarui/flasher/flasher_geometry.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "lib/text/string.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

tFlasherStepTable Table(i32 radius) {
    tFlasherStepTable t;
    FillFlasherStepTable(t, radius);
    return t;
}

TEST(FlasherStepPoints, QuartersLieWhereTheClockSays) {
    const tFlasherStepTable t = Table(100);
    struct {
        i32 step;
        tFlasherPoint point;
    } const cases[] = {
        {0, {0, -100}},   {46, {100, 0}},   {92, {0, 100}},   {138, {-100, 0}}, // 12, 3, 6, 9 o'clock
        {23, {71, -71}},  {69, {71, 71}},   {115, {-71, 71}}, {161, {-71, -71}},
        {1, {3, -100}},   {183, {-3, -100}}, {45, {100, -3}}, {47, {100, 3}},
        // Outside the turn: the centre, also for small negative steps whose quarter would
        // come out as the first.
        {184, {0, 0}},    {-1, {0, 0}},     {-45, {0, 0}},    {1000, {0, 0}},   {-1000, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        EXPECT_EQ(FlasherStepPoint(t, c.step), c.point);
    }
}

TEST(FlasherStepPoints, EveryStepIsOnTheCircleAtItsAngle) {
    for (i32 radius : {1, 38, 145, 225}) {
        const tFlasherStepTable t = Table(radius);
        for (i32 step = 0; step < kFlasherSteps; ++step) {
            SCOPED_TRACE(::testing::Message() << "radius " << radius << " step " << step);
            const f64 angle = step * 2.0 * std::numbers::pi / kFlasherSteps;
            const tFlasherPoint p = FlasherStepPoint(t, step);
            EXPECT_NEAR(p.x, radius * std::sin(angle), 0.5 + 1e-9);
            EXPECT_NEAR(p.y, -radius * std::cos(angle), 0.5 + 1e-9);
            // Mirror images about the vertical axis.
            if (step > 0) {
                EXPECT_EQ(FlasherStepPoint(t, kFlasherSteps - step).x, -p.x);
            }
        }
    }
}

TEST(FlasherRadii, FollowThePaneTheDialStandsIn) {
    struct {
        i32 windowWidth, height;
        bool dual;
        tFlasherRadii radii;
    } const cases[] = {
        {320, 480, false, {145, 108, 98}}, // the flasher page's pane
        {480, 480, false, {225, 168, 158}},
        {480, 480, true, {104, 78, 68}},   // each dial in a pane 239 wide
        {320, 480, true, {64, 48, 38}},
        {160, 480, false, {65, 48, 38}},
        {480, 100, false, {35, 26, 16}},   // the height limits it
        {30, 480, false, {0, 0, 0}},       // no room for a dial
        {0, 0, true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.windowWidth << " x " << c.height << (c.dual ? " dual" : ""));
        EXPECT_EQ(FlasherRadii(FlasherDialPaneWidth(c.windowWidth, c.dual), c.height), c.radii);
    }
}

TEST(FlasherRadii, LabelsStandInsideTheTicksByTheirExtent) {
    // Half the larger of width + 1.5 widths of "0" and height.
    EXPECT_EQ(FlasherLabelRadius(98, 7, 12, 7), 98 - (7 + 10) / 2);
    EXPECT_EQ(FlasherLabelRadius(98, 28, 12, 7), 98 - (28 + 10) / 2);
    EXPECT_EQ(FlasherLabelRadius(98, 2, 20, 2), 98 - 10);
}

tTextSize Extent(i32 font, const char* text) {
    tTextSize size;
    const tString s(text);
    tInterfaceGraphics().GetTextSize(&font, &s, &size);
    return size;
}

TEST(FlasherDepthFont, TheWidestReadOutStaysInsideTheRing) {
    struct {
        i32 paneWidth;
        i32 outer;
        i32 font;
    } const cases[] = {
        {320, 145, 20}, // the flasher page
        {239, 104, 19}, // a dual dial on the full screen
        {159, 64, 16},  // a dual dial in the flasher page's pane: no numeric font fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.outer);
        tFlasherGeometry g;
        BuildFlasherGeometry(g, c.paneWidth, 480);
        ASSERT_EQ(g.radii.outer, c.outer);
        EXPECT_EQ(g.depthFont, c.font);
        // Centred on the dial, its box's corners stay within the ring's inner edge.
        const tTextSize size = Extent(g.depthFont, "888.8");
        EXPECT_LE(std::hypot(size.width / 2.0, size.height / 2.0), f64(g.radii.inner));
    }
}

} // namespace
