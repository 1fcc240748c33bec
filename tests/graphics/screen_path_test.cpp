// The screen path: a sheet of the drawing cases on the shared screen canvas, flushed
// through the interface into the screen buffer, as the screen shows it; then inverted and
// back.
#include "drawing_sheet.h"
#include "graphics/images/image_loader.h"
#include "image_fixture.h"
#include "screen_fixture.h"
#include "tests/support/golden.h"

#include <cstring>
#include <memory>

namespace {

// The two helpers read a frame at different levels: LcdPixel gives the stored 4-bit index,
// ShownColour the colour the palette gives that index. The test needs both, because inversion
// changes the palette and leaves the indices alone.
class ScreenPath : public ImageGroupsTest {
protected:
    static u8 LcdPixel(const tLcdPicture& p, int x, int y) {
        // Two pixels share a byte with the even x in the high nibble: x = 12 and x = 13 both read
        // byte 6 of their row, 12 taking the upper four bits and 13 the lower four.
        const u8 b = p.pixels[y * kLcdBytesPerRow + x / 2];
        return x & 1 ? b & 0x0F : b >> 4;
    }
    // The colour the frame shows at (x, y).
    static u32 ShownColour(const tLcdPicture& p, int x, int y) { return p.palette[LcdPixel(p, x, y)]; }
};

// A pixel worked out from the drawing rules: (x, y) holds grey.
struct tSheetPixel {
    // Printed when a check fails, to tell which drawing case the pixel belongs to.
    const char* what;
    i32 x, y;
    // Must stay within 0..15: the inverted pass uses 15 - grey as an index into the grey levels.
    u8 grey;
};

// Runs one sheet through three states in order: flushed, inverted, toggled back. Each state is
// compared with what the earlier ones left in shown, fromLcd and inverted, so the blocks cannot be
// reordered.
TEST_F(ScreenPath, TheSheetFlushedIsTheFrameShownAndInvertsAndBack) {
    ASSERT_EQ(LoadBuiltInImages(), 0u);
    tInterfaceGraphics graphics;
    const u8 on = 1;
    tResourceHandle handle;
    tCanvas* screen = MakeScreenCanvas(handle);
    ASSERT_TRUE(screen);
    tCanvas& canvas = *screen;
    ASSERT_TRUE(canvas.HoldsSharedBuffer());
    DrawTestSheet(canvas);

    // Read after the drawing and just before the flush, so that only the flush can account for the
    // growth checked below.
    const u64 beforeFlush = LcdChangeCount();
    ASSERT_EQ(graphics.FlushCanvas(&handle), 0u);
    EXPECT_GT(LcdChangeCount(), beforeFlush);
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);
    // Each index shows its own grey level here; the inverted palette is later checked against this
    // same table read backwards.
    for (int g = 0; g < 16; ++g) EXPECT_EQ(shown->palette[g], kLcdGreyLevels[g]) << g;
    // Comparing raw bytes works because canvas and frame share one layout, including row length
    // and nibble order.
    EXPECT_EQ(std::memcmp(shown->pixels, canvas.PixelData(), kLcdFrameBytes), 0);

