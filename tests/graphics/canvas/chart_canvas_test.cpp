// What the sonar's chart views need of the canvases: their kinds, wrapping row-stretched
// copies between them, row resampling with the slot-5 fill, the drawing-enabled flag and
// images registered at half size.
#include "graphics/images/image_groups.h"
#include "graphics/images/raw_image.h"
#include "graphics/interface/interface_graphics.h"
#include "tests/graphics/stream_fixture.h"

#include <gtest/gtest.h>

namespace {

class ChartCanvasTest : public StreamTest {
protected:
    static tCanvas* NewKind(tResourceHandle& handle, i32 kind, i32 w, i32 h) {
        const tCanvasSize size{i16(w), i16(h)};
        const u32 mask = 0;
        const u8 deep = 1;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &handle) != 0) return nullptr;
        return CanvasOfHandle(handle);
    }
    // Pixel (x, y) := y x 16 + x.
    static void Number(tCanvas& c) {
        for (i32 y = 0; y < c.Height(); ++y)
            for (i32 x = 0; x < c.Width(); ++x) c.PutPixel(x, y, u8(y * 16 + x));
    }
};

TEST_F(ChartCanvasTest, ChartKindsAreOwnBufferEightBitCanvases) {
    tResourceHandle handles[3];
    const i32 kinds[3] = {kCanvasChartPrimary, kCanvasChartDerived, kCanvasChartSecondChannel};
    tCanvas* canvases[3] = {};
    for (i32 i = 0; i < 3; ++i) {
        canvases[i] = NewKind(handles[i], kinds[i], 30, 20);
        ASSERT_NE(canvases[i], nullptr) << kinds[i];
        EXPECT_TRUE(canvases[i]->Is8bpp());
        EXPECT_EQ(canvases[i]->ChargedBytes(), 600u);
        EXPECT_FALSE(canvases[i]->HoldsSharedBuffer());
    }
    EXPECT_NE(canvases[0]->Bitmap().data.Get(), canvases[1]->Bitmap().data.Get());
    EXPECT_NE(canvases[1]->Bitmap().data.Get(), canvases[2]->Bitmap().data.Get());
}

TEST_F(ChartCanvasTest, SpanScaledCopyWrapsAroundBothCanvases) {
    tResourceHandle from, to;
    tCanvas* source = NewKind(from, kCanvasChartPrimary, 10, 8);
    tCanvas* target = NewKind(to, kCanvasChartDerived, 6, 4);
    ASSERT_TRUE(source && target);
    Number(*source);
    Prime(*target);
    tGraphicStream stream;
    stream.AttachCanvas(to);
    // 4 source rows a destination row, from column 8 and row 2 of the source to column
    // 4 and row 3 of the target: 5 columns by 3 rows, both wrapping.
    stream.DrawImageHandle(4, 3, 8, 2, from, 5, 3, 1, 4, 1);
    for (i32 k = 0; k < 3; ++k) {
        for (i32 i = 0; i < 5; ++i) {
            const i32 sx = (8 + i) % 10, sy = (2 + 4 * k) % 8;
            EXPECT_EQ(target->GetPixel((4 + i) % 6, (3 + k) % 4), u8(sy * 16 + sx)) << k << "," << i;
        }
    }
    // Column 3 of the target was not in the copy.
    EXPECT_EQ(target->GetPixel(3, 0), u8(4 + (3 * 7) % 6));

    // Stretching (1 source row over 2): rows repeat.
    Prime(*target);
    stream.DrawImageHandle(0, 0, 0, 5, from, 2, 4, 1, 1, 2);
    const u8 expected[4] = {5 * 16, 5 * 16, 6 * 16, 6 * 16};
    for (i32 y = 0; y < 4; ++y) EXPECT_EQ(target->GetPixel(0, y), expected[y]) << y;
}

TEST_F(ChartCanvasTest, DisabledCanvasesCopyNothing) {
    tResourceHandle from, to;
    tCanvas* source = NewKind(from, kCanvasChartPrimary, 10, 8);
    tCanvas* target = NewKind(to, kCanvasChartSecondChannel, 6, 4);
    Number(*source);
    Prime(*target);
    tGraphicStream stream;
    stream.AttachCanvas(to);
    stream.SetEnabled(0);
    EXPECT_EQ(target->Enabled(), 0);
    stream.DrawImageHandle(0, 0, 0, 0, from, 6, 4, 1, 2, 1);
    stream.ResampleRows(0, 0, 5, 3, 1, 1, 4, 2);
    EXPECT_EQ(target->GetPixel(0, 0), 4);
    stream.SetEnabled(1);
    source->SetEnabled(0);
    stream.DrawImageHandle(0, 0, 0, 0, from, 6, 4, 1, 2, 1);
    EXPECT_EQ(target->GetPixel(0, 0), 4);
    source->SetEnabled(1);
    stream.DrawImageHandle(0, 0, 0, 0, from, 6, 4, 1, 2, 1);
    EXPECT_EQ(target->GetPixel(1, 1), u8(2 * 16 + 1));
}

TEST_F(ChartCanvasTest, ResampleRowsGrowsFromTheBottomUpAndFillsFreedRowsWithSlotFive) {
    tResourceHandle h;
    tCanvas* c = NewKind(h, kCanvasChartPrimary, 3, 8);
    tGraphicStream stream;
    stream.AttachCanvas(h);
    // Growing 4 rows to 8 over rows 0..7: row k shows old row k / 2.
    Number(*c);
    stream.ResampleRows(0, 0, 2, 7, 1, 1, 4, 8);
    for (i32 y = 0; y < 8; ++y) EXPECT_EQ(c->GetPixel(1, y), u8((y / 2) * 16 + 1)) << y;
    // Shrinking 8 rows to 4: row k shows old row 2k, rows 4..7 take slot 5.
    Number(*c);
    stream.SetColor(5, 77);
    stream.ResampleRows(0, 0, 2, 7, 1, 1, 8, 4);
    for (i32 y = 0; y < 4; ++y) EXPECT_EQ(c->GetPixel(2, y), u8(2 * y * 16 + 2)) << y;
    for (i32 y = 4; y < 8; ++y) EXPECT_EQ(c->GetPixel(2, y), 77) << y;
}

TEST_F(ChartCanvasTest, HalfSizeImagesTakeTheFirstOpaquePixelOfEachBlock) {
    tRawImage image;
    // 3 x 3: blocks {0,1 / 3,4}, {2 / 5}, {6,7}, {8}; 1 is transparent.
    MakeRaw(image, 3, 3, {1, 9, 7, 1, 1, 1, 1, 1, 4});
    tRawImage half;
    ASSERT_TRUE(HalveRawImage(image, half));
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    const u8* p = half.data.Get();
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[1], 7);
    EXPECT_EQ(p[2], 1);
    EXPECT_EQ(p[3], 4);
    EXPECT_FALSE(HalveRawImage(tRawImage(), half));
    EXPECT_TRUE(half.IsEmpty());

    const i32 group = 1, index = 3;
    ASSERT_EQ(SetImageGroupSize(group, 6, 0), 0u);
    const u32 hotSpot = PackImageSize(3, 2);
    EXPECT_EQ(tInterfaceGraphics().SetImageHalfSize(&group, &index, &image, &hotSpot), 0u);
    i16 w = 0, h = 0;
    EXPECT_EQ(GetImageSize(group, index, &w, &h), 0u);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(tInterfaceGraphics().SetImageHalfSize(&group, &index, nullptr, &hotSpot), 1u);
}

} // namespace
