// A chart view's canvas as a ring: a column run wraps from the last row to the first and
// never writes a row twice.
#include "tests/graphics/blit/blit_support.h"
#include "sonar/views/view_pixels.h"

#include <gtest/gtest.h>

#include <string>

namespace view_pixels_test {

namespace {

constexpr u8 kGround = 9;

// The canvas's rows, a digit a pixel.
std::string Rows(const tViewPixels& p) {
    std::string out;
    for (i32 y = 0; y < p.Height(); ++y) {
        for (i32 x = 0; x < p.Width(); ++x) out += char('0' + *p.At(x, y));
        out += '\n';
    }
    return out;
}

TEST(ViewPixels, ColumnRunsWrapAtTheLastRow) {
    const struct {
        i32 x, y, rows;
        const char* want;
    } cases[] = {
        {1, 0, 2, "979\n979\n999\n999\n999\n"},
        {1, 3, 4, "979\n979\n999\n979\n979\n"},   // rows 3, 4, then 0, 1
        {2, -1, 9, "997\n997\n997\n997\n997\n"},  // row -1 is row 4; at most the height
        {-1, 4, 1, "999\n999\n999\n999\n997\n"},  // column -1 is column 2
        {0, 2, 0, "999\n999\n999\n999\n999\n"},
    };
    for (const auto& c : cases) {
        tBlitCanvas canvas = BlitCanvas(3, 5, true, kGround);
        ASSERT_TRUE(canvas);
        const tViewPixels pixels(canvas.get());
        ASSERT_TRUE(pixels.Valid());
        pixels.FillColumn(c.x, c.y, c.rows, 7);
        EXPECT_EQ(Rows(pixels), c.want) << c.x << " " << c.y << " " << c.rows;
    }
}

} // namespace

} // namespace view_pixels_test
