#include "host/frontend/front_end_core.h"
#include "host/frontend/shape_rects.h"
#include "host/frontend/skin_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Mask from rows of '#' (shown) and '.' (not shown).
std::vector<u8> Mask(const std::vector<std::string>& rows) {
    std::vector<u8> mask;
    for (const std::string& r : rows) {
        for (char c : r) mask.push_back(c == '#');
    }
    return mask;
}

// How many rectangles cover each pixel.
std::vector<int> Coverage(const std::vector<tShapeRect>& rects, int width, int height) {
    std::vector<int> count(size_t(width) * size_t(height), 0);
    for (const tShapeRect& r : rects) {
        EXPECT_GT(r.width, 0);
        EXPECT_GT(r.height, 0);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= width && r.y + r.height <= height);
        for (int y = r.y; y < r.y + r.height && y < height; ++y) {
            for (int x = r.x; x < r.x + r.width && x < width; ++x) ++count[size_t(y) * size_t(width) + size_t(x)];
        }
    }
    return count;
}

void ExpectExactCover(const std::vector<tShapeRect>& rects, const std::vector<u8>& mask, int width, int height) {
    std::vector<int> count = Coverage(rects, width, height);
    for (size_t i = 0; i < mask.size(); ++i) {
        ASSERT_EQ(count[i], mask[i] ? 1 : 0) << "pixel " << i % size_t(width) << "," << i / size_t(width);
    }
}

TEST(SkinShape, RowRunsJoinedIntoRectangles) {
    using R = tShapeRect;
    const struct {
        const char* what;
        std::vector<std::string> rows;
        std::vector<tShapeRect> rects;
    } cases[] = {
        {"nothing shown", {"....", "...."}, {}},
        {"all shown", {"####", "####", "####"}, {R{0, 0, 4, 3}}},
        {"one pixel in a corner", {"...", "...", "..#"}, {R{2, 2, 1, 1}}},
        {"frame with a hole", {"####", "#..#", "#..#", "####"},
         {R{0, 0, 4, 1}, R{0, 1, 1, 2}, R{3, 1, 1, 2}, R{0, 3, 4, 1}}},
        {"two columns side by side", {"#.#", "#.#"}, {R{0, 0, 1, 2}, R{2, 0, 1, 2}}},
        {"staircase does not join", {"#..", "##.", "###"}, {R{0, 0, 1, 1}, R{0, 1, 2, 1}, R{0, 2, 3, 1}}},
        {"a run splits and joins again", {"###", "#.#", "###"},
         {R{0, 0, 3, 1}, R{0, 1, 1, 1}, R{2, 1, 1, 1}, R{0, 2, 3, 1}}},
        {"a gap row ends a rectangle", {".##", "...", ".##"}, {R{1, 0, 2, 1}, R{1, 2, 2, 1}}},
        {"a right-hand run joins past a changed left one", {"#.##", "..##", "#.##"},
         {R{0, 0, 1, 1}, R{2, 0, 2, 3}, R{0, 2, 1, 1}}},
    };
    for (const auto& c : cases) {
        int width = int(c.rows[0].size()), height = int(c.rows.size());
        std::vector<u8> mask = Mask(c.rows);
        std::vector<tShapeRect> rects = ShapeRectangles(mask.data(), width, height);
        EXPECT_EQ(rects, c.rects) << c.what;
        ExpectExactCover(rects, mask, width, height);
    }
    EXPECT_TRUE(ShapeRectangles(nullptr, 4, 4).empty());
    u8 one = 1;
    EXPECT_TRUE(ShapeRectangles(&one, 0, 1).empty());
}

