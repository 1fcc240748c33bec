// The built-in images: the loader fills the groups from the compiled pixel art, and the
// controls' pictures of group 0 as they come out in schemes 0, 1 and 2 (golden pictures,
// with pixels worked out from the art and the colour registry).
#include "graphics/colors/color_ids.h"
#include "graphics/images/image_loader.h"
#include "tests/graphics/image_fixture.h"
#include "tests/support/golden.h"

#include <memory>
#include <string>

namespace {

using BuiltInImages = ImageGroupsTest;

struct tPlaced {
    u32 index;
    i32 x;
    i16 width, height;
};
// Group 0 left to right, two pixels apart, at y = 2.
const tPlaced kControls[] = {
    {0, 2, 4, 4},    {14, 8, 9, 5},     {15, 19, 9, 5},    {16, 30, 5, 9},   {17, 37, 5, 9},
    {28, 44, 22, 22}, {29, 68, 22, 22}, {34, 92, 13, 13}, {35, 107, 13, 13}, {48, 122, 17, 17},
    {49, 141, 17, 17}, {57, 160, 17, 13}, {58, 179, 17, 13}, {301, 198, 9, 5},
};
constexpr i32 kTop = 2;

// The rendered bitmaps copied pixel by pixel onto a face of the dialog colour, value 1
// (transparent) leaving the face.
std::unique_ptr<tCanvas> DrawControls() {
    std::unique_ptr<tCanvas> canvas(new tCanvas(209, 26, false, 0, false));
    const u8 face = GraphicsServer().GreyOfColorId(kColorWindowBack);
    for (i32 y = 0; y < canvas->Height(); ++y)
        for (i32 x = 0; x < canvas->Width(); ++x) canvas->PutPixel(x, y, face);
    tServerLockGuard guard(GraphicsServer().Lock());
    for (const tPlaced& p : kControls) {
        const tByteMatrix& b = *ImageGroupAt(0)->images.At(p.index)->rendered;
        for (i32 y = 0; y < b.height; ++y)
            for (i32 x = 0; x < b.width; ++x)
                if (b.Get(x, y) != kPixelTransparent) canvas->PutPixel(p.x + x, kTop + y, b.Get(x, y));
    }
    return canvas;
}

TEST_F(BuiltInImages, TheControlsFillGroupZeroAtTheirSizes) {
    ASSERT_EQ(LoadBuiltInImages(), 0u);
    EXPECT_EQ(ImageGroupAt(0)->imageCount, 302);
    for (const tPlaced& p : kControls) {
        i16 w = 0, h = 0;
        EXPECT_EQ(GetImageSize(0, i32(p.index), &w, &h), 0u) << p.index;
        EXPECT_EQ(w, p.width) << p.index;
        EXPECT_EQ(h, p.height) << p.index;
        EXPECT_TRUE(Record(0, p.index).source) << p.index; // colour ids: follow the scheme
    }
    EXPECT_FALSE(Record(0, 1).rendered); // not drawn: empty
    tRawImage empty;
    EXPECT_EQ(GetImageRef(0, 1, &empty), 1u);
}

TEST_F(BuiltInImages, ControlsInSchemesZeroOneAndTwo) {
    ASSERT_EQ(LoadBuiltInImages(), 0u);
    // Greys by scheme, from the registry: WindowBack L L D, ListBack W W D, BarShadow
    // D D B, BarLight W W L, Light L L L, Text B B B.
    struct {
        u16 scheme;
        u8 face, list, shadow, light, inner;
    } const schemes[] = {
        {0, 11, 15, 4, 15, 11},
        {1, 11, 15, 4, 15, 11},
        {2, 4, 4, 0, 11, 11},
    };
    for (const auto& s : schemes) {
        SCOPED_TRACE(testing::Message() << "scheme " << s.scheme);
        SwitchScheme(s.scheme);
        std::unique_ptr<tCanvas> c = DrawControls();
        // Track tile: ListBack, WindowBack alternating.
        EXPECT_EQ(c->GetPixel(2, kTop), s.list);
        EXPECT_EQ(c->GetPixel(3, kTop), s.face);
        EXPECT_EQ(c->GetPixel(2, kTop + 1), s.face);
        // Arrow up: apex at column 4 of row 0, full base row; the corner shows the face.
        EXPECT_EQ(c->GetPixel(8 + 4, kTop), 0);
        EXPECT_EQ(c->GetPixel(8 + 3, kTop), s.face);
        EXPECT_EQ(c->GetPixel(8 + 0, kTop + 4), 0);
        // Arrow down: apex at the bottom; arrow right: apex at column 4 of row 4.
        EXPECT_EQ(c->GetPixel(19 + 4, kTop + 4), 0);
        EXPECT_EQ(c->GetPixel(19 + 0, kTop + 4), s.face);
        EXPECT_EQ(c->GetPixel(30 + 4, kTop + 4), 0);
        EXPECT_EQ(c->GetPixel(30 + 4, kTop + 3), s.face);
        // Check box: the 18 x 18 square at (2, 2): shadow, then Text, face, Light, BarLight.
        EXPECT_EQ(c->GetPixel(44 + 1, kTop + 1), s.face);
        EXPECT_EQ(c->GetPixel(44 + 2, kTop + 2), s.shadow);
        EXPECT_EQ(c->GetPixel(44 + 3, kTop + 3), 0);
        EXPECT_EQ(c->GetPixel(44 + 10, kTop + 10), s.list);
        EXPECT_EQ(c->GetPixel(44 + 18, kTop + 18), s.inner);
        EXPECT_EQ(c->GetPixel(44 + 19, kTop + 19), s.light);
        // Ticked: the tick's first column (6, 10..12) and its corner (9, 13..15).
        EXPECT_EQ(c->GetPixel(68 + 6, kTop + 10), 0);
        EXPECT_EQ(c->GetPixel(68 + 6, kTop + 13), s.list);
        EXPECT_EQ(c->GetPixel(68 + 9, kTop + 15), 0);
        EXPECT_EQ(c->GetPixel(44 + 6, kTop + 10), s.list); // not in the unticked box
        // Radio: the circle's top row 4..8 in shadow, the face, the dot only when selected.
        EXPECT_EQ(c->GetPixel(92 + 3, kTop), s.face);
        EXPECT_EQ(c->GetPixel(92 + 4, kTop), s.shadow);
        EXPECT_EQ(c->GetPixel(92 + 6, kTop + 12), s.light);
        EXPECT_EQ(c->GetPixel(92 + 6, kTop + 6), s.list);
        EXPECT_EQ(c->GetPixel(107 + 6, kTop + 6), 0);
        EXPECT_EQ(c->GetPixel(107 + 4, kTop + 4), s.list); // the dot's cut corner
        EXPECT_TRUE(MatchesGolden(*c, "builtin_controls_scheme" + std::to_string(s.scheme)));
    }
}

TEST_F(BuiltInImages, ALoaderTableSizesGroupsAndRegistersAliases) {
    const u8 ids[] = {kColorText, kColorImageTransparent};
    const u8 indices[] = {15};
    const u16 aliases[] = {10003, 10001};
    const tBuiltInImage images[] = {
        {12, 2, "pair", tImageForm::ColorIds, 2, 1, 1, 0, ids, aliases, 2},
        {12, 0, "white", tImageForm::PaletteIndices, 1, 1, 0, 0, indices, nullptr, 0},
        {100, 0, "nowhere", tImageForm::PaletteIndices, 1, 1, 0, 0, indices, nullptr, 0},
        {13, 0, "next", tImageForm::PaletteIndices, 1, 1, 0, 0, indices, nullptr, 0},
    };
    EXPECT_EQ(LoadImages({images, 4}), 2u); // the bad group; the others still go in
    const tImageGroup& g = *ImageGroupAt(12);
    EXPECT_EQ(g.imageCount, 3);
    ASSERT_EQ(g.aliasCount, 4);
    const i32 expected[] = {kNoImage, 2, kNoImage, 2};
    for (u32 k = 0; k < 4; ++k) EXPECT_EQ(*g.aliases.At(k), expected[k]) << k;
    EXPECT_EQ(RenderedByte(12, 2, 0), 0x01);
    EXPECT_EQ(Record(12, 2).hotSpotX, 1);
    EXPECT_EQ(RenderedByte(12, 0, 0), 0xF0);
    EXPECT_FALSE(Record(12, 0).source);
    EXPECT_EQ(ImageGroupAt(13)->imageCount, 1);
}

} // namespace
