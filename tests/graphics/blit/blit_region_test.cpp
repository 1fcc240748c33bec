// Copies between canvases with wrap and zoom, scrolling, stretched and zoomed rows, raw
// images and mirrored runs, on canvases of both depths. Each case checks pixels worked
// out by hand and compares the canvas with its golden picture.
#include "blit_support.h"
#include "graphics/blit/handle_blits.h"
#include "tests/support/golden.h"

#include <climits>

namespace {

class BlitRegion : public GraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
    bool Deep() const { return GetParam(); }
    std::string Golden(const char* name) const {
        return std::string("blit_") + name + "_" + DepthName(Deep());
    }
    u8 Background() const { return Deep() ? 100 : 4; }
    u8 Fill() const { return Deep() ? 190 : 9; }
    // A canvas whose pixel (x, y) is (x + 3y) mod 16 (as a ramp index at 8 bpp).
    tBlitCanvas Source(i32 w, i32 h) const {
        tBlitCanvas c(new tCanvas(w, h, false, 0, Deep()));
        for (i32 y = 0; y < h; ++y)
            for (i32 x = 0; x < w; ++x) c->PutPixel(x, y, Value(x, y));
        return c;
    }
    u8 Value(i32 x, i32 y) const { return Shown(Deep(), u8((x + 3 * y) % 16)); }
};

INSTANTIATE_TEST_SUITE_P(Depths, BlitRegion, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bpp8" : "Bpp4"; });

// Region copies wrap both positions: from source (6, 5) a 5 x 4 rectangle of an 8 x 6
// canvas reads columns 6, 7, 0, 1, 2 and rows 5, 0, 1, 2; to (-2, 10) on a 20 x 12 canvas
// it lands in columns 18, 19, 0, 1, 2 and rows 10, 11, 0, 1. Zoom 2 reads every second
// pixel. Odd and even destination columns exercise both nibble parities.
TEST_P(BlitRegion, RegionCopiesWrapSourceAndDestinationAndZoom) {
    tBlitCanvas source = Source(8, 6);
    tBlitCanvas canvas = BlitCanvas(20, 12, Deep(), Background());
    ASSERT_TRUE(canvas->DrawCanvasRegion(6, 5, 5, 4, -2, 10, *source, 1));
    EXPECT_EQ(canvas->GetPixel(18, 10), Value(6, 5));
    EXPECT_EQ(canvas->GetPixel(19, 10), Value(7, 5));
    EXPECT_EQ(canvas->GetPixel(0, 10), Value(0, 5));
    EXPECT_EQ(canvas->GetPixel(2, 11), Value(2, 0));
    EXPECT_EQ(canvas->GetPixel(18, 0), Value(6, 1));
    EXPECT_EQ(canvas->GetPixel(2, 1), Value(2, 2));
    EXPECT_EQ(canvas->GetPixel(3, 1), Background());
    EXPECT_EQ(canvas->GetPixel(17, 0), Background());
    EXPECT_EQ(canvas->GetPixel(0, 2), Background());

    // Wider than the source: it repeats. At odd x from odd x (same parity) and from even.
    ASSERT_TRUE(canvas->DrawCanvasRegion(1, 0, 11, 1, 5, 3, *source, 1));
    EXPECT_EQ(canvas->GetPixel(5, 3), Value(1, 0));
    EXPECT_EQ(canvas->GetPixel(11, 3), Value(7, 0));
    EXPECT_EQ(canvas->GetPixel(12, 3), Value(0, 0));
    EXPECT_EQ(canvas->GetPixel(15, 3), Value(3, 0));
    EXPECT_EQ(canvas->GetPixel(16, 3), Background());
    ASSERT_TRUE(canvas->DrawCanvasRegion(2, 1, 7, 2, 5, 5, *source, 1));
    EXPECT_EQ(canvas->GetPixel(5, 5), Value(2, 1));
    EXPECT_EQ(canvas->GetPixel(11, 6), Value(0, 2));

    // Zoom 3 from (1, 1): source columns 1, 4, 7, 10 -> 2, ...; rows 1, 4, 7 -> 1.
    ASSERT_TRUE(canvas->DrawCanvasRegion(1, 1, 4, 3, 12, 7, *source, 3));
    EXPECT_EQ(canvas->GetPixel(12, 7), Value(1, 1));
    EXPECT_EQ(canvas->GetPixel(13, 7), Value(4, 1));
    EXPECT_EQ(canvas->GetPixel(15, 7), Value(2, 1));
    EXPECT_EQ(canvas->GetPixel(14, 9), Value(7, 1));

    // Negative and empty sizes draw nothing.
    EXPECT_FALSE(canvas->DrawCanvasRegion(0, 0, -1, 3, 0, 0, *source, 1));
    EXPECT_FALSE(canvas->DrawCanvasRegion(0, 0, 3, 0, 0, 0, *source, 1));
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("region_wrap_zoom")));
}

