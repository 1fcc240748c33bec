/*
 * Checks the filling of a 256-entry colour palette from a list of control points. Each pair of
 * neighbouring points gives one straight ramp per colour, pairs that do not rise are passed over,
 * and parts of a ramp outside the palette are left out without bending the line.
 */
#include "sonar/chart/palette_ramp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct tRgb {
    u8 r, g, b;
    bool operator==(const tRgb&) const = default;
};

tRgb Entry(const tSonarPalette& p, i32 s) { return {p.rgb[s][0], p.rgb[s][1], p.rgb[s][2]}; }

TEST(PaletteRamp, StraightLinesBetweenControlPoints) {
    auto palette = std::make_unique<tSonarPalette>();
    const tPaletteControlPoint points[] = {
        {0, {0, 255, 10}}, {3, {30, 0, 10}}, {3, {99, 99, 99}}, {255, {255, 255, 255}}, {0, {7, 7, 7}}};
    RampPalette(*palette, points, 5);
    // Between 0 and 3 green falls from 255 to 0, 85 a step, giving 170 and 85. Entry 129 is
    // halfway from 3 to 255, so 99 + 156 / 2 = 177.
    struct {
        i32 s;
        tRgb rgb;
    } const cases[] = {
        {0, {0, 255, 10}}, {1, {10, 170, 10}}, {2, {20, 85, 10}},
        // the pair at 3, 3 writes nothing, the next ramps 3..255, the falling last none
        {3, {99, 99, 99}}, {4, {99, 99, 99}}, {129, {177, 177, 177}}, {255, {255, 255, 255}},
    };
    for (const auto& c : cases) EXPECT_EQ(Entry(*palette, c.s), c.rgb) << c.s;
}

// Control points may lie outside the palette: only its 256 entries are written, on the
// line through the points.
TEST(PaletteRamp, PointsOutsideThePaletteWriteOnlyItsEntries) {
    // The filled bytes on both sides reveal a write before entry 0 or past entry 255.
    struct tGuarded {
        u8 before[1024];
        tSonarPalette palette;
        u8 after[1024];
    };
    auto g = std::make_unique<tGuarded>();
    std::fill(std::begin(g->before), std::end(g->before), u8(0xAB));
    std::fill(std::begin(g->after), std::end(g->after), u8(0xAB));
    const tPaletteControlPoint points[] = {{-100, {0, 0, 0}}, {100, {200, 200, 200}}, {300, {0, 0, 0}}};
    RampPalette(g->palette, points, 3);
    // Entry 0 is halfway from -100 to 100, so 100. Entry 255 is 155 of the 200 steps down from
    // 200, so 45.
    EXPECT_EQ(Entry(g->palette, 0), (tRgb{100, 100, 100}));
    EXPECT_EQ(Entry(g->palette, 100), (tRgb{200, 200, 200}));
    EXPECT_EQ(Entry(g->palette, 255), (tRgb{45, 45, 45}));
    for (u8 b : g->before) ASSERT_EQ(b, 0xAB);
    for (u8 b : g->after) ASSERT_EQ(b, 0xAB);
    EXPECT_EQ(g->palette.index, -1);

    // A null list or a count of zero must return without reading a point.
    RampPalette(g->palette, nullptr, 3);
    RampPalette(g->palette, points, 0);
}

} // namespace
