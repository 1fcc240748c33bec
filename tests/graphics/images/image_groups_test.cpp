// Image groups: sizing, aliases, clearing, storing and reading images, each group, index
// and alias id checked at both ends of its table.
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "tests/graphics/image_fixture.h"

#include <climits>

namespace {

using ImageGroups = ImageGroupsTest;

// The steps run in order on the same group, so the expected counts of a row are what all rows
// before it left behind. Images and aliases grow independently, and a smaller or negative count is
// a success that changes nothing. Groups run from 0 to 99, and 10000 is the largest accepted
// count: 10001 is refused with 1. Group 4 is read after the refused calls too, to show that they
// left it alone.
TEST_F(ImageGroups, SizingGrowsAndNeverShrinks) {
    struct {
        i32 group, images, aliases;
        u32 result;
        i16 imageCount, aliasCount; // of group 4 afterwards
    } const steps[] = {
        {4, 3, 1, 0, 3, 1},
        {4, 5, 1, 0, 5, 1},   // 3 -> 5
        {4, 2, 0, 0, 5, 1},   // smaller: nothing
        {4, 2, 3, 0, 5, 3},   // only the aliases grow
        {4, -7, -1, 0, 5, 3},
        {100, 9, 9, 1, 5, 3}, // bad groups
        {-1, 9, 9, 1, 5, 3},
        {INT_MIN, 9, 9, 1, 5, 3},
        {4, 10001, 0, 1, 5, 3}, // beyond what an id can name
        {4, 0, 10001, 1, 5, 3},
        {4, 10000, 10000, 0, 10000, 10000},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.group << " " << s.images << " " << s.aliases);
        EXPECT_EQ(SetImageGroupSize(s.group, s.images, s.aliases), s.result);
        EXPECT_EQ(ImageGroupAt(4)->imageCount, s.imageCount);
        EXPECT_EQ(ImageGroupAt(4)->aliasCount, s.aliasCount);
    }
}

TEST_F(ImageGroups, GrowingKeepsImagesAndAliasesAndAddsEmptyOnes) {
    ASSERT_EQ(SetImageGroupSize(3, 3, 2), 0u);
    tRawImage image;
    MakeRaw(image, 1, 1, {kColorText});
    // The packed hot spot has x in its low half, so passing i gives image i the hot spot x = i, a
    // mark to recognise each record by after the growth.
    for (i32 i = 0; i < 3; ++i) ASSERT_EQ(SetImageRef(3, i, image, u32(i)), 0u);
    ASSERT_EQ(RegisterAlias(3, 2, 10001), 0u);
    // The addresses of the rendered bitmaps are kept: finding the same ones afterwards shows that
    // the records were carried over and not rendered again.
    const tByteMatrix* kept[3];
    for (u32 i = 0; i < 3; ++i) kept[i] = Record(3, i).rendered.Get();

    ASSERT_EQ(SetImageGroupSize(3, 5, 4), 0u);
    for (u32 i = 0; i < 3; ++i) {
        EXPECT_EQ(Record(3, i).rendered.Get(), kept[i]);
        EXPECT_EQ(Record(3, i).hotSpotX, i);
        EXPECT_EQ(Record(3, i).colorByte, kStoredImageColor);
    }
    for (u32 i = 3; i < 5; ++i) {
        EXPECT_FALSE(Record(3, i).rendered);
        EXPECT_FALSE(Record(3, i).source);
        EXPECT_EQ(Record(3, i).colorByte, 0);
    }
    // Alias 10001 is entry 1 (the id less 10000) and holds image index 2. Entries never
    // registered, old or newly added, read kNoImage, not 0, since 0 is a valid index.
    const tImageGroup& g = *ImageGroupAt(3);
    EXPECT_EQ(*g.aliases.At(0), kNoImage);
    EXPECT_EQ(*g.aliases.At(1), 2);
    EXPECT_EQ(*g.aliases.At(2), kNoImage);
    EXPECT_EQ(*g.aliases.At(3), kNoImage);
}

// The result tells which argument was wrong: 3 the group, 2 the index, 1 the alias. With
// everything wrong, as in {100, -1, 0}, the group is reported. The one-entry table accepts alias
// 10000 only.
TEST_F(ImageGroups, RegisterAliasChecksGroupThenIndexThenAlias) {
    ASSERT_EQ(SetImageGroupSize(9, 2, 1), 0u);
    struct {
        i32 group, index, alias;
        u32 result;
    } const cases[] = {
        {100, 0, 10000, 3}, {-1, 0, 10000, 3},   {9, -1, 10000, 2},
        {9, 2, 10000, 2},   {9, 0, 9999, 1},     {9, 0, 10001, 1},
        {9, 0, INT_MIN, 1}, {9, 0, INT_MAX, 1},  {100, -1, 0, 3},
        {9, 1, 10000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.index << " " << c.alias);
        EXPECT_EQ(RegisterAlias(c.group, c.index, c.alias), c.result);
    }
    EXPECT_EQ(*ImageGroupAt(9)->aliases.At(0), 1);
    // Registering a taken alias is no error: the later call replaces image 1 with image 0.
    EXPECT_EQ(RegisterAlias(9, 0, 10000), 0u); // entry 0 of a 1-entry table
    EXPECT_EQ(*ImageGroupAt(9)->aliases.At(0), 0);
}