// A copy within one canvas reads the pixels as they were before it began.
TEST_P(BlitRegion, ARegionCopyWithinOneCanvasReadsTheOldPixels) {
    tBlitCanvas canvas = Source(9, 3);
    ASSERT_TRUE(canvas->DrawCanvasRegion(0, 0, 9, 3, 1, 0, *canvas, 1));
    for (i32 x = 0; x < 9; ++x) EXPECT_EQ(canvas->GetPixel((x + 1) % 9, 2), Value(x, 2)) << x;
}

// 8-bit sources onto 4-bpp canvases go through the palette; 4-bit onto 8-bpp become
// ramp indices. A handle lookup finds the source under the server lock.
TEST_F(GraphicsTest, RegionCopiesBetweenDepthsConvertTheirValues) {
    tResourceHandle handle;
    const tCanvasSize size{4, 1};
    const u32 mask = 0;
    const i32 kind = 0;
    const u8 deep = 1;
    ASSERT_EQ(tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &handle), 0u);
    tCanvas& indices = *CanvasOfHandle(handle);
    const u8 row[4] = {7, 8, 15, 20};
    indices.DrawRawImage(0, 0, row, 4, 1, false);
    tBlitCanvas grey = BlitCanvas(4, 1, false, 0);
    ASSERT_TRUE(DrawCanvasRegionOfHandle(*grey, 0, 0, 4, 1, 0, 0, handle, 1));
    EXPECT_EQ(grey->GetPixel(0, 0), 11); // palette 7 -> grey 11
    EXPECT_EQ(grey->GetPixel(1, 0), 4);
    EXPECT_EQ(grey->GetPixel(2, 0), 15);
    EXPECT_EQ(grey->GetPixel(3, 0), 4); // ramp 20 -> grey 4
    tBlitCanvas back = BlitCanvas(4, 1, true, 0);
    ASSERT_TRUE(back->DrawCanvasRegion(0, 0, 4, 1, 0, 0, *grey, 1));
    EXPECT_EQ(back->GetPixel(0, 0), 27);
    EXPECT_EQ(back->GetPixel(3, 0), 20);
    tResourceHandle none;
    EXPECT_FALSE(DrawCanvasRegionOfHandle(*grey, 0, 0, 4, 1, 0, 0, none, 1));
}

// Scrolling inside a 6 x 4 region at (2, 1): up, down, sideways at both parities and
// diagonally; what leaves the region is lost, what it uncovers stays.
TEST_P(BlitRegion, ScrollingMovesPixelsInsideTheRegion) {
    const struct {
        i32 dx, dy;
        const char* name;
    } moves[] = {{0, -1, "up"}, {0, 2, "down"}, {1, 0, "right"}, {-3, 0, "left"}, {2, -1, "diagonal"}};
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        tBlitCanvas canvas = Source(10, 6);
        canvas->ScrollRegion(2, 1, 6, 4, m.dx, m.dy);
        for (i32 y = 0; y < 6; ++y)
            for (i32 x = 0; x < 10; ++x) {
                const bool inside = x >= 2 && x < 8 && y >= 1 && y < 5;
                const i32 fx = x - m.dx;
                const i32 fy = y - m.dy;
                const bool moved = inside && fx >= 2 && fx < 8 && fy >= 1 && fy < 5;
                ASSERT_EQ(canvas->GetPixel(x, y), moved ? Value(fx, fy) : Value(x, y))
                    << x << ", " << y;
            }
        if (m.dx == 2) {
            EXPECT_TRUE(MatchesGolden(*canvas, Golden("scroll_diagonal")));
        }
    }
}

