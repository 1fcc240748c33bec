/*
 * Checks how canvas pixels reach the screen and how points and patterns land in a bitmap.
 * FlushCanvas copies a canvas into the screen buffer, while AttachScreen makes the canvas draw in
 * that buffer itself; ReadLcdFrame then yields the frame shown and LcdPixel picks one grey out of
 * it. The pattern test fills an entry of the image group table by hand, selects group and then
 * image, and empties the entry afterwards, since the table outlives the canvas.
 */
#include "graphics/images/image_group.h"
#include "tests/graphics/graphics_fixture.h"
#include "kernel/heap.h"
#include "tests/support/golden.h"

#include <cstring>
#include <memory>

namespace {

class CanvasScreen : public GraphicsTest {
protected:
    u32 Create(i32 width, i32 height, i32 kind, bool bpp8, tResourceHandle& handle) {
        const tCanvasSize size{i16(width), i16(height)};
        const u32 mask = 0;
        const u8 deep = bpp8 ? 1 : 0;
        return tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &handle);
    }
    // Two pixels share a byte, the even x in the high nibble: x = 3 in row 2 is the low nibble of
    // byte 2 * kLcdBytesPerRow + 1.
    static u8 LcdPixel(const tLcdPicture& p, int x, int y) {
        const u8 b = p.pixels[y * kLcdBytesPerRow + x / 2];
        return x & 1 ? b & 0x0F : b >> 4;
    }
};

// A sheet of single pixels over the whole screen, through FlushCanvas and the real
// screen buffer, as the screen shows it.
TEST_F(CanvasScreen, AFlushedScreenCanvasIsTheFrameShown) {
    tResourceHandle handle;
    ASSERT_EQ(Create(480, 480, kCanvasSharedScreen, false, handle), 0u);
    tCanvas& canvas = *CanvasOfHandle(handle);
    // Band g covers 30 rows, 16 x 30 = 480 in all, with a point in every seventh column. Odd bands
    // start at 5, so neighbouring bands differ in position as well as in grey.
    for (int g = 0; g < 16; ++g) {
        canvas.SetColorSlot(0, u8(g));
        for (int y = g * 30; y < g * 30 + 30; ++y)
            for (int x = (g % 2) * 5; x < 480; x += 7)
                canvas.SetPixel(x, y);
    }
    // Band 0 is drawn in grey 0 and looks like an empty canvas, and (479, 479) is off the grid, as
    // 479 - 5 = 474 is no multiple of 7. Grey 15 in both corners makes the first and last pixel of
    // the frame visible.
    canvas.SetColorSlot(0, 15);
    canvas.SetPixel(0, 0);
    canvas.SetPixel(479, 479);
    const u64 before = LcdChangeCount();
    EXPECT_EQ(tInterfaceGraphics().FlushCanvas(&handle), 0u);
    EXPECT_GT(LcdChangeCount(), before);

    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);
    EXPECT_EQ(LcdPixel(*shown, 0, 0), 15);
    EXPECT_EQ(LcdPixel(*shown, 479, 479), 15);
    EXPECT_EQ(LcdPixel(*shown, 5, 30), 1); // grey g at x = 5 (odd g) + 7k in rows 30g..30g+29
    EXPECT_EQ(LcdPixel(*shown, 12, 59), 1);
    EXPECT_EQ(LcdPixel(*shown, 6, 30), 0);
    EXPECT_EQ(LcdPixel(*shown, 12, 450), 15);
    EXPECT_EQ(LcdPixel(*shown, 7, 60), 2); // even g starts at x = 0
    // The bytes can be compared whole because a 480-wide canvas at 4 bpp has the screen's 240-byte
    // rows and its nibble order.
    EXPECT_EQ(std::memcmp(shown->pixels, canvas.PixelData(), kLcdFrameBytes), 0);
    EXPECT_TRUE(LcdMatchesGolden("screen_sheet"));
}