    // Expected positions are a cell's inner corner plus an offset, so they follow the cell if the
    // sheet's layout moves.
    const i32 l0 = SheetInnerLeft(0), l1 = SheetInnerLeft(1), l2 = SheetInnerLeft(2);
    const i32 l3 = SheetInnerLeft(3);
    const i32 t0 = SheetInnerTop(0), t1 = SheetInnerTop(1), t3 = SheetInnerTop(3);
    const i32 bx = SheetBoxLeft(4), by = SheetBoxTop(4); // the sunken box
    const u8 k = kSheetInk, face = kSheetFace, fill = kSheetFill;
    const tSheetPixel pixels[] = {
        {"ground", 13, 13, kSheetGround},
        {"cell frame", SheetCellLeft(0), SheetCellTop(0), kSheetFrame},
        {"style 0 line, first end", l0 + 4, t0 + 6, k},
        {"style 0 line, last end", l0 + 100, t0 + 18, k},
        {"style 1 shallow line, pixel below", l0 + 4, t0 + 19, k},
        {"style 2 shallow line, above and below", l0 + 4, t0 + 29, k},
        {"style 2 shallow line, below", l0 + 4, t0 + 31, k},
        {"style 6 rows above the upper end, clip left", l2, t0, fill},
        {"style 6 rows above the upper end, at its x", l2 + 12, t0 + 15, fill},
        {"style 6 rows above the upper end, right of it", l2 + 13, t0 + 15, face},
        {"style 6 rows below the lower end", l2 + 40, t0 + 103, fill},
        {"style 6 leaves the clip's bottom row", l2, t0 + 104, face},
        {"upward style 6 fills right", l2 + 104, t0, fill},
        {"dash 1100: first two steps are gaps of slot 17 = 1", l3 + 4, t0 + 6, face},
        {"dash 1100: third step on", l3 + 6, t0 + 6, k},
        {"dash 1100: fourth step on", l3 + 7, t0 + 6, k},
        {"dash 1100: fifth step a gap", l3 + 8, t0 + 6, face},
        {"dash 1100 with gap slot 10", l3 + 4, t0 + 12, kSheetDashGap},
        {"circle radius 0", l0 + 30, t1 + 52, k},
        {"circle style 0, top", l0 + 18, t1 + 5, k},
        {"circle style 0, right", l0 + 33, t1 + 20, k},
        {"circle style 0, inside", l0 + 18, t1 + 20, face},
        {"circle style 4, disc", l1 + 52, t1 + 20, fill},
        {"circle style 4, ring", l1 + 52, t1 + 5, k},
        {"circle style 6 fills outside", l2, t1, fill},
        {"circle style 6 leaves the inside", l2 + 80, t1 + 48, face},
        {"circle style 6 ring", l2 + 80, t1 + 12, k},
        {"circle style 6 fills the clip's bottom row below", l2 + 80, t1 + 104, fill},
        {"sunken box, slot 9 corner", bx, by, kSheetBoxSlots[9]},
        {"sunken box, slot 7 inner corner", bx + 1, by + 1, kSheetBoxSlots[7]},
        {"sunken box, slot 6 far corner", bx + kSheetBoxWidth - 1, by + kSheetBoxHeight - 1,
         kSheetBoxSlots[6]},
        {"sunken box, face", bx + 2, by + 2, kSheetBoxSlots[5]},
        {"style 1 draws nothing", SheetBoxLeft(1) + 5, SheetBoxTop(1) + 5, kSheetBoxFace},
        {"style 14 outline", SheetBoxLeft(14), SheetBoxTop(14), kSheetBoxSlots[0]},
        {"style 14 inside", SheetBoxLeft(14) + 3, SheetBoxTop(14) + 3, kSheetBoxFace},
        {"style 38 fills with slot 5", SheetBoxLeft(38) + 9, SheetBoxTop(38) + 9,
         kSheetBoxSlots[5]},
        // Check box art (2, 2) is BarShadow (dark grey 4), (2, 0) and (0, 2) transparent.
        {"check box pixel", l1 + 4 + 2, t3 + 6 + 2, 4},
        {"halo at (0, -2)", l1 + 4 + 2, t3 + 6, kSheetHalo},
        {"halo at (-2, 0)", l1 + 4, t3 + 6 + 2, kSheetHalo},
        {"no halo: the face", l1 + 4 + 2, t3 + 36, 8},
        {"transparent corner shows the stripe", l2 + 6, t3 + 6, 4},
        {"transparent corner shows the face", l2 + 9, t3 + 6, face},
        {"ticked box (3, 3) is Text", l2 + 9, t3 + 9, 0},
        {"raw index 16 is grey 0", l3 + 4, t3 + 6, 0},
        {"raw index 31 is grey 15", l3 + 4 + 47, t3 + 6, 15},
        {"raw 255 transparent", l3 + 53 + 35, t3 + 6 + 22, face},
        {"raw 254 is slot 0", l3 + 53 + 24, t3 + 6 + 3, k},
        {"wrapped: transparent corner", 470, 470, kSheetGround},
        {"wrapped: (2, 2) near the far corner", 472, 472, 4},
        {"wrapped: (10, 10) at the origin", 0, 0, 15},
        {"wrapped: (12, 10)", 2, 0, 0},
    };
    for (const tSheetPixel& p : pixels) {
        // The canvas is checked before the LCD copy: a failure in both points to the drawing, a
        // failure in the second alone to the path to the screen.
        EXPECT_EQ(canvas.GetPixel(p.x, p.y), p.grey) << p.what << " (" << p.x << ", " << p.y << ")";
        EXPECT_EQ(LcdPixel(*shown, p.x, p.y), p.grey) << p.what;
    }
    // The LCD frame shown is the canvas through the panel's greys.
    const tGoldenPicture fromCanvas = GoldenPictureOf(canvas);
    const tGoldenPicture fromLcd = GoldenPictureOfLcd();
    // Covers the whole frame as colours, where the table samples single pixels. fromLcd is kept
    // for the comparison after toggling back.
    EXPECT_TRUE(fromLcd.rgb == fromCanvas.rgb);
    EXPECT_TRUE(LcdMatchesGolden("test_sheet"));