// Stretching rows by 3 / 2 (step 1.5): destination rows take source rows 0, 1, 3, 4;
// a ratio below 1 and d <= 0 draw nothing.
TEST_P(BlitRegion, StretchedRowsStepThroughTheSource) {
    tBlitCanvas canvas = BlitCanvas(12, 8, Deep(), Background());
    tByteMatrixRef source = BitmapOf(5, 6, false, [](i32 x, i32 y) { return (x + 3 * y) % 16; });
    canvas->StretchRows(1, 1, *source, 1, 0, 4, 6, 3, 2);
    const i32 taken[] = {0, 1, 3, 4};
    for (i32 k = 0; k < 4; ++k) {
        EXPECT_EQ(canvas->GetPixel(1, 1 + k), Shown(Deep(), u8((1 + 3 * taken[k]) % 16))) << k;
        EXPECT_EQ(canvas->GetPixel(4, 1 + k), Shown(Deep(), u8((4 + 3 * taken[k]) % 16))) << k;
    }
    EXPECT_EQ(canvas->GetPixel(1, 5), Background()); // source row 6 does not exist
    EXPECT_EQ(canvas->GetPixel(5, 1), Background());
    tBlitCanvas untouched = BlitCanvas(12, 8, Deep(), Background());
    for (const auto& nd : {std::pair{1, 2}, std::pair{3, 0}, std::pair{3, -2}, std::pair{0, 0},
                           std::pair{-4, -2}}) {
        canvas->StretchRows(7, 0, *source, 0, 0, 4, 8, nd.first, nd.second);
        untouched->StretchRows(0, 0, *source, 0, 0, 4, 8, nd.first, nd.second);
    }
    for (i32 y = 0; y < 8; ++y) EXPECT_EQ(untouched->GetPixel(0, y), Background());
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("stretch")));
}

// Zooming rows 2..7 by 2 / 1 doubles rows 2, 3, 4 into 2..7; by 1 / 2 takes rows 2, 4, 6
// into 2..4 and fills 5..7 with slot 5. Other rows stay; d or n below 1 do nothing.
TEST_P(BlitRegion, ZoomedRowsDuplicateOrDropAndFillWhatIsLeft) {
    tBlitCanvas up = Source(7, 10);
    up->ZoomRows(2, 7, 2, 1);
    for (i32 y = 0; y < 10; ++y) {
        const i32 from = (y >= 2 && y <= 7) ? 2 + (y - 2) / 2 : y;
        EXPECT_EQ(up->GetPixel(3, y), Value(3, from)) << y;
    }
    EXPECT_TRUE(MatchesGolden(*up, Golden("zoom_rows_up")));

    tBlitCanvas down = Source(7, 10);
    down->SetColorSlot(kSlotFill, Fill());
    down->ZoomRows(2, 7, 1, 2);
    for (i32 y = 2; y <= 4; ++y) EXPECT_EQ(down->GetPixel(6, y), Value(6, 2 + 2 * (y - 2))) << y;
    for (i32 y = 5; y <= 7; ++y) EXPECT_EQ(down->GetPixel(0, y), Fill()) << y;
    EXPECT_EQ(down->GetPixel(0, 8), Value(0, 8));
    EXPECT_TRUE(MatchesGolden(*down, Golden("zoom_rows_down")));

    tBlitCanvas same = Source(7, 10);
    for (const auto& nd : {std::pair{2, 0}, std::pair{0, 2}, std::pair{-1, 1}, std::pair{1, -1}})
        same->ZoomRows(0, 9, nd.first, nd.second);
    same->ZoomRows(INT_MIN, INT_MAX, 1, 1);
    for (i32 y = 0; y < 10; ++y) EXPECT_EQ(same->GetPixel(2, y), Value(2, y));
}

// Raw images of palette indices: through the palette onto 4 bpp (7 -> grey 11, 8 -> 4,
// 20 -> 4), unchanged onto 8 bpp; with the transparent flag 255 leaves the pixel and 254
// paints slot 0; without it they are palette entries too (grey 0). No clip.
TEST_P(BlitRegion, RawImagesGoThroughThePaletteWith254And255) {
    tBlitCanvas canvas = BlitCanvas(10, 6, Deep(), Background());
    canvas->SetColorSlot(kSlotDraw, Deep() ? 200 : 13);
    canvas->SetClipRect(5, 5, 5, 5);
    const u8 raw[] = {7, 8, 254, 255, 20, 255, 254, 15};
    canvas->DrawRawImage(1, 1, raw, 4, 2, true);
    canvas->DrawRawImage(7, 3, raw, 4, 2, false); // 3 columns cut by the bitmap
    auto through = [&](u8 index) -> u8 {
        return Deep() ? index : GraphicsServer().GreyOfIndex(index);
    };
    EXPECT_EQ(canvas->GetPixel(1, 1), through(7));
    EXPECT_EQ(canvas->GetPixel(2, 1), through(8));
    EXPECT_EQ(canvas->GetPixel(3, 1), Deep() ? 200 : 13);
    EXPECT_EQ(canvas->GetPixel(4, 1), Background());
    EXPECT_EQ(canvas->GetPixel(2, 2), Background());
    EXPECT_EQ(canvas->GetPixel(3, 2), Deep() ? 200 : 13);
    EXPECT_EQ(canvas->GetPixel(4, 2), through(15));
    EXPECT_EQ(canvas->GetPixel(9, 3), through(254));
    EXPECT_EQ(canvas->GetPixel(7, 4), through(20));
    EXPECT_EQ(canvas->GetPixel(8, 4), through(255));
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("raw")));
}