// Only a 4-bpp canvas of the screen's size has the screen's layout; the others were
// copied 115,200 bytes from, past their end or garbled.
TEST_F(CanvasScreen, OnlyA4BppCanvasOfTheScreensSizeIsShown) {
    // One has the wrong depth, one half the size, one a row too few and one a column too many.
    // Kind 0 accepts them all, so the refusal comes from showing them, not from creating them.
    const struct {
        i32 width, height;
        bool bpp8;
    } refused[] = {{480, 480, true}, {240, 240, false}, {480, 479, false}, {481, 480, false}};
    tInterfaceGraphics graphics;
    for (const auto& c : refused) {
        SCOPED_TRACE(testing::Message()
                     << c.width << " x " << c.height << (c.bpp8 ? " at 8 bpp" : ""));
        tResourceHandle handle;
        ASSERT_EQ(Create(c.width, c.height, 0, c.bpp8, handle), 0u);
        tCanvas& canvas = *CanvasOfHandle(handle);
        // A refused AttachScreen must leave the canvas on its own pixels; this pointer would
        // differ if they had been let go first.
        u8* own = canvas.PixelData();
        const u64 before = LcdChangeCount();
        const size_t traced = TraceLines().size();
        EXPECT_EQ(graphics.FlushCanvas(&handle), 1u);
        EXPECT_EQ(graphics.AttachScreen(&handle), 1u);
        EXPECT_EQ(LcdChangeCount(), before);
        EXPECT_EQ(canvas.PixelData(), own);
        // Each of the two refused calls traces one line, counted from the mark because lines from
        // earlier cases may still be there.
        ASSERT_EQ(TraceLines().size(), traced + 2);
        EXPECT_NE(TraceLines()[traced].find("cannot be shown"), std::string::npos)
            << TraceLines()[traced];
    }
}

TEST_F(CanvasScreen, AttachingTheScreenDrawsStraightIntoItAndFreesOnlyTheOwnBuffer) {
    delete MakeCanvas(1, 1); // the shared buffer exists before the heap is measured
    const u32 heap = HeapBytesInUse();
    {
        tResourceHandle handle;
        ASSERT_EQ(Create(480, 480, 0, false, handle), 0u);
        tCanvas& canvas = *CanvasOfHandle(handle);
        EXPECT_EQ(tInterfaceGraphics().AttachScreen(&handle), 0u);
        EXPECT_EQ(canvas.PixelData(), GetLcdPixels());
        EXPECT_EQ(canvas.PixelBase(), 0u);
        // The 1,000 bytes allow for what the canvas still holds besides its pixels.
        EXPECT_LT(HeapBytesInUse(), heap + 1000); // its 115,200 bytes went back
        canvas.SetColorSlot(0, 12);
        canvas.SetPixel(3, 2);
        // x = 2 shares this byte and is still 0, hence 0x0C.
        EXPECT_EQ(GetLcdPixels()[2 * kLcdBytesPerRow + 1], 0x0C);
        // The canvas's pixels are now the screen buffer itself, and flushing it must still
        // succeed.
        EXPECT_EQ(tInterfaceGraphics().FlushCanvas(&handle), 0u);
    }
    // Read after the canvas is gone: the screen buffer was not the canvas's to free, so the point
    // is still shown.
    auto shown = std::make_unique<tLcdPicture>();
    ReadLcdFrame(*shown);
    EXPECT_EQ(LcdPixel(*shown, 3, 2), 12);
    EXPECT_EQ(HeapBytesInUse(), heap);
    EXPECT_TRUE(TraceLines().empty()); // nothing freed that the heap does not own
    EXPECT_EQ(GraphicsServer().CanvasBytes(), 0u);
}

// A tile of 4 x 2: value 1 is transparent.
struct tTile {
    static constexpr u8 kPixels[2][4] = {{5, 1, 7, 15}, {1, 3, 1, 9}};
};

