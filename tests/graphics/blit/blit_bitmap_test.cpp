// Bitmaps and images onto canvases of both depths: clipped, transparent, with halo, at
// wrapped positions, scaled, shrunk and by handle. Each case checks pixels worked out by
// hand and compares the canvas with its golden picture.
#include "blit_support.h"
#include "graphics/images/image_group.h"
#include "tests/support/golden.h"

#include <climits>

namespace {

class BlitBitmap : public GraphicsTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr u32 kGroup = 9;
    void TearDown() override {
        tImageGroup& g = *ImageGroupAt(kGroup);
        g.images.Reset();
        g.imageCount = 0;
        g.aliases.Reset();
        g.aliasCount = 0;
        GraphicsTest::TearDown();
    }
    bool Deep() const { return GetParam(); }
    std::string Golden(const char* name) const { return std::string("blit_") + name + "_" + DepthName(Deep()); }
    // Slots 0, 5 and 16 as the canvas holds them.
    void SetSlots(tCanvas& c) const {
        c.SetColorSlot(kSlotDraw, Deep() ? 200 : 15);
        c.SetColorSlot(kSlotFill, Deep() ? 190 : 9);
        c.SetColorSlot(kSlotHalo, Deep() ? 240 : 12);
    }
    u8 Draw() const { return Deep() ? 200 : 15; }
    u8 Fill() const { return Deep() ? 190 : 9; }
    u8 Halo() const { return Deep() ? 240 : 12; }
    u8 Background() const { return Deep() ? 100 : 4; }

    // Stores images into the group: index -> bitmap, with hot spots.
    static void StoreImages(const std::vector<tByteMatrixRef>& images, i32 aliases = 0) {
        tImageGroup& g = *ImageGroupAt(kGroup);
        ASSERT_TRUE(g.images.Allocate(u32(images.size())));
        g.imageCount = i16(images.size());
        for (size_t i = 0; i < images.size(); ++i) {
            g.images.At(u32(i))->rendered = images[i];
            g.images.At(u32(i))->colorByte = 2;
        }
        if (aliases) {
            ASSERT_TRUE(g.aliases.Allocate(u32(aliases)));
            g.aliasCount = i16(aliases);
            for (i32 k = 0; k < aliases; ++k) *g.aliases.At(u32(k)) = 20000;
        }
    }
};

INSTANTIATE_TEST_SUITE_P(Depths, BlitBitmap, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Bpp8" : "Bpp4"; });

// A 10 x 10 bitmap at (-5, -5) puts its lower-right 5 x 5 pixels at (0, 0). A 4-bit
// source is read as nibbles, never a byte a pixel past its rows.
TEST_P(BlitBitmap, APlainBitmapCutByTheClipSkipsTheCutPartInTheSource) {
    tBlitCanvas canvas = BlitCanvas(16, 12, Deep(), Background());
    tByteMatrixRef bitmap = BitmapOf(10, 10, false, [](i32 x, i32 y) { return (x + y) % 16; });
    canvas->DrawBitmap(-5, -5, *bitmap, 0, false);
    EXPECT_EQ(canvas->GetPixel(0, 0), Shown(Deep(), 10)); // source (5, 5)
    EXPECT_EQ(canvas->GetPixel(4, 0), Shown(Deep(), 14)); // source (9, 5)
    EXPECT_EQ(canvas->GetPixel(1, 4), Shown(Deep(), 15)); // source (6, 9)
    EXPECT_EQ(canvas->GetPixel(5, 0), Background());
    EXPECT_EQ(canvas->GetPixel(0, 5), Background());

    // A plain bitmap on the clip's inner corner, with an odd width.
    canvas->SetClipRect(6, 6, 13, 9);
    tByteMatrixRef odd = Bitmap4({"01234", "56789", "ABCDE", "F0123", "45678"});
    canvas->DrawBitmap(10, 7, *odd, 0, false);
    EXPECT_EQ(canvas->GetPixel(10, 7), Shown(Deep(), 0));
    EXPECT_EQ(canvas->GetPixel(13, 7), Shown(Deep(), 3));
    EXPECT_EQ(canvas->GetPixel(14, 7), Background()); // beyond the clip
    EXPECT_EQ(canvas->GetPixel(13, 9), Shown(Deep(), 13));
    EXPECT_EQ(canvas->GetPixel(10, 10), Background());
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("plain_clipped")));
}