// A 3 x 2 quadrant mirrored about (5, 4): row r at y - r and y + r, column i at x + i and
// x - i, each quadrant through its own map; 255 ends a row.
TEST_P(BlitRegion, MirroredRunsFillFourQuadrantsThroughTheirMaps) {
    tBlitCanvas canvas = BlitCanvas(11, 9, Deep(), Background());
    u8 maps[4][256];
    const u8 bases[4] = {16, 20, 24, 28}; // ramp indices: greys 0, 4, 8, 12 plus the byte
    for (u32 q = 0; q < 4; ++q)
        for (u32 b = 0; b < 256; ++b) maps[q][b] = u8(bases[q] + (b & 3));
    const u8* const quadrants[4] = {maps[0], maps[1], maps[2], maps[3]};
    const u8 runs[] = {1, 2, 3, 0, 255, 3};
    canvas->DrawMirroredRuns(5, 4, runs, 3, 2, quadrants);
    auto shown = [&](u8 index) -> u8 { return Deep() ? index : u8(index - 16); };
    EXPECT_EQ(canvas->GetPixel(7, 4), shown(28 + 3)); // row 0: quadrant 3 drawn last
    EXPECT_EQ(canvas->GetPixel(3, 4), shown(24 + 3));
    EXPECT_EQ(canvas->GetPixel(5, 3), shown(20 + 0)); // row 1 upward: quadrant 1 last
    EXPECT_EQ(canvas->GetPixel(6, 3), Background());  // 255 ended row 1
    EXPECT_EQ(canvas->GetPixel(6, 4), shown(28 + 2));
    EXPECT_EQ(canvas->GetPixel(5, 5), shown(28 + 0));
    EXPECT_EQ(canvas->GetPixel(8, 4), Background());
    // About a corner: the parts outside the bitmap are dropped.
    canvas->DrawMirroredRuns(0, 0, runs, 3, 2, quadrants);
    EXPECT_EQ(canvas->GetPixel(2, 0), shown(28 + 3));
    EXPECT_EQ(canvas->GetPixel(0, 1), shown(28 + 0));
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("mirrored_runs")));
}

// A mask mirrored the same way skips its 255 bytes instead of ending the row there, so a
// row may start with a hole; the clip rectangle bounds it.
TEST_P(BlitRegion, MirroredMaskSkipsHolesAndKeepsToTheClip) {
    tBlitCanvas canvas = BlitCanvas(11, 9, Deep(), Background());
    u8 maps[4][256];
    const u8 bases[4] = {16, 20, 24, 28};
    for (u32 q = 0; q < 4; ++q)
        for (u32 b = 0; b < 256; ++b) maps[q][b] = u8(bases[q] + (b & 3));
    const u8* const quadrants[4] = {maps[0], maps[1], maps[2], maps[3]};
    const u8 mask[] = {255, 255, 1, 2, 255, 3};
    canvas->DrawMirroredMask(5, 4, mask, 3, 2, quadrants);
    auto shown = [&](u8 index) -> u8 { return Deep() ? index : u8(index - 16); };
    EXPECT_EQ(canvas->GetPixel(5, 4), Background()); // the hole at the centre
    EXPECT_EQ(canvas->GetPixel(6, 4), Background());
    EXPECT_EQ(canvas->GetPixel(7, 4), shown(28 + 1)); // row 0: quadrant 3 drawn last
    EXPECT_EQ(canvas->GetPixel(3, 4), shown(24 + 1));
    EXPECT_EQ(canvas->GetPixel(5, 3), shown(20 + 2)); // row 1 upward: quadrant 1 last
    EXPECT_EQ(canvas->GetPixel(6, 3), Background());  // a hole, and the row goes on
    EXPECT_EQ(canvas->GetPixel(7, 3), shown(16 + 3));
    EXPECT_EQ(canvas->GetPixel(3, 5), shown(24 + 3));
    // Clipped: nothing left of column 4 or below row 4.
    tBlitCanvas clipped = BlitCanvas(11, 9, Deep(), Background());
    clipped->SetClipRect(4, 0, 10, 4);
    clipped->DrawMirroredMask(5, 4, mask, 3, 2, quadrants);
    EXPECT_EQ(clipped->GetPixel(3, 4), Background());
    EXPECT_EQ(clipped->GetPixel(7, 5), Background());
    EXPECT_EQ(clipped->GetPixel(7, 4), shown(28 + 1));
    EXPECT_EQ(clipped->GetPixel(7, 3), shown(16 + 3));
}

} // namespace