TEST_F(CanvasScreen, PixelsAndPatternPlotsGolden) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(16, 8));
    auto* tile = new tByteMatrix;
    ASSERT_NE(tile, nullptr);
    // The layout comes first because ByteCount follows from it. Assign then hands the pixels to
    // the matrix, and later the matrix to the group's image, so the test deletes neither.
    tile->SetLayout(4, 2, false);
    tile->data.Assign(static_cast<u8*>(MemAlloc(tile->ByteCount())));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            tile->Put(x, y, tTile::kPixels[y][x]);
    tImageGroup& group = *ImageGroupAt(3);
    ASSERT_TRUE(group.images.Allocate(1));
    // The count is kept apart from the array, so both are set here and both are cleared at the
    // end.
    group.imageCount = 1;
    group.images.At(0)->rendered.Assign(tile);

    // Row 7 lies below the patterned rows 2 to 5 and must keep its grey 2.
    canvas->SetColorSlot(0, 2);
    for (int x = 0; x < 16; ++x)
        canvas->SetPixel(x, 7);
    canvas->SetColorSlot(0, 12);
    canvas->SetPixel(0, 0);
    canvas->SetPixel(15, 0);
    // The group has to come before the image, because the image index is looked up in the current
    // group.
    ASSERT_TRUE(canvas->SelectImageGroup(3));
    ASSERT_TRUE(canvas->SelectImage(0));
    for (int y = 2; y <= 5; ++y)
        for (int x = 4; x <= 11; ++x)
            canvas->PlotPattern(x, y);
    canvas->SetClipRect(0, 0, 3, 3); // patterns ignore the clip; the bitmap bounds them
    // (12, 6) maps to the tile's (0, 0), grey 5. The four calls after it lie outside the 16 x 8
    // bitmap and draw nothing.
    canvas->PlotPattern(12, 6);
    canvas->PlotPattern(-1, 0);
    canvas->PlotPattern(16, 2);
    canvas->PlotPattern(3, 8);
    // The smallest i32 is written as a subtraction because 2147483648 does not fit an int. An
    // offset worked out from such coordinates would overflow, so the bounds have to be tested
    // first.
    canvas->PlotPattern(-2147483647 - 1, 2147483647);

    EXPECT_EQ(canvas->GetPixel(0, 0), 12);
    EXPECT_EQ(canvas->GetPixel(15, 0), 12);
    // The tile's pixel at (x AND 3, y AND 1):
    EXPECT_EQ(canvas->GetPixel(4, 2), 5);   // (0, 0)
    EXPECT_EQ(canvas->GetPixel(6, 2), 7);   // (2, 0)
    EXPECT_EQ(canvas->GetPixel(11, 4), 15); // (3, 0)
    EXPECT_EQ(canvas->GetPixel(9, 5), 3);   // (1, 1)
    EXPECT_EQ(canvas->GetPixel(7, 3), 9);   // (3, 1)
    EXPECT_EQ(canvas->GetPixel(9, 4), 0);   // (1, 0) is transparent
    EXPECT_EQ(canvas->GetPixel(10, 5), 0);  // (2, 1) is transparent
    EXPECT_EQ(canvas->GetPixel(12, 6), 5);  // outside the clip, inside the bitmap
    EXPECT_EQ(canvas->GetPixel(7, 7), 2);
    EXPECT_TRUE(MatchesGolden(*canvas, "pixels_and_pattern"));

    // The group gives up its image so that group 3 is empty again for whichever test uses it next.
    group.images.Reset();
    group.imageCount = 0;
}

TEST_F(CanvasScreen, An8BppCanvasGoldenIsItsBytesAsGrey) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(8, 4, true));
    const u8 values[] = {0, 16, 31, 128, 188, 252, 254, 255};
    for (int x = 0; x < 8; ++x) {
        canvas->SetColorSlot(0, values[x]);
        // Even columns step by 1 and fill all four rows; odd ones step by 2 and fill rows 0 and 2.
        // So column 5 is 252 in row 2 and blank in row 3.
        for (int y = 0; y < 4; y += 1 + (x & 1))
            canvas->SetPixel(x, y);
    }
    EXPECT_EQ(canvas->GetPixel(4, 3), 188);
    EXPECT_EQ(canvas->GetPixel(5, 3), 0);
    EXPECT_EQ(canvas->GetPixel(5, 2), 252);
    EXPECT_TRUE(MatchesGolden(*canvas, "bytes_8bpp"));
}

} // namespace