// The stretched window's shape: the mask scaled as the window scales the skin (a window
// pixel takes the mask pixel its coordinates map down to).
TEST(SkinShape, ScaledToTheStretchedWindow) {
    const std::vector<std::string> skin = {"..#", "###"};
    const struct {
        int width, height;
        std::vector<std::string> rows;
    } cases[] = {
        {3, 2, {"..#", "###"}},
        {6, 4, {"....##", "....##", "######", "######"}},
        {4, 3, {"...#", "...#", "####"}}, // columns 0,0,1,2 and rows 0,0,1
        {2, 1, {".."}},                   // columns 0 and 1 of row 0
        {1, 1, {"."}},
    };
    const std::vector<u8> mask = Mask(skin);
    for (const auto& c : cases) {
        std::vector<u8> scaled;
        ScaleShapeMask(mask.data(), 3, 2, c.width, c.height, scaled);
        EXPECT_EQ(scaled, Mask(c.rows)) << c.width << "x" << c.height;
    }
    std::vector<u8> scaled = {1};
    ScaleShapeMask(mask.data(), 3, 2, 0, 5, scaled);
    EXPECT_TRUE(scaled.empty());
}

// The window's shape is the skin without its magenta outside: the screen's opening and
// every key are shown, the corners are not, and the rounded outline needs only a few
// hundred rectangles.
TEST(SkinShape, TheSkinWithoutItsOutside) {
    tSkinPicture skin;
    ASSERT_TRUE(skin.Load());
    tFrontEndCore core(0, 0, false);
    std::vector<u8> mask;
    skin.ShapeMask(core, mask);
    ASSERT_EQ(mask.size(), size_t(kSkinWidth) * kSkinHeight);
    size_t shown = 0;
    for (int y = 0; y < kSkinHeight; ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            bool in = mask[size_t(y) * kSkinWidth + size_t(x)] != 0;
            ASSERT_EQ(in, !skin.IsOutside(x, y)) << x << "," << y;
            shown += in;
        }
    }
    EXPECT_GT(shown, size_t(kSkinWidth) * kSkinHeight / 2);
    EXPECT_LT(shown, size_t(kSkinWidth) * kSkinHeight);
    std::vector<tShapeRect> rects = ShapeRectangles(mask.data(), kSkinWidth, kSkinHeight);
    ExpectExactCover(rects, mask, kSkinWidth, kSkinHeight);
    EXPECT_LT(rects.size(), 1000u) << rects.size();
    EXPECT_FALSE(mask[0]);
    EXPECT_FALSE(mask[mask.size() - 1]);
    EXPECT_TRUE(mask[size_t(kLcdTop) * kSkinWidth + kLcdLeft]);
    for (const tSkinKeyRow& r : kSkinKeys) {
        if (r.bitmapUp) {
            EXPECT_TRUE(mask[size_t(r.y + r.height / 2) * kSkinWidth + size_t(r.x + r.width / 2)]) << r.name;
        }
    }
}

// A menu opened near a corner reaches into the outside: the shape takes it in while it
// is open, and gives the corner back when it closes.
TEST(SkinShape, FollowsTheMenu) {
    tSkinPicture skin;
    ASSERT_TRUE(skin.Load());
    tFrontEndCore core(0, 0, false);
    std::vector<u8> closed, open;
    skin.ShapeMask(core, closed);
    core.OpenMenu(kSkinWidth, kSkinHeight); // placed in the bottom right corner
    ASSERT_TRUE(core.MenuOpen());
    skin.ShapeMask(core, open);
    size_t gained = 0;
    for (int y = 0; y < kSkinHeight; ++y) {
        for (int x = 0; x < kSkinWidth; ++x) {
            size_t i = size_t(y) * kSkinWidth + size_t(x);
            bool inMenu = x >= core.MenuX() && x < core.MenuX() + kMenuWidth && y >= core.MenuY() &&
                          y < core.MenuY() + kMenuHeight;
            ASSERT_EQ(open[i] != 0, closed[i] != 0 || inMenu) << x << "," << y;
            gained += open[i] != closed[i];
        }
    }
    EXPECT_GT(gained, 0u);
    EXPECT_TRUE(open[open.size() - 1]);
    core.MouseDown(10, 10); // a click beside the menu closes it
    std::vector<u8> again;
    skin.ShapeMask(core, again);
    EXPECT_EQ(again, closed);
}

} // namespace
