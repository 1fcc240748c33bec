// Boxes and fills stay inside the bitmap for any coordinates, write the canvas's layout
// (8 bpp: a palette index a byte), set style 32's corner pixel pairs, and keep the drawing
// state when the state stack is full.
#include "box_fixture.h"
#include "graphics/boxes/box_styles.h"
#include "tests/support/golden.h"

#include <climits>
#include <cstring>
#include <vector>

namespace box_faults_test {

namespace {

class BoxFaults : public BoxTest {};

constexpr i32 kMin = INT_MIN;
constexpr i32 kMax = INT_MAX;

// Boxes with extreme or out-of-bitmap corners, on a 9 x 5 canvas.
struct tCorners {
    i32 x0, y0, x1, y1;
};
constexpr tCorners kExtremes[] = {
    {kMin, kMin, kMax, kMax}, {kMax, kMax, kMin, kMin}, {kMin, 2, kMax, 2},
    {3, kMin, 3, kMax},       {kMax - 1, 0, kMax, 4},   {kMin, 0, kMin + 1, 4},
    {-3, -3, 11, 7},          {-1, -1, 9, 5},           {7, 3, 12, 9},
    {-20, 1, -2, 3},          {0, kMax - 3, 8, kMax},   {kMin, kMin, kMin + 40, kMin + 30},
};

// Every style, at 4 and 8 bpp, through a pixel target of the canvas's size set in the
// middle of a guard band: nothing outside the rows' bytes changes, nor the spare nibble
// of an odd 4-bpp row.
TEST_F(BoxFaults, NoStyleWritesOutsideTheBitmapWhateverTheCorners) {
    constexpr i32 kWidth = 9, kHeight = 5;
    constexpr size_t kGuard = 64;
    for (bool bpp8 : {false, true}) {
        std::unique_ptr<tCanvas> canvas(MakeCanvas(kWidth, kHeight, bpp8));
        PrepareCanvas(*canvas);
        const u32 stride = canvas->Bitmap().stride;
        std::vector<u8> band(kGuard + stride * kHeight + kGuard, 0xA5);
        tPixelTarget target{band.data() + kGuard, kWidth, kHeight, stride, bpp8};
        for (const tCorners& c : kExtremes) {
            for (i32 style = -1; style <= kBoxStyleCount; ++style) {
                tBoxPainter painter(*canvas, target, c.x0, c.y0, c.x1, c.y1);
                PaintBoxStyle(painter, style);
            }
        }
        for (size_t i = 0; i < kGuard; ++i) {
            ASSERT_EQ(band[i], 0xA5) << "before the bitmap, byte " << i;
            ASSERT_EQ(band[band.size() - 1 - i], 0xA5) << "after the bitmap, byte " << i;
        }
        if (!bpp8) {
            for (i32 y = 0; y < kHeight; ++y)
                EXPECT_EQ(target.data[y * stride + stride - 1] & 0x0F, 0x05) << "spare, row " << y;
        }
    }
}

// The same corners through the canvas calls, on a canvas drawing into the screen's pixels:
// the bytes after its rows stay as they were, and the boxes covering the canvas paint it.
TEST_F(BoxFaults, ExtremeBoxesAndShapesOnTheCanvasStayInside) {
    u8* screen = GetLcdPixels();
    std::memset(screen, 0xA5, kLcdFrameBytes);
    std::unique_ptr<tCanvas> canvas(MakeCanvas(9, 5, false, kCanvasScreenPixels));
    PrepareCanvas(*canvas);
    const u32 used = canvas->Bitmap().stride * 5;
    for (const tCorners& c : kExtremes) {
        for (i32 style = 0; style <= kBoxStyleCount; ++style)
            canvas->DrawBox(c.x0, c.y0, c.x1, c.y1, style);
        canvas->DrawSplitBar(c.x0, c.y0, c.x1 / 2, c.x1);
        canvas->FillPatternSpan(c.x0, c.y0, c.x1);
        const i16 points[6] = {i16(c.x0), i16(c.y0), i16(c.x1), i16(c.y1), 0, i16(c.y1)};
        const i16 origin[2] = {i16(c.x1), i16(c.y0)};
        for (i32 style = 0; style <= 5; ++style)
            canvas->DrawRotatedTriangle(points, style, c.x0, c.x1, origin);
        const i32 strip[9] = {c.x0, c.y0, 3, c.x1, c.y1, 7, 0, 0, 12};
        canvas->FillTriangleStrip(strip, 3);
    }
    for (u32 i = used; i < kLcdFrameBytes; ++i)
        ASSERT_EQ(screen[i], 0xA5) << "byte " << i;
    for (i32 y = 0; y < 5; ++y)
        EXPECT_EQ(screen[y * 5 + 4] & 0x0F, 0x05) << "spare nibble of row " << y;

    canvas->DrawBox(kMin, kMin, kMax, kMax, 2);
    for (i32 y = 0; y < 5; ++y)
        for (i32 x = 0; x < 9; ++x)
            ASSERT_EQ(canvas->GetPixel(x, y), kBoxSlots[11]);
}

// Style 32 sets the corner pixel and the one right of it; the pixels beside the pair keep
// what the frame drew (the whole bytes of a 4-bpp row held four pixels at an odd x).
TEST_F(BoxFaults, PanelCornersSetPixelPairsInTheCanvasLayout) {
    for (bool bpp8 : {false, true}) {
        SCOPED_TRACE(bpp8 ? "8 bpp" : "4 bpp");
        std::unique_ptr<tCanvas> canvas(MakeCanvas(30, 20, bpp8));
        for (i32 y = 0; y < 20; ++y)
            for (i32 x = 0; x < 30; ++x)
                canvas->PutPixel(x, y, kCellBackground);
        canvas->DrawBox(3, 2, 24, 15, 32);
        const auto value = [&](u32 id) {
            u8 index = 0;
            GraphicsServer().GetSchemeColor(id, &index);
            return bpp8 ? index : Grey(id);
        };
        EXPECT_EQ(canvas->GetPixel(3, 2), value(179));
        EXPECT_EQ(canvas->GetPixel(4, 2), value(180));
        EXPECT_EQ(canvas->GetPixel(5, 2), value(117));
        EXPECT_EQ(canvas->GetPixel(2, 2), kCellBackground);
        EXPECT_EQ(canvas->GetPixel(3, 3), value(182));
        EXPECT_EQ(canvas->GetPixel(4, 3), value(181));
        EXPECT_EQ(canvas->GetPixel(5, 3), value(102));
        EXPECT_EQ(canvas->GetPixel(22, 2), value(117));
        EXPECT_EQ(canvas->GetPixel(23, 2), value(183));
        EXPECT_EQ(canvas->GetPixel(24, 2), value(184));
        EXPECT_EQ(canvas->GetPixel(25, 2), kCellBackground);
        EXPECT_EQ(canvas->GetPixel(23, 15), value(190));
        EXPECT_EQ(canvas->GetPixel(24, 15), value(189));
        EXPECT_EQ(canvas->GetPixel(25, 15), kCellBackground);
        EXPECT_EQ(canvas->GetPixel(2, 15), kCellBackground);
        EXPECT_EQ(canvas->GetPixel(3, 14), value(191));
        EXPECT_EQ(canvas->GetPixel(4, 14), value(192));
    }
}

// A slot holding a palette index fills whole bytes on an 8-bpp canvas; 4 bpp fills
// nibbles with whole bytes between. Fills at both parities and of width 1.
TEST_F(BoxFaults, FillsWriteEachDepthsLayout) {
    struct tFill {
        i32 x0, y0, x1, y1;
        u8 slot5Deep, slot5Flat;
    };
    constexpr tFill kFills[] = {
        {1, 1, 6, 3, 200, 12}, {8, 1, 8, 6, 188, 5}, {10, 2, 13, 2, 252, 9},
        {3, 5, 4, 7, 31, 15},  {11, 4, 14, 7, 17, 3}, {-4, 8, 20, 8, 255, 7},
    };
    for (bool bpp8 : {false, true}) {
        std::unique_ptr<tCanvas> canvas(MakeCanvas(15, 10, bpp8));
        for (const tFill& f : kFills) {
            canvas->SetColorSlot(5, bpp8 ? f.slot5Deep : f.slot5Flat);
            canvas->DrawBox(f.x0, f.y0, f.x1, f.y1, 0);
        }
        const auto at = [&](i32 x, i32 y) { return canvas->GetPixel(x, y); };
        if (bpp8) {
            const u8* bytes = canvas->PixelData();
            EXPECT_EQ(bytes[1 * 15 + 1], 200); // a byte a pixel: (1, 1)
            EXPECT_EQ(bytes[1 * 15 + 6], 200);
            EXPECT_EQ(bytes[1 * 15 + 7], 0);
            EXPECT_EQ(bytes[1 * 15 + 0], 0);
            EXPECT_EQ(at(8, 6), 188);
            EXPECT_EQ(at(13, 2), 252);
            EXPECT_EQ(at(14, 7), 17);
            EXPECT_EQ(at(0, 8), 255);
            EXPECT_EQ(at(14, 8), 255);
            EXPECT_EQ(at(0, 9), 0);
            EXPECT_EQ(at(2, 5), 0);
            EXPECT_EQ(at(3, 7), 31);
        } else {
            const u8* bytes = canvas->PixelData();
            EXPECT_EQ(bytes[1 * 8 + 0], 0x0C); // (0, 1) stays, (1, 1) is 12
            EXPECT_EQ(bytes[1 * 8 + 1], 0xCC);
            EXPECT_EQ(bytes[1 * 8 + 3], 0xC0); // (6, 1) is 12, (7, 1) stays
            EXPECT_EQ(bytes[1 * 8 + 4], 0x50); // (8, 1) alone
            EXPECT_EQ(at(8, 6), 5);
            EXPECT_EQ(at(9, 6), 0);
            EXPECT_EQ(at(14, 7), 3);
            EXPECT_EQ(bytes[8 * 8 + 7], 0x70); // (14, 8); the spare nibble stays
            EXPECT_EQ(at(4, 7), 15);
            EXPECT_EQ(at(5, 7), 0);
        }
        EXPECT_TRUE(MatchesGolden(*canvas, bpp8 ? "box_fills_8bpp" : "box_fills_4bpp"));
    }
}

// DrawBox keeps the state in a copy of its own: with the stack full (where a save does
// nothing) the colour-id styles still leave every slot as it was.
TEST_F(BoxFaults, DrawBoxLeavesTheStateWithTheStackFull) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(40, 30));
    PrepareCanvas(*canvas);
    for (int i = 0; i < kStateStackDepth; ++i)
        canvas->SaveState();
    ASSERT_EQ(canvas->StateDepth(), kStateStackDepth);
    const tClipRect clip{2, 3, 30, 20};
    canvas->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    for (i32 style : {28, 32, 33, 36, 13, 4, 37})
        canvas->DrawBox(0, 0, 39, 29, style);
    for (u32 s = 0; s < kColorSlotCount; ++s)
        EXPECT_EQ(canvas->Slot(s), kBoxSlots[s]) << "slot " << s;
    EXPECT_EQ(canvas->StateDepth(), kStateStackDepth);
    EXPECT_EQ(canvas->GetClipRect().right, 30);
    EXPECT_NE(canvas->CurrentImage(), nullptr);
}