// The plain copy of an 8-bit source writes 8-bpp canvases byte for byte and 4-bpp ones
// with the low 4 bits of each byte.
TEST_P(BlitBitmap, APlainEightBitSourceIsCopiedInTheCanvassLayout) {
    tBlitCanvas canvas = BlitCanvas(6, 2, Deep(), Background());
    tByteMatrixRef bytes = BitmapOf(3, 1, true, [](i32 x, i32) { return 0xA3 + x; });
    canvas->DrawBitmap(1, 1, *bytes, 0, false);
    EXPECT_EQ(canvas->GetPixel(1, 1), Deep() ? 0xA3 : 3);
    EXPECT_EQ(canvas->GetPixel(3, 1), Deep() ? 0xA5 : 5);
    EXPECT_EQ(canvas->GetPixel(4, 1), Background());
    EXPECT_EQ(canvas->GetPixel(1, 0), Background());
}

// Transparent: 1 leaves the canvas, 2 and 3 take the colour given, the rest is copied; a
// colour of 1 makes 2 and 3 transparent as well.
TEST_P(BlitBitmap, TransparentBitmapsReplaceTwoAndThreeByTheColour) {
    tBlitCanvas canvas = BlitCanvas(12, 6, Deep(), Background());
    tByteMatrixRef image = Bitmap4({"1231", "2FA3", "1111"});
    canvas->DrawBitmap(1, 1, *image, Draw(), true);
    canvas->DrawBitmap(6, 1, *image, 1, true);
    EXPECT_EQ(canvas->GetPixel(1, 1), Background());
    EXPECT_EQ(canvas->GetPixel(2, 1), Draw());
    EXPECT_EQ(canvas->GetPixel(3, 1), Draw());
    EXPECT_EQ(canvas->GetPixel(2, 2), Shown(Deep(), 15));
    EXPECT_EQ(canvas->GetPixel(7, 1), Background());
    EXPECT_EQ(canvas->GetPixel(8, 2), Shown(Deep(), 10));
    EXPECT_EQ(canvas->GetPixel(9, 2), Background());
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("transparent")));
}

// A single pixel of value 5 at (10, 10) with a halo: slot 16 at the 12 neighbours, then 5.
TEST_P(BlitBitmap, AHaloPaintsTheTwelveNeighboursThenTheImage) {
    tBlitCanvas canvas = BlitCanvas(21, 21, Deep(), Background());
    SetSlots(*canvas);
    StoreImages({Bitmap4({"5"})});
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup));
    ASSERT_TRUE(canvas->DrawImage(10, 10, 0, false, true));
    const i32 halo[12][2] = {{0, 1}, {0, -1}, {0, -2}, {0, 2},  {1, 0},   {1, 1},
                             {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {2, 0}, {-2, 0}};
    i32 painted = 0;
    for (i32 y = 0; y < 21; ++y)
        for (i32 x = 0; x < 21; ++x) painted += canvas->GetPixel(x, y) != Background();
    EXPECT_EQ(painted, 13);
    for (const auto& o : halo) EXPECT_EQ(canvas->GetPixel(10 + o[0], 10 + o[1]), Halo());
    EXPECT_EQ(canvas->GetPixel(10, 10), Shown(Deep(), 5));
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("halo")));
}

