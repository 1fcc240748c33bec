/*
 * Exercises the state a canvas carries between drawing calls: row layout, clip, colour slots,
 * font, dash pattern, current image and the stack behind SaveState and RestoreState. Setters
 * adjust or check their input before storing it: a clip is ordered and clamped, a colour is turned
 * into the canvas's own terms, and a slot or group out of range changes nothing. SetPixel and
 * PlotPattern then draw with what is stored. Images take two steps, group and then index;
 * CanvasImages fills one group of the shared table for this and empties it after each test.
 */
#include "graphics/canvas/font_table.h"
#include "graphics/images/image_group.h"
#include "tests/graphics/graphics_fixture.h"

#include <memory>

namespace canvas_state_test {

namespace {

struct tCanvasDeleter {
    void operator()(tCanvas* c) const { delete c; }
};
using tCanvasPtr = std::unique_ptr<tCanvas, tCanvasDeleter>;

using CanvasState = GraphicsTest;

TEST_F(CanvasState, RowLayoutFollowsWidthAndDepth) {
    struct {
        i32 width;
        bool bpp8;
        // Stride counts bytes, and pixelsPerRow counts the pixels those bytes can hold: width 5 at
        // 4 bpp rounds up to 3 bytes, which hold 6.
        u32 stride;
        u32 pixelsPerRow;
    } const cases[] = {
        {5, false, 3, 6}, // an odd 4-bpp width ends each row in a spare nibble
        {1, false, 1, 2}, {480, false, 240, 480}, {5, true, 5, 5}, {480, true, 480, 480},
    };
    for (const auto& c : cases) {
        tCanvasPtr canvas(MakeCanvas(c.width, 3, c.bpp8));
        SCOPED_TRACE(testing::Message() << c.width << (c.bpp8 ? " at 8 bpp" : " at 4 bpp"));
        EXPECT_EQ(canvas->Bitmap().stride, c.stride);
        EXPECT_EQ(canvas->Bitmap().pixelsPerRow, c.pixelsPerRow);
        EXPECT_EQ(canvas->PixelBase(), 0u); // an offset from the data, never an address
        EXPECT_FALSE(canvas->IsUnusable());
    }
}

TEST_F(CanvasState, ClipRectangleIsPutInOrderAndClampedToTheBitmap) {
    struct {
        i32 left, top, right, bottom;
        // Right and bottom are inclusive, so a 480-wide bitmap ends at 479. Each axis is ordered
        // by itself: in the first case 10 and 5 change places, and so do 20 and 3.
        tClipRect expected;
    } const cases[] = {
        {10, 20, 5, 3, {5, 3, 10, 20}},
        {-5, -5, 600, 600, {0, 0, 479, 479}},
        {0, 0, 479, 479, {0, 0, 479, 479}},
        {100000, -100000, -100000, 100000, {0, 0, 479, 479}}, // beyond i16 before clamping
    };
    tCanvasPtr canvas(MakeCanvas(480, 480));
    // A new canvas clips to its whole bitmap.
    const tClipRect initial = canvas->GetClipRect();
    EXPECT_EQ(initial.right, 479);
    EXPECT_EQ(initial.bottom, 479);
    for (const auto& c : cases) {
        canvas->SetClipRect(c.left, c.top, c.right, c.bottom);
        const tClipRect r = canvas->GetClipRect();
        SCOPED_TRACE(testing::Message()
                     << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.right, c.expected.right);
        EXPECT_EQ(r.bottom, c.expected.bottom);
    }
}

TEST_F(CanvasState, PlottingPaintsOnTheInclusiveClipEdgesOnly) {
    tCanvasPtr canvas(MakeCanvas(16, 16));
    canvas->SetClipRect(2, 3, 10, 12);
    canvas->SetColorSlot(0, 9);
    const struct {
        i32 x, y;
        bool painted;
    } cases[] = {{2, 3, true},    {10, 12, true},  {10, 3, true}, {2, 12, true},
                 {11, 12, false}, {10, 13, false}, {1, 3, false}, {2, 2, false}};
    for (const auto& c : cases)
        canvas->SetPixel(c.x, c.y);
    // GetPixel is not bound by the clip, so a point wrongly painted outside it would be seen here.
    for (const auto& c : cases)
        EXPECT_EQ(canvas->GetPixel(c.x, c.y), c.painted ? 9 : 0) << c.x << ", " << c.y;
}

TEST_F(CanvasState, ElevenSavesAndRestoresComeBackToTheFirstSave) {
    tCanvasPtr canvas(MakeCanvas(32, 32));
    canvas->SetColorSlot(0, 1);
    canvas->SetClipRect(1, 1, 20, 20);
    // Save number i, counted from 0, stores slot value 1 + i, and only then is 2 + i set. The
    // tenth save therefore holds 10; the eleventh finds the stack full, so the 11 it should have
    // kept is lost and a restore goes straight from 12 to 10.
    for (int i = 0; i < 11; ++i) {
        canvas->SaveState();
        canvas->SetColorSlot(0, u8(2 + i));
        canvas->SetClipRect(i, i, 30, 30);
    }
    EXPECT_EQ(canvas->StateDepth(), 10); // the eleventh save did nothing
    canvas->RestoreState();
    EXPECT_EQ(canvas->Slot(0), 10); // as the tenth save found it
    // Nine states are left after the first restore, so the last of these ten finds the stack empty
    // and must change nothing.
    for (int i = 0; i < 10; ++i)
        canvas->RestoreState();
    EXPECT_EQ(canvas->StateDepth(), 0);
    EXPECT_EQ(canvas->Slot(0), 1);
    EXPECT_EQ(canvas->GetClipRect().left, 1);
    EXPECT_EQ(canvas->GetClipRect().right, 20);
}

TEST_F(CanvasState, AFontIdWithoutAFontIsTracedAndKeepsTheFont) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    // The id is stored although no font belongs to it, and the font pointer keeps what it had,
    // here null. Code that needs a usable font has to look at CurrentFont, not FontId.
    canvas->SelectFont(8);
    EXPECT_EQ(canvas->FontId(), 8);
    EXPECT_EQ(canvas->CurrentFont(), nullptr);
    ASSERT_EQ(TraceLines().size(), 1u);
    EXPECT_EQ(TraceLines()[0], "8");
    canvas->SelectFont(30); // outside the table: only the id is stored
    canvas->SelectFont(-1);
    EXPECT_EQ(canvas->FontId(), -1);
    EXPECT_EQ(TraceLines().size(), 1u);
}

TEST_F(CanvasState, AFontIdWithAFontSelectsItAndAnEmptyIdKeepsIt) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    canvas->SelectFont(15);
    ASSERT_NE(canvas->CurrentFont(), nullptr);
    EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(15));
    // From here the id and the font no longer match: the id says 8, the font is still that of 15.
    canvas->SelectFont(8);
    EXPECT_EQ(canvas->FontId(), 8);
    EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(15));
    canvas->SelectFont(27);
    EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(15));
    canvas->SelectFont(5);
    EXPECT_EQ(canvas->CurrentFont(), FontTableEntry(5));
    // One line in all: id 8 is traced as in the test above, while 27 keeps the font without a
    // trace.
    EXPECT_EQ(TraceLines().size(), 1u);
}