// Groups 0 and 99, the two ends of the table, are given sizes first, so that a bad group number
// wrongly mapped onto either of them would show up as a lost count.
TEST_F(ImageGroups, ClearingAGroupOutsideTheTableChangesNothing) {
    ASSERT_EQ(SetImageGroupSize(0, 2, 2), 0u);
    ASSERT_EQ(SetImageGroupSize(99, 2, 2), 0u);
    for (i32 group : {100, -1, 255, INT_MIN, INT_MAX}) EXPECT_EQ(ClearImageGroup(group), 1u) << group;
    EXPECT_EQ(ImageGroupAt(0)->imageCount, 2);
    EXPECT_EQ(ImageGroupAt(99)->imageCount, 2);

    EXPECT_EQ(ClearImageGroup(99), 0u);
    const tImageGroup& g = *ImageGroupAt(99);
    EXPECT_EQ(g.imageCount, 0);
    EXPECT_EQ(g.aliasCount, 0);
    EXPECT_TRUE(g.images.IsNull());
    EXPECT_TRUE(g.aliases.IsNull());
    EXPECT_EQ(ImageGroupAt(0)->imageCount, 2);
}

// For stores and reads a bad group gives 2 and a bad index 1. Group 5 was never sized, so even
// index 0 is out of its range.
TEST_F(ImageGroups, StoresAndReadsCheckGroupThenIndex) {
    ASSERT_EQ(SetImageGroupSize(2, 2, 0), 0u);
    tRawImage image;
    MakeRaw(image, 2, 1, {kColorText, kColorPaper});
    tRawImage empty;
    // A width of 0 makes the image empty although its height is 5.
    ASSERT_TRUE(empty.SetPackedSize(PackImageSize(0, 5)));
    struct {
        i32 group, index;
        u32 set, setRef, getRef, getSize;
    } const cases[] = {
        {100, 0, 2, 2, 2, 2}, {-1, 0, 2, 2, 2, 2}, {INT_MAX, 0, 2, 2, 2, 2},
        {2, -1, 1, 1, 1, 1},  {2, 2, 1, 1, 1, 1},  {2, INT_MIN, 1, 1, 1, 1},
        {5, 0, 1, 1, 1, 1}, // an empty group
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " " << c.index);
        EXPECT_EQ(SetImage(c.group, c.index, image, 0), c.set);
        EXPECT_EQ(SetImageRef(c.group, c.index, image, 0), c.setRef);
        tRawImage out;
        // The output image starts with a pixel in it, and the sizes below start at 7, so the
        // checks prove that a failing read clears them.
        MakeRaw(out, 1, 1, {9});
        EXPECT_EQ(GetImageRef(c.group, c.index, &out), c.getRef);
        EXPECT_TRUE(out.IsEmpty());
        i16 w = 7, h = 7;
        EXPECT_EQ(GetImageSize(c.group, c.index, &w, &h), c.getSize);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        // An empty image stores nothing, before any check for SetImage.
        EXPECT_EQ(SetImage(c.group, c.index, empty, 0), 0u);
    }
    EXPECT_FALSE(Record(2, 0).rendered);
    EXPECT_FALSE(Record(2, 1).rendered);

    // Nothing stored yet, or stored without a source.
    tRawImage out;
    EXPECT_EQ(GetImageRef(2, 0, &out), 1u);
    EXPECT_EQ(SetImage(2, 0, empty, 0), 0u);
    EXPECT_EQ(Record(2, 0).colorByte, 0);
    EXPECT_EQ(SetImageRef(2, 0, empty, 0), 0u);
    EXPECT_EQ(Record(2, 0).colorByte, 0);
    ASSERT_EQ(SetImage(2, 0, image, 0), 0u);
    // SetImage keeps only the rendered bitmap, so there is no source to hand back and the read
    // fails as it does for an empty slot.
    EXPECT_EQ(GetImageRef(2, 0, &out), 1u);
}