// Images by index and alias, with the hot spot; 2 -> slot 0, 3 -> slot 5; id 20000, a
// missing alias and an empty group draw nothing.
TEST_P(BlitBitmap, ImagesByIndexAliasAndHotSpot) {
    tBlitCanvas canvas = BlitCanvas(16, 8, Deep(), Background());
    SetSlots(*canvas);
    EXPECT_FALSE(canvas->DrawImage(0, 0, 0, false, false)); // no group
    std::vector<tByteMatrixRef> images;
    for (i32 i = 0; i < 8; ++i) images.push_back(Bitmap4({std::string(1, "0123456789ABCDEF"[i + 4]) + "23"}));
    StoreImages(images, 4);
    *ImageGroupAt(kGroup)->aliases.At(3) = 7;
    ImageGroupAt(kGroup)->images.At(7)->hotSpotX = 2;
    ImageGroupAt(kGroup)->images.At(7)->hotSpotY = 1;
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup));
    EXPECT_FALSE(canvas->DrawImage(0, 0, 20000, false, false));
    EXPECT_FALSE(canvas->DrawImage(0, 0, 10000, false, false)); // entry 0 names no image
    EXPECT_FALSE(canvas->DrawImage(0, 0, 10004, false, false));
    EXPECT_FALSE(canvas->DrawImage(0, 0, 8, false, false));
    EXPECT_FALSE(canvas->DrawImage(0, 0, -1, false, false));
    for (i32 y = 0; y < 8; ++y)
        for (i32 x = 0; x < 16; ++x) ASSERT_EQ(canvas->GetPixel(x, y), Background());

    ASSERT_TRUE(canvas->DrawImage(1, 1, 10003, false, false)); // image 7: "B23"
    EXPECT_EQ(canvas->GetPixel(1, 1), Shown(Deep(), 11));
    EXPECT_EQ(canvas->GetPixel(2, 1), Draw());
    EXPECT_EQ(canvas->GetPixel(3, 1), Fill());
    ASSERT_TRUE(canvas->DrawImage(8, 5, 10003, true, false)); // at (6, 4)
    EXPECT_EQ(canvas->GetPixel(6, 4), Shown(Deep(), 11));
    EXPECT_EQ(canvas->GetPixel(8, 4), Fill());
    ASSERT_TRUE(canvas->DrawImage(12, 6, 2, false, false)); // "623"
    EXPECT_EQ(canvas->GetPixel(12, 6), Shown(Deep(), 6));
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("images")));
}

// A 20-pixel-wide image at x = 470 on a 480-wide canvas: columns 470..479 and 0..9;
// at y = -2 its top rows land at the bottom.
TEST_P(BlitBitmap, AWrappedImageAtX470SplitsAcrossTheEdge) {
    tBlitCanvas canvas = BlitCanvas(480, 12, Deep(), Background());
    SetSlots(*canvas);
    StoreImages({BitmapOf(20, 4, false, [](i32 x, i32 y) { return y == 3 ? 2 : (x % 16 == 1 ? 3 : x % 16); })});
    ASSERT_TRUE(canvas->SelectImageGroup(kGroup));
    ASSERT_TRUE(canvas->DrawImageWrapped(470, 2, 0));
    EXPECT_EQ(canvas->GetPixel(470, 2), Shown(Deep(), 0));
    EXPECT_EQ(canvas->GetPixel(471, 2), Fill()); // value 3
    EXPECT_EQ(canvas->GetPixel(479, 3), Shown(Deep(), 9));
    EXPECT_EQ(canvas->GetPixel(0, 2), Shown(Deep(), 10));
    EXPECT_EQ(canvas->GetPixel(9, 4), Fill()); // x 19: value 3
    EXPECT_EQ(canvas->GetPixel(9, 5), Draw());                                     // value 2
    EXPECT_EQ(canvas->GetPixel(10, 2), Background());
    EXPECT_EQ(canvas->GetPixel(469, 2), Background());
    ASSERT_TRUE(canvas->DrawImageWrapped(-500, -2, 0)); // x 460, rows 10, 11, 0, 1
    EXPECT_EQ(canvas->GetPixel(460, 10), Shown(Deep(), 0));
    EXPECT_EQ(canvas->GetPixel(475, 1), Draw());
    EXPECT_EQ(canvas->GetPixel(0, 11), Background()); // x 480 wraps past 479
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("wrapped_image")));
}

