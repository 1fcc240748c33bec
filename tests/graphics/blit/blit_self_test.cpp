// The bitmap blits with the canvas's own pixels as their source (a canvas handle may name
// the canvas drawn on): the result is that of a copy of the pixels taken before the blit,
// whichever way source and destination overlap.
#include "blit_support.h"

#include <functional>

namespace {

class BlitSelf : public GraphicsTest, public ::testing::WithParamInterface<bool> {};

INSTANTIATE_TEST_SUITE_P(Depths, BlitSelf, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bpp8" : "Bpp4"; });

// Every blit moves the 9 x 7 canvas's pixels by (dx, dy) = (1, 1), (-1, 0), (0, 2) or
// (3, -1): the pixels uncovered keep their value, the others show the pixel (x - dx,
// y - dy) of before. Odd moves at 4 bpp cross nibble parities.
TEST_P(BlitSelf, OwnPixelsAsSourceReadAsBeforeTheBlit) {
    constexpr i32 kW = 9, kH = 7;
    const bool deep = GetParam();
    const auto value = [deep](i32 x, i32 y) { return Shown(deep, u8((x + 5 * y) % 13 + 2)); };
    using tBlit = std::function<void(tCanvas&, i32, i32)>;
    const struct {
        const char* name;
        tBlit blit;
    } cases[] = {
        {"DrawBitmap",
         [](tCanvas& c, i32 dx, i32 dy) { c.DrawBitmap(dx, dy, c.Bitmap(), 0, false); }},
        {"DrawBitmapHandle",
         [](tCanvas& c, i32 dx, i32 dy) {
             c.DrawBitmapHandle(dx, dy, c.Bitmap(), 0, 0, kW, kH, false);
         }},
        {"StretchRows",
         [](tCanvas& c, i32 dx, i32 dy) { c.StretchRows(dx, dy, c.Bitmap(), 0, 0, kW, kH, 1, 1); }},
        {"DrawBitmapScaled",
         [](tCanvas& c, i32 dx, i32 dy) {
             c.DrawBitmapScaled(0, 0, kW, kH, dx, dy, kW, kH, c.Bitmap());
         }},
        {"DrawBitmapShrunk",
         [](tCanvas& c, i32 dx, i32 dy) { c.DrawBitmapShrunk(dx, dy, c.Bitmap(), 1); }},
    };
    const i32 moves[][2] = {{1, 1}, {-1, 0}, {0, 2}, {3, -1}};
    for (const auto& c : cases) {
        for (const auto& m : moves) {
            SCOPED_TRACE(::testing::Message() << c.name << " by " << m[0] << ", " << m[1]);
            tBlitCanvas canvas = BlitCanvas(kW, kH, deep, 0);
            for (i32 y = 0; y < kH; ++y)
                for (i32 x = 0; x < kW; ++x)
                    canvas->PutPixel(x, y, value(x, y));
            c.blit(*canvas, m[0], m[1]);
            for (i32 y = 0; y < kH; ++y)
                for (i32 x = 0; x < kW; ++x) {
                    const i32 fromX = x - m[0], fromY = y - m[1];
                    const bool moved = fromX >= 0 && fromY >= 0 && fromX < kW && fromY < kH;
                    ASSERT_EQ(canvas->GetPixel(x, y), moved ? value(fromX, fromY) : value(x, y))
                        << "at " << x << ", " << y;
                }
        }
    }
}

} // namespace