TEST_F(ImageGroups, APaletteImageIsRenderedOnceWithoutSource) {
    ASSERT_EQ(SetImageGroupSize(1, 1, 0), 0u);
    tRawImage image; // palette indices: white, dark grey, black; grey 5; light grey, 255
    MakeRaw(image, 3, 2, {15, 8, 0, 21, 7, 255});
    ASSERT_EQ(SetImage(1, 0, image, PackImageSize(3, 1)), 0u);
    const tImageRecord& r = Record(1, 0);
    EXPECT_FALSE(r.source);
    EXPECT_EQ(r.colorByte, 2);
    EXPECT_EQ(r.hotSpotX, 3);
    EXPECT_EQ(r.hotSpotY, 1);
    ASSERT_TRUE(r.rendered);
    EXPECT_EQ(r.rendered->width, 3);
    EXPECT_EQ(r.rendered->height, 2);
    EXPECT_EQ(r.rendered->stride, 2u);
    // Two pixels share a byte, the first in the high half, and an odd width leaves the last low
    // half 0. Row one has greys 15, 4, 0, giving F4 00; row two has 5, 11, 0, giving 5B 00.
    const u8 expected[] = {0xF4, 0x00, 0x5B, 0x00};
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(RenderedByte(1, 0, i), expected[i]) << i;
    EXPECT_EQ(r.checksum, 0xF4 + 0x5B); // of the rendered bytes
    i16 w = 0, h = 0;
    EXPECT_EQ(GetImageSize(1, 0, &w, &h), 0u);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
}

TEST_F(ImageGroups, AColourIdImageKeepsItsSourceAndRendersThroughTheScheme) {
    ASSERT_EQ(SetImageGroupSize(1, 1, 0), 0u);
    tRawImage image; // width 3: rows of two bytes, the third pixel high, 0 low
    MakeRaw(image, 3, 2,
            {kColorPaper, kColorWindowBack, kColorText, kColorImageTransparent, kColorImageSlot0,
             kColorImageSlot5});
    ASSERT_EQ(SetImageRef(1, 0, image, PackImageSize(2, 7)), 0u);
    const tImageRecord& r = Record(1, 0);
    ASSERT_TRUE(r.source);
    // Only the pixel bytes are shared; the record has an image object of its own, so the caller's
    // object may go away.
    EXPECT_EQ(r.source->data.Get(), image.data.Get()); // a new record sharing the bytes
    EXPECT_NE(r.source.Get(), &image);
    // The sum is taken over the colour ids of the source, 665 here, and not over the rendered
    // bytes as for a palette image.
    EXPECT_EQ(r.checksum, 1 + 6 + 7 + 216 + 217 + 218);
    EXPECT_EQ(r.hotSpotY, 7);
    const u8 expected[] = {0xFB, 0x00, 0x12, 0x30}; // white, light grey, black; 1, 2, 3
    for (u32 i = 0; i < 4; ++i) EXPECT_EQ(RenderedByte(1, 0, i), expected[i]) << i;

    tRawImage out;
    ASSERT_EQ(GetImageRef(1, 0, &out), 0u);
    EXPECT_EQ(out.data.Get(), image.data.Get());
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
}

TEST_F(ImageGroups, IdsBeyondTheSchemeRenderPaletteIndexZero) {
    ASSERT_EQ(SetImageGroupSize(1, 1, 0), 0u);
    // Entry 0 is changed to grey 9 because black would look the same as the grey 0 that None
    // gives, and the test could not tell the two apart.
    ASSERT_EQ(GraphicsServer().SetPaletteEntry(0, 0x90, 0, 0), 0u); // index 0: grey 9
    tRawImage image;
    MakeRaw(image, 4, 1, {225, 255, kColorNone, kColorPaper});
    ASSERT_EQ(SetImageRef(1, 0, image, 0), 0u);
    // Ids 225 and 255 lie past the last colour id, 224, so both pixels fall back to palette entry
    // 0: 9 and 9.
    EXPECT_EQ(RenderedByte(1, 0, 0), 0x99);
    EXPECT_EQ(RenderedByte(1, 0, 1), 0x0F); // None is index 255 (grey 0)
}

// The three image ids become the fixed values 1, 2 and 3 and are not looked up as greys, so the
// bytes stay 12 30 whatever the scheme; Text is 0 in all four.
TEST_F(ImageGroups, TheImageIdsRenderAsImageValuesInEveryScheme) {
    ASSERT_EQ(SetImageGroupSize(1, 1, 0), 0u);
    tRawImage image;
    MakeRaw(image, 4, 1, {kColorImageTransparent, kColorImageSlot0, kColorImageSlot5, kColorText});
    ASSERT_EQ(SetImageRef(1, 0, image, 0), 0u);
    for (u16 scheme : {1, 2, 3, 0}) {
        SwitchScheme(scheme);
        EXPECT_EQ(RenderedByte(1, 0, 0), 0x12) << scheme;
        EXPECT_EQ(RenderedByte(1, 0, 1), 0x30) << scheme;
    }
}