// Fills and rows ignore the clip (the bitmap bounds them); the pixel steps honour it.
TEST_F(BoxFaults, FillsIgnoreTheClipAndPixelStepsHonourIt) {
    std::unique_ptr<tCanvas> canvas(MakeCanvas(20, 12));
    PrepareCanvas(*canvas);
    canvas->SetClipRect(5, 5, 8, 8);
    canvas->DrawBox(1, 1, 10, 3, 2);
    EXPECT_EQ(canvas->GetPixel(1, 1), kBoxSlots[11]);
    EXPECT_EQ(canvas->GetPixel(10, 3), kBoxSlots[11]);
    canvas->DrawBox(0, 0, 19, 11, 36); // the cut corners' pixels lie outside the clip
    EXPECT_EQ(canvas->GetPixel(4, 0), Grey(221));
    EXPECT_EQ(canvas->GetPixel(2, 1), kBoxSlots[11]);
    canvas->DrawBox(0, 0, 3, 3, 37); // the dot screen's pixels too
    EXPECT_EQ(canvas->GetPixel(0, 0), 0);
}

TEST_F(BoxFaults, DotScreenOnAFourByFourBoxIsOneBlock) {
    auto cell = Cell(6, 6, 37, 1, 1, 4, 4);
    for (i32 y = 0; y < 6; ++y)
        for (i32 x = 0; x < 6; ++x) {
            const bool block = x >= 1 && x <= 2 && y >= 1 && y <= 2;
            EXPECT_EQ(cell->GetPixel(x, y), block ? kBoxSlots[0] : kCellBackground)
                << "(" << x << ", " << y << ")";
        }
}

} // namespace

} // namespace box_faults_test