// 8-bpp canvases hold palette indices: a point is one byte, a slot keeps the index.
TEST_F(CanvasState, PointsAndSlotsFollowTheCanvasDepth) {
    tCanvasPtr deep(MakeCanvas(6, 3, true));
    EXPECT_TRUE(deep->SetColor(0, 190)); // a sonar index: grey 0 in the palette
    EXPECT_EQ(deep->Slot(0), 190);
    deep->SetPixel(3, 1);
    // Rows are 6 bytes long, so (3, 1) is byte 9. Both neighbours stay 0, so the write touched a
    // single byte.
    const u8* p = deep->PixelData();
    EXPECT_EQ(p[1 * 6 + 3], 190);
    EXPECT_EQ(p[1 * 6 + 2], 0);
    EXPECT_EQ(p[1 * 6 + 4], 0);
    EXPECT_TRUE(deep->SetSchemeColor(1, 3)); // colour id 3 is palette index 7 in scheme 0
    EXPECT_EQ(deep->Slot(1), 7);

    tCanvasPtr flat(MakeCanvas(6, 3));
    // The index becomes a grey when the slot is set, not when a pixel is drawn: 20 - 16 = 4 is
    // what the slot holds.
    EXPECT_TRUE(flat->SetColor(0, 20)); // grey ramp: index 16 + g is grey g
    EXPECT_EQ(flat->Slot(0), 4);
    EXPECT_TRUE(flat->SetSchemeColor(1, 3)); // palette index 7 is grey 11
    EXPECT_EQ(flat->Slot(1), 11);
    EXPECT_TRUE(flat->SetSchemeColor(2, 500)); // an id past the table is palette index 0
    EXPECT_EQ(flat->Slot(2), 0);
    flat->SetPixel(3, 1);
    // Row 1 starts at byte 3 and x = 3 adds 3 / 2 = 1, so the point is in byte 4.
    EXPECT_EQ(flat->PixelData()[1 * 3 + 1], 0x04); // odd x: the low nibble
    // x = 2 is the high nibble of the same byte; writing it must keep the 4 already in the low
    // one.
    flat->SetPixel(2, 1);
    EXPECT_EQ(flat->PixelData()[1 * 3 + 1], 0x44);
}