TEST_F(ImageGroups, ASchemeChangeRendersColourIdImagesAgainIntoFreshBitmaps) {
    ASSERT_EQ(SetImageGroupSize(6, 2, 0), 0u);
    tRawImage ids; // Paper and WindowBack: 15 11 | 11 11 | 15 4 in schemes 0, 1, 2
    MakeRaw(ids, 2, 1, {kColorPaper, kColorWindowBack});
    tRawImage indices;
    MakeRaw(indices, 2, 1, {15, 7});
    ASSERT_EQ(SetImageRef(6, 0, ids, 0), 0u);
    ASSERT_EQ(SetImage(6, 1, indices, 0), 0u);
    const u16 checksum = Record(6, 0).checksum;
    EXPECT_EQ(RenderedByte(6, 0, 0), 0xFB);

    // Holding a reference keeps the old bitmap alive, so its memory cannot be reused and the
    // address comparison below is meaningful.
    tByteMatrixRef held = Record(6, 0).rendered; // a drawing in progress
    SwitchScheme(2);
    // Paper stays 15 in scheme 2 while WindowBack goes from 11 to 4, hence F4; scheme 1 makes both
    // 11, hence BB.
    EXPECT_EQ(RenderedByte(6, 0, 0), 0xF4);
    EXPECT_EQ(RenderedByte(6, 1, 0), 0xFB); // palette images keep their greys
    EXPECT_NE(Record(6, 0).rendered.Get(), held.Get());
    EXPECT_EQ(held->data.Get()[0], 0xFB); // the old bitmap is untouched
    // The checksum covers the ids, which a scheme change does not touch.
    EXPECT_EQ(Record(6, 0).checksum, checksum);

    SwitchScheme(1);
    EXPECT_EQ(RenderedByte(6, 0, 0), 0xBB);
}

// The interface takes its arguments by pointer and must return the same codes as the plain
// functions. The group is sized before anything is stored, since an index past its table is
// refused.
TEST_F(ImageGroups, TheInterfacePassesArgumentsAndZeroesSizesOnFailure) {
    tInterfaceGraphics gfx;
    const i32 group = 8, bad = 100, two = 2, one = 1, zero = 0, alias = 10000;
    EXPECT_EQ(gfx.SetImageGroupSize(&bad, &two, &one), 1u);
    EXPECT_EQ(gfx.SetImageGroupSize(&group, &two, &one), 0u);
    tRawImage image;
    MakeRaw(image, 2, 3, {1, 2, 3, 4, 5, 6});
    const u32 hot = PackImageSize(1, 2);
    EXPECT_EQ(gfx.SetImageRef(&group, &one, &image, &hot), 0u);
    EXPECT_EQ(gfx.SetImage(&group, &zero, &image, &hot), 0u);
    EXPECT_EQ(gfx.RegisterAlias(&group, &one, &alias), 0u);
    tRawImage out;
    EXPECT_EQ(gfx.GetImageRef(&group, &one, &out), 0u);
    EXPECT_EQ(out.PackedSize(), PackImageSize(2, 3));
    i16 w = 0, h = 0;
    EXPECT_EQ(gfx.GetImageSize(&group, &zero, &w, &h), 0u);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    // w and h still hold 2 and 3 from the successful read, so zeros here come from the failing
    // call.
    EXPECT_EQ(gfx.GetImageSize(&bad, &zero, &w, &h), 2u);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(gfx.ClearImageGroup(&bad), 1u);
    EXPECT_EQ(gfx.ClearImageGroup(&group), 0u);
    EXPECT_EQ(ImageGroupAt(8)->imageCount, 0);
}

TEST_F(ImageGroups, SelectingFromAClearedGroupSelectsNothing) {
    ASSERT_EQ(SetImageGroupSize(5, 3, 0), 0u);
    tRawImage image;
    MakeRaw(image, 1, 1, {kColorPaper});
    ASSERT_EQ(SetImageRef(5, 0, image, 0), 0u);
    std::unique_ptr<tCanvas> canvas(MakeCanvas(8, 8));
    ASSERT_TRUE(canvas->SelectImageGroup(5));
    ASSERT_TRUE(canvas->SelectImage(0));
    // A plain pointer is enough, as the canvas keeps its own reference to the bitmap after the
    // group lets go of it.
    const tByteMatrix* current = canvas->CurrentImage();
    ASSERT_EQ(ClearImageGroup(5), 0u);
    EXPECT_EQ(canvas->CurrentImage(), current); // still held by the canvas
    EXPECT_EQ(current->Get(0, 0), 15);
    // The indices are the image that was stored, a slot that was empty, the first past the old
    // size and one far beyond. A failed selection leaves the current image in place.
    for (i32 index : {0, 1, 3, 9}) EXPECT_FALSE(canvas->SelectImage(index)) << index;
    EXPECT_EQ(canvas->CurrentImage(), current);
}

} // namespace
