// The current image's 4-bit values land on a canvas the same way whichever family draws
// them: as the grey itself on 4 bpp, as its grey-ramp palette index 16 + g on 8 bpp (an
// 8-bpp canvas holds palette indices; the raw grey would name another palette entry).
#include "box_fixture.h"
#include "graphics/colors/palette_indices.h"

namespace {

using TileDepth = BoxTest;

// What a 4-bit value g should become on the canvas.
u8 OnCanvas(const tCanvas& canvas, u8 g) {
    return canvas.Is8bpp() ? PaletteOfGrey(g) : g;
}

TEST_F(TileDepth, EveryFamilyWritesTheTileInTheCanvasTerms) {
    for (const bool bpp8 : {false, true}) {
        SCOPED_TRACE(bpp8 ? "8 bpp" : "4 bpp");
        // Style 13 copies every tile value, 1 too, from the box's corner.
        {
            std::unique_ptr<tCanvas> c(MakeCanvas(8, 4, bpp8));
            PrepareCanvas(*c);
            c->DrawBox(1, 1, 6, 2, 13);
            for (i32 y = 0; y < 2; ++y)
                for (i32 x = 0; x < 6; ++x)
                    EXPECT_EQ(c->GetPixel(1 + x, 1 + y), OnCanvas(*c, kTile[y][x % 3]))
                        << "style 13 at (" << 1 + x << ", " << 1 + y << ")";
        }
        // The pattern span repeats the tile from (0, 0) and leaves its transparent pixels.
        {
            std::unique_ptr<tCanvas> c(MakeCanvas(8, 4, bpp8));
            PrepareCanvas(*c);
            c->FillPatternSpan(0, 1, 6); // columns 0..5 of row 1: tile row 1
            for (i32 x = 0; x < 6; ++x)
                EXPECT_EQ(c->GetPixel(x, 1), OnCanvas(*c, kTile[1][x % 3])) << "span at " << x;
            c->FillPatternSpan(0, 2, 3); // tile row 0: 15, (1 leaves the pixel), 8
            EXPECT_EQ(c->GetPixel(0, 2), OnCanvas(*c, 15));
            EXPECT_EQ(c->GetPixel(1, 2), 0);
            EXPECT_EQ(c->GetPixel(2, 2), OnCanvas(*c, 8));
        }
        // The plotted pattern (x AND 2 on this 3-wide tile) leaves 1 alone too.
        {
            std::unique_ptr<tCanvas> c(MakeCanvas(8, 4, bpp8));
            PrepareCanvas(*c);
            c->PlotPattern(0, 0);
            c->PlotPattern(0, 1);
            c->PlotPattern(6, 1); // 6 AND 2 = 2: the tile's 0
            c->PutPixel(1, 0, 9);
            c->PlotPattern(1, 0); // 1 AND 2 = 0: 15
            EXPECT_EQ(c->GetPixel(0, 0), OnCanvas(*c, 15));
            EXPECT_EQ(c->GetPixel(0, 1), OnCanvas(*c, 4));
            EXPECT_EQ(c->GetPixel(6, 1), OnCanvas(*c, 0));
            EXPECT_EQ(c->GetPixel(1, 0), OnCanvas(*c, 15));
        }
        // The blits agree: the tile drawn as a transparent bitmap.
        {
            std::unique_ptr<tCanvas> c(MakeCanvas(8, 4, bpp8));
            PrepareCanvas(*c);
            c->DrawBitmap(0, 0, *c->CurrentImage(), 7, true);
            EXPECT_EQ(c->GetPixel(0, 0), OnCanvas(*c, 15));
            EXPECT_EQ(c->GetPixel(1, 0), 0); // 1: transparent
            EXPECT_EQ(c->GetPixel(1, 1), OnCanvas(*c, 12));
        }
    }
}

} // namespace