TEST_F(CanvasState, ValuesOutsideTheirTablesChangeNothing) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    // None of the refused calls below carries a 6, so a stray write to a slot would show.
    for (u32 s = 0; s < kColorSlotCount; ++s)
        canvas->SetColorSlot(i32(s), 6);
    EXPECT_FALSE(canvas->SetColorSlot(18, 1));
    EXPECT_FALSE(canvas->SetColorSlot(-1, 1));
    EXPECT_FALSE(canvas->SetColor(-1, 15));
    // Cut down to a byte, 256 would become 0, a valid colour, so the range has to be tested on the
    // wider value.
    EXPECT_FALSE(canvas->SetColor(0, 256));
    EXPECT_FALSE(canvas->SetColor(0, -1));
    EXPECT_FALSE(canvas->SetSchemeColor(0, -1));
    EXPECT_FALSE(canvas->SetSchemeColor(18, 1));
    for (u32 s = 0; s < kColorSlotCount; ++s)
        EXPECT_EQ(canvas->Slot(s), 6) << s;

    // Group ids run from 0 to 99, and the two refusals after this leave group 99 current.
    EXPECT_TRUE(canvas->SelectImageGroup(99));
    EXPECT_FALSE(canvas->SelectImageGroup(100));
    EXPECT_FALSE(canvas->SelectImageGroup(-1));
    EXPECT_EQ(canvas->CurrentImageGroup(), ImageGroupAt(99));
}

TEST_F(CanvasState, DashPatternLengthsAtTheirLimits) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    struct {
        u32 bits, length;
        // Up to length 32 the pattern is kept as bits and rotationMask marks its top bit, 1 <<
        // (length - 1): length 4 gives 0x8. Longer patterns have no mask and become one run of
        // ones followed by a gap. The run reaches up to the highest set bit and the countdown is
        // the rest of the length: 0x7 with length 40 gives a run of 3 and 37 left, and 0x80000000
        // with length 33 gives 32 and 1.
        u32 pattern, rotationMask;
        i32 countdown;
        u32 onRun;
    } const cases[] = {
        {0b1100, 4, 0b1100, 0x8, 0, 0},
        {0xF0F0F0F0, 32, 0xF0F0F0F0, 0x80000000, 0, 0},
        {0xF0F0F0F0, 0, 0xF0F0F0F0, 0x80000000, 0, 0}, // length 0 counts as 32
        {0x7, 40, 0x7, 0, 37, 3},
        {0xFFFFFFFF, 40, 0xFFFFFFFF, 0, 8, 32}, // a full on-run is all ones
        {0x80000000, 33, 0xFFFFFFFF, 0, 1, 32},
        {0, 40, 0, 0, 40, 0},
    };
    for (const auto& c : cases) {
        canvas->SetDashPattern(c.bits, c.length);
        const tDashPattern& d = canvas->DashPattern();
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.bits << std::dec << " length " << c.length);
        EXPECT_EQ(d.bits, c.pattern);
        EXPECT_EQ(d.rotationMask, c.rotationMask);
        EXPECT_EQ(d.countdown, c.countdown);
        // The run matters only for long patterns; for the short ones the table's 0 is a filler and
        // is not compared.
        if (c.length > 32) {
            EXPECT_EQ(d.onRun, c.onRun);
        }
    }
}