// Scaling 4 x 2 to 8 x 6: step 128 in x (each column twice) and 85 in y (256 x 2 / 6 =
// 85.33), rows 0, 0, 0, 0 + 255 >> 8 = 0, ... : destination row j takes (j x 85) >> 8.
// Value 1 is skipped; 4-bpp canvases get nibbles, not bytes.
TEST_P(BlitBitmap, ScaledBitmapsStepInEightEightFixedPoint) {
    tBlitCanvas canvas = BlitCanvas(12, 8, Deep(), Background());
    tByteMatrixRef image = Bitmap4({"5617", "89AB"});
    canvas->DrawBitmapScaled(0, 0, 4, 2, 1, 1, 8, 6, *image);
    // Rows: j = 0..5 -> 0, 0, 0, 0, 1, 1 ((j x 85) >> 8: 0, 0, 0, 0, 1, 1).
    EXPECT_EQ(canvas->GetPixel(1, 1), Shown(Deep(), 5));
    EXPECT_EQ(canvas->GetPixel(2, 1), Shown(Deep(), 5));
    EXPECT_EQ(canvas->GetPixel(3, 1), Shown(Deep(), 6));
    EXPECT_EQ(canvas->GetPixel(5, 1), Background()); // value 1
    EXPECT_EQ(canvas->GetPixel(8, 4), Shown(Deep(), 7));
    EXPECT_EQ(canvas->GetPixel(1, 5), Shown(Deep(), 8));
    EXPECT_EQ(canvas->GetPixel(8, 6), Shown(Deep(), 11));
    EXPECT_EQ(canvas->GetPixel(9, 6), Background());
    EXPECT_EQ(canvas->GetPixel(1, 7), Background());

    // Shrinking a 6 x 4 bitmap by 2 takes pixels (0, 0), (2, 0), (4, 0), (0, 2), ...
    tByteMatrixRef big = BitmapOf(6, 4, false, [](i32 x, i32 y) { return x + 4 * y; });
    canvas->SetClipRect(0, 0, 11, 7);
    canvas->DrawBitmapShrunk(9, 0, *big, 2);
    EXPECT_EQ(canvas->GetPixel(9, 0), Shown(Deep(), 0));
    EXPECT_EQ(canvas->GetPixel(10, 0), Shown(Deep(), 2));
    EXPECT_EQ(canvas->GetPixel(11, 1), Shown(Deep(), 12)); // source (4, 2)
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("scaled_shrunk")));

    // Empty rectangles and factors below 1 draw nothing (they used to divide by zero).
    const u8 before = canvas->GetPixel(0, 0);
    canvas->DrawBitmapScaled(0, 0, 4, 2, 0, 0, 0, 6, *image);
    canvas->DrawBitmapScaled(0, 0, 4, 2, 0, 0, 8, 0, *image);
    canvas->DrawBitmapScaled(0, 0, 0, 2, 0, 0, 8, 6, *image);
    canvas->DrawBitmapShrunk(0, 0, *big, 0);
    canvas->DrawBitmapShrunk(0, 0, *big, -3);
    EXPECT_EQ(canvas->GetPixel(0, 0), before);
}

// By handle: the part of the destination whose source lies outside the bitmap is filled
// with slot 5; the rest is copied plain or transparent (2 -> slot 0, 3 -> slot 5).
TEST_P(BlitBitmap, ABitmapByHandleFillsWhatItsSourceDoesNotCover) {
    tBlitCanvas canvas = BlitCanvas(14, 8, Deep(), Background());
    SetSlots(*canvas);
    tByteMatrixRef image = Bitmap4({"4231", "5678"});
    canvas->DrawBitmapHandle(1, 1, *image, -1, 0, 6, 3, false); // columns -1..4, rows 0..2
    EXPECT_EQ(canvas->GetPixel(1, 1), Fill());
    EXPECT_EQ(canvas->GetPixel(2, 1), Shown(Deep(), 4));
    EXPECT_EQ(canvas->GetPixel(4, 1), Shown(Deep(), 3));
    EXPECT_EQ(canvas->GetPixel(5, 1), Shown(Deep(), 1)); // plain: 1 is copied
    EXPECT_EQ(canvas->GetPixel(6, 1), Fill());
    EXPECT_EQ(canvas->GetPixel(3, 3), Fill());
    EXPECT_EQ(canvas->GetPixel(7, 1), Background());
    canvas->DrawBitmapHandle(8, 1, *image, 0, 0, 4, 2, true);
    EXPECT_EQ(canvas->GetPixel(9, 1), Draw());
    EXPECT_EQ(canvas->GetPixel(10, 1), Fill());
    EXPECT_EQ(canvas->GetPixel(11, 1), Background());
    canvas->DrawBitmapHandle(8, 5, *image, 100, 100, 3, 2, true); // wholly outside: filled
    EXPECT_EQ(canvas->GetPixel(10, 6), Fill());
    EXPECT_TRUE(MatchesGolden(*canvas, Golden("by_handle")));
}

} // namespace