    // Inverted: the same pixels, grey g in the colour of 15 - g.
    const u64 beforeInvert = LcdChangeCount();
    ASSERT_EQ(graphics.SetInvert(&on), 0u);
    u8 inverted = 0;
    EXPECT_EQ(graphics.GetInvert(&inverted), 0u);
    EXPECT_EQ(inverted, 1);
    // The count has to rise although no pixel byte changes, so a change of palette alone counts as
    // a change of the LCD.
    EXPECT_GT(LcdChangeCount(), beforeInvert);
    auto flipped = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*flipped);
    // There was no second flush: the frame still holds the bytes of the first one.
    EXPECT_EQ(std::memcmp(flipped->pixels, shown->pixels, kLcdFrameBytes), 0);
    // For example, the check box pixel of grey 4 keeps index 4 but now shows level 11.
    for (int g = 0; g < 16; ++g) EXPECT_EQ(flipped->palette[g], kLcdGreyLevels[15 - g]) << g;
    for (const tSheetPixel& p : pixels)
        EXPECT_EQ(ShownColour(*flipped, p.x, p.y), kLcdGreyLevels[15 - p.grey]) << p.what;
    const tGoldenPicture invertedPicture = GoldenPictureOfLcd();
    for (size_t i = 0; i < invertedPicture.rgb.size(); ++i) {
        // Three bytes make a pixel, rows of 480 pixels follow each other: i = 1442 is pixel 480,
        // so x = 0, y = 1, third byte.
        const u8 g = canvas.GetPixel(i32(i / 3 % 480), i32(i / 3 / 480));
        // The shift picks the colour byte, highest first: 16, 8, then 0 for i % 3 = 0, 1, 2.
        ASSERT_EQ(invertedPicture.rgb[i], u8(kLcdGreyLevels[15 - g] >> (8 * (2 - i % 3))))
            << "pixel " << i / 3;
    }
    EXPECT_TRUE(LcdMatchesGolden("test_sheet_inverted"));

    // Toggled back: the first picture again.
    const u64 beforeToggle = LcdChangeCount();
    // Takes no value and flips the current state, so it relies on the inversion set above.
    ASSERT_EQ(graphics.ToggleInvert(), 0u);
    // The variable still holds 1 from the earlier call, so reading 0 shows that the call wrote it.
    EXPECT_EQ(graphics.GetInvert(&inverted), 0u);
    EXPECT_EQ(inverted, 0);
    EXPECT_GT(LcdChangeCount(), beforeToggle);
    EXPECT_TRUE(GoldenPictureOfLcd().rgb == fromLcd.rgb);
    // The same reference picture as before the inversion, so nothing of the inverted state may
    // remain.
    EXPECT_TRUE(LcdMatchesGolden("test_sheet"));
}

} // namespace