// A group of 1 x 1 images whose single pixel is its index.
class CanvasImages : public GraphicsTest {
protected:
    static constexpr u32 kGroup = 7;
    // The base SetUp runs first, then the table entry is filled. Assign hands each matrix to its
    // image, so only the group has to be reset later.
    void SetUp() override {
        GraphicsTest::SetUp();
        tImageGroup& g = *ImageGroupAt(kGroup);
        ASSERT_TRUE(g.images.Allocate(5));
        g.imageCount = 5;
        for (u32 i = 0; i < 5; ++i) {
            auto* m = new tByteMatrix;
            ASSERT_NE(m, nullptr);
            m->SetLayout(1, 1, false);
            m->data.Assign(static_cast<u8*>(MemAlloc(1)));
            // A 1 x 1 image at 4 bpp keeps its only pixel in the high nibble, hence the shift:
            // image 3 is the byte 0x30 and reads back as 3.
            m->data.Get()[0] = u8(i << 4);
            g.images.At(i)->rendered.Assign(m);
        }
    }
    // The group table is shared by the tests, so the entry is emptied before the base class tears
    // down. The canvases are locals of the test bodies and are gone by now.
    void TearDown() override {
        tImageGroup& g = *ImageGroupAt(kGroup);
        g.images.Reset();
        g.imageCount = 0;
        GraphicsTest::TearDown();
    }
    // -1 cannot be a pixel value, so it tells a missing image from image 0.
    static i32 Selected(const tCanvas& c) {
        return c.CurrentImage() ? c.CurrentImage()->Get(0, 0) : -1;
    }
};

TEST_F(CanvasImages, SelectingPastTheEndTakesTheFirstImage) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    EXPECT_FALSE(canvas->SelectImage(2)); // no group yet
    EXPECT_EQ(Selected(*canvas), -1);
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup));
    EXPECT_TRUE(canvas->SelectImage(3));
    EXPECT_EQ(Selected(*canvas), 3);
    // An index above the count of 5 falls back to image 0 and reports success.
    EXPECT_TRUE(canvas->SelectImage(9));
    EXPECT_EQ(Selected(*canvas), 0);
    // Image 3 is chosen again so that the refusals below can be told from a fall back to image 0.
    canvas->SelectImage(3);
    // An index equal to the count is refused and keeps the image, unlike the 9 above.
    EXPECT_FALSE(canvas->SelectImage(5));
    EXPECT_EQ(Selected(*canvas), 3);
    EXPECT_FALSE(canvas->SelectImage(-1));
    EXPECT_EQ(Selected(*canvas), 3);
}

TEST_F(CanvasImages, AnEmptyGroupSelectsNothing) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup + 1)); // empty
    // Index 1 is above the count of 0, but there is no first image to fall back to, so the call
    // fails.
    EXPECT_FALSE(canvas->SelectImage(1));
    EXPECT_FALSE(canvas->SelectImage(0));
    EXPECT_EQ(canvas->CurrentImage(), nullptr);
    canvas->SetColorSlot(0, 3);
    canvas->PlotPattern(2, 2); // no current image: nothing
    EXPECT_EQ(canvas->GetPixel(2, 2), 0);
}

TEST_F(CanvasImages, TheCurrentImageOutlivesItsReplacementInTheGroup) {
    tCanvasPtr canvas(MakeCanvas(8, 8));
    canvas->SelectImageGroup(kGroup);
    canvas->SelectImage(4);
    canvas->SaveState();
    // This drops the group's hold on the bitmap only; the canvas and its saved state each still
    // keep it.
    ImageGroupAt(kGroup)->images.At(4)->rendered.Reset(); // a re-render swaps the bitmap
    EXPECT_EQ(Selected(*canvas), 4);
    // With image 0 current, the saved state is the last holder of image 4, and RestoreState must
    // bring back that bitmap rather than look the index up again in the group, where it is gone.
    canvas->SelectImage(0);
    canvas->RestoreState();
    EXPECT_EQ(Selected(*canvas), 4);
}

} // namespace

} // namespace canvas_state_test
