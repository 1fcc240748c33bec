// Text drawing as pictures: effects, highlights, backgrounds, the quarter turn, wrapped
// text over a corner, edit fields and lines of each script, each compared with its golden
// and checked at pixels computed from the glyph records.
#include <gtest/gtest.h>

#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/text/string.h"
#include "tests/support/golden.h"
#include "text_draw_fixture.h"
#include "text_fixture.h"

namespace {

// The first set bit of a glyph's bitmap, row by row.
struct tBit {
    // Both stay -1 for a glyph without ink, which callers can test before using the position.
    i32 row = -1, column = -1;
};
// The bitmap is one run of bits, highest bit first, in which each row starts `pitch` bits after
// the last, not on a byte boundary. With pitch 10, row 1 column 3 is bit 13: byte 1, shifted right
// by 7 - 5 = 2.
tBit FirstInk(const tFont& font, const tGlyph& g) {
    const u8* bits = font.bitmaps + g.bitmap;
    for (i32 r = 0; r < g.rows; ++r)
        for (i32 c = 0; c < g.width; ++c)
            if ((bits[(r * g.pitch + c) / 8] >> (7 - (r * g.pitch + c) % 8)) & 1) return {r, c};
    return {};
}

class TextGolden : public TextDrawTest {
protected:
    // Background 15, text 0; the other slots distinct greys.
    std::unique_ptr<tCanvas> Sheet(i32 w, i32 h, i32 fontId, bool bpp8 = false) {
        auto c = Canvas(w, h, fontId, bpp8 ? 240 : 15, 0, bpp8);
        // Indexed by colour slot, so the table needs at least kColorSlotCount entries. None is 15,
        // the background, so whatever is drawn in a slot's colour counts as ink for InkBox. At 8
        // bpp each grey is multiplied by 16, as the background is: 15 becomes 240.
        const u8 greys[] = {3, 0, 10, 0, 8, 13, 4, 5, 6, 7, 2, 12, 5, 11, 7, 9, 1, 1};
        for (i32 s = 0; s < i32(kColorSlotCount); ++s) c->SetColorSlot(s, bpp8 ? u8(greys[s] * 16) : greys[s]);
        return c;
    }
    const tFont& Font(i32 id) { return *FontTableEntry(id); }
};

TEST_F(TextGolden, HaloAndShadow) {
    for (bool bpp8 : {false, true}) {
        SCOPED_TRACE(bpp8 ? "8 bpp" : "4 bpp");
        auto c = Sheet(220, 130, 7, bpp8);
        c->DrawText(10, 5, kTextHalo, 0, tString("Halo around glyphs"));
        c->DrawText(10, 35, kTextShadow, 0, tString("Hard shadow"));
        c->DrawText(10, 65, kTextShadow | kTextHalo, 0, tString("Halo and shadow"));
        // Changed only after the first three texts are drawn, so it affects the last one alone. A
        // slot 2 holding 1 turns the halo off and leaves the shadow.
        c->SetColorSlot(2, 1);
        c->DrawText(10, 95, kTextShadow | kTextHalo, 0, tString("Halo slot holds 1"));

        const tGlyph& h = GlyphFor(Font(7), u16('H'));
        // These follow the table in Sheet: slot 2 holds 10 for the halo and the shadow is 8, or
        // 160 and 128 at 8 bpp.
        const u8 bg = bpp8 ? 240 : 15, ink = 0, halo = bpp8 ? 160 : 10, shadow = bpp8 ? 128 : 8;
        // H's top-left ink and the halo's two pixels further up and left.
        EXPECT_EQ(c->GetPixel(10, 5 + h.top), ink);
        EXPECT_EQ(c->GetPixel(8, 5 + h.top - 2), halo);
        // Three pixels left of the ink is already background, so the halo is exactly two wide
        // here.
        EXPECT_EQ(c->GetPixel(7, 5 + h.top), bg);
        // The shadow one pixel below and right of H's bottom-right ink.
        EXPECT_EQ(c->GetPixel(10 + h.width, 35 + h.top + h.rows), shadow);
        EXPECT_EQ(c->GetPixel(10 + h.width - 1, 35 + h.top + h.rows - 1), ink);
        EXPECT_EQ(c->GetPixel(8, 65 + h.top - 2), halo);
        // This pixel is also within the halo's reach of the ink, so finding the shadow's grey
        // shows that the shadow is drawn over the halo.
        EXPECT_EQ(c->GetPixel(10 + h.width, 65 + h.top + h.rows), shadow);
        EXPECT_EQ(c->GetPixel(8, 95 + h.top - 2), bg);
        EXPECT_EQ(c->GetPixel(10 + h.width, 95 + h.top + h.rows), shadow);
        EXPECT_TRUE(MatchesGolden(*c, bpp8 ? "text_halo_shadow_8" : "text_halo_shadow_4"));
    }
}

TEST_F(TextGolden, Highlights) {
    auto c = Sheet(200, 125, 7);
    // With the highlight flag set, the other two flags only choose the text's colour slot: none
    // gives 10, kTextHighlightB gives 12, kTextShadow gives 14 and both give 15.
    const u32 flags[] = {kTextHighlight, kTextHighlight | kTextHighlightB, kTextHighlight | kTextShadow,
                         kTextHighlight | kTextHighlightB | kTextShadow};
    const char* texts[] = {"Highlight 10", "Highlight 12", "Highlight 14", "Highlight 15"};
    const u8 expected[] = {2, 5, 7, 9}; // slots 10, 12, 14, 15
    const tGlyph& h = GlyphFor(Font(7), u16('H'));
    for (i32 i = 0; i < 4; ++i) c->DrawText(10, 5 + 30 * i, flags[i], 0, tString(texts[i]));
    for (i32 i = 0; i < 4; ++i) {
        // The pixel is H's own top-left ink, so the highlight is a colour of the glyphs and not of
        // a box behind them.
        EXPECT_EQ(c->GetPixel(10, 5 + 30 * i + h.top), expected[i]) << i;
        // No shadow with the highlight flag, not even with 0x20.
        EXPECT_EQ(c->GetPixel(10 + h.width, 5 + 30 * i + h.top + h.rows), 15) << i;
    }
    EXPECT_TRUE(MatchesGolden(*c, "text_highlights"));
}

TEST_F(TextGolden, Backgrounds) {
    auto c = Sheet(160, 100, 7);
    const tFont& f = Font(7);
    c->DrawText(10, 5, kTextBackground, 0, tString("Boxed 1000"));
    c->DrawText(10, 35, kTextBackgroundB, 0, tString("Boxed 2000"));
    // A slot 0 holding 1 leaves out the outline, so the box's corner pixels below show the inside
    // colour 13 instead of 3.
    c->SetColorSlot(0, 1);
    c->DrawText(10, 65, kTextBackground, 0, tString("No outline"));
    // The box is exactly the measured text by the font's height: its last column is 10 + w - 1,
    // and column 10 + w is background again.
    const i32 w = WidthIn(&f, tString("Boxed 1000"));
    // Style 22: outline in slot 0 (3), inside slot 5 (13); style 0 with slot 0 = 1.
    EXPECT_EQ(c->GetPixel(10, 5), 3);
    EXPECT_EQ(c->GetPixel(10 + w - 1, 5 + f.height - 1), 3);
    EXPECT_EQ(c->GetPixel(11, 6), 13);
    EXPECT_EQ(c->GetPixel(10 + w, 5), 15);
    EXPECT_EQ(c->GetPixel(10, 35), 3);
    EXPECT_EQ(c->GetPixel(10, 65), 13);
    EXPECT_EQ(c->GetPixel(10, 65 + f.height - 1), 13);
    EXPECT_EQ(c->GetPixel(10, 65 + f.height), 15);
    EXPECT_TRUE(MatchesGolden(*c, "text_backgrounds"));
}

TEST_F(TextGolden, QuarterTurn) {
    auto c = Sheet(160, 160, 7);
    const tFont& f = Font(7);
    const tGlyph& h = GlyphFor(f, u16('H'));
    c->DrawText(10, 150, 0, 1, tString("Hello upward"));
    c->DrawText(50, 80, kTextCentre, 1, tString("Centred"));
    c->DrawText(90, 10, kTextRight | kTextHalo, 1, tString("Halo, right"));
    c->DrawText(150, 150, kTextMiddle | kTextShadow, 1, tString("Middle"));
    // H's row 0 runs up column 10 + top from row 150.
    EXPECT_EQ(c->GetPixel(10 + h.top, 150), 0);
    EXPECT_EQ(c->GetPixel(10 + h.top + h.rows - 1, 150 - (h.width - 1)), 0);
    EXPECT_EQ(c->GetPixel(10 + h.top - 1, 150), 15);
    // Centred: the text's middle at row 80.
    const i32 w = WidthIn(&f, tString("Centred"));
    const tGlyph& cg = GlyphFor(f, u16('C'));
    // H has ink in its corner, but a round letter like C need not, so the pixel to check is looked
    // up in the bitmap.
    const tBit bit = FirstInk(f, cg);
    // Centring moves the start back by w / 2, which is downwards in turned text: with w = 60 the
    // text would start at row 110 and run up from there.
    EXPECT_EQ(c->GetPixel(50 + cg.top + bit.row, 80 + w / 2 - bit.column), 0);
    EXPECT_TRUE(MatchesGolden(*c, "text_rotated"));
}

TEST_F(TextGolden, WrappedOverACorner) {
    auto c = Sheet(120, 60, 7);
    const tGlyph& h = GlyphFor(Font(7), u16('H'));
    // Height plus line gap less descent, 22 in all, so the second line's top is row 62, which is
    // row 2 on this canvas of 60 rows.
    const i32 step = 25 + 2 - 5;
    c->DrawTextWrapped(90, 40, tString("Hwrap\nHH"));
    EXPECT_EQ(c->GetPixel(90, 40 + h.top), 0);
    // The second line's top at 40 + step wraps to 40 + step - 60.
    EXPECT_EQ(c->GetPixel(90, 40 + step - 60 + h.top), 0);
    // The halo's grey appears although DrawTextWrapped takes no flags: it draws a halo by itself.
    EXPECT_EQ(c->GetPixel(88, 40 + step - 60 + h.top - 2), 10);
    // "wrap" continues at the left edge.
    const i32 w = WidthIn(&Font(7), tString("Hwrap"));
    // Only 30 columns remain from x = 90 to the right edge, so a wider text must cross it.
    EXPECT_GT(w, 30);
    // Rows 40 to 59 hold only the first line. Without wrapping, its box would start at the halo's
    // left edge, column 88; ink near column 0 can only be the part carried over.
    EXPECT_NE(InkBox(*c, 15, 40, 59).left, 90 - 2);
    EXPECT_LE(InkBox(*c, 15, 40, 59).left, 2);
    EXPECT_TRUE(MatchesGolden(*c, "text_wrapped_corner"));
}

TEST_F(TextGolden, EditFields) {
    auto c = Sheet(160, 100, 7);
    const tFont& f = Font(7);
    const tString text("Edit me");
    // The 2 is the font's spacing, added to each advance. Characters 1 to 3, both included, are
    // "dit", and their width leaves out the spacing after the last one, so the highlight ends at
    // the ink.
    const i32 start = Advance(f, 'E') + 2;
    const i32 width = WidthIn(&f, tString("dit"));
    c->DrawEditText(10, 8, 1, 3, text, 0, 2, 3, tCanvas::kEditRange);
    // kTextHighlightB switches the range's colour from slot 11 to slot 13.
    c->DrawEditText(10, 40, 1, 3, text, kTextHighlightB, 2, 3, tCanvas::kEditRange);
    c->DrawEditText(10, 72, 2, 2, text, 0, 2, 3, tCanvas::kEditCaret);
    // Slot 11 (12), slot 13 (11) from y - 2 to y + height - 1 + 3.
    EXPECT_EQ(c->GetPixel(10 + start, 6), 12);
    // The lower edge for y = 8: 8 + 25 - 1 + 3 = 35, the last row of the highlight.
    EXPECT_EQ(c->GetPixel(10 + start + width - 1, 8 + 25 + 2), 12);
    EXPECT_EQ(c->GetPixel(10 + start + width, 6), 15);
    EXPECT_EQ(c->GetPixel(10 + start - 1, 6), 15);
    EXPECT_EQ(c->GetPixel(10 + start, 38), 11);
    // The caret stands before character 2, the "i", past two advances with their spacing. It is
    // four columns wide, from caret - 2 to caret + 1, with background on both sides.
    const i32 caret = 10 + Advance(f, 'E') + 2 + Advance(f, 'd') + 2;
    EXPECT_EQ(c->GetPixel(caret - 2, 70), 12);
    EXPECT_EQ(c->GetPixel(caret + 1, 70), 12);
    EXPECT_EQ(c->GetPixel(caret - 3, 70), 15);
    EXPECT_EQ(c->GetPixel(caret + 2, 70), 15);
    EXPECT_TRUE(MatchesGolden(*c, "text_edit"));
}

TEST_F(TextGolden, Scripts) {
    const char* lines[] = {
        "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2 "
        "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3 \xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", // ภาษาไทย น้ำ สวัสดี
        "Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t",                                                           // Tiếng Việt
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC",                           // Ελληνικά
        "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9",                                   // Русский
        "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87 \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",       // 简体中文 日本語
        "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",                                                       // 한국어
    };
    auto c = Sheet(220, 180, 7);
    const tFont& f = Font(7);
    for (i32 i = 0; i < 6; ++i) {
        const tString text(lines[i]);
        // Lines are 28 rows apart and each is measured over 26, so a line's box does not take in
        // the top of the next.
        const i32 y = 5 + 28 * i;
        c->DrawText(10, y, 0, 0, text);
        const tGlyph& g = GlyphFor(f, text.CharAt(0));
        const tBit bit = FirstInk(f, g);
        // Stops the test if the first character has no ink in this font, since -1 would point at a
        // wrong pixel below.
        ASSERT_GE(bit.row, 0) << i;
        EXPECT_EQ(c->GetPixel(10 + bit.column, y + g.top + bit.row), 0) << i;
        EXPECT_EQ(InkBox(*c, 15, y, y + 25).Width(), WidthIn(&f, text)) << i;
    }
    EXPECT_TRUE(MatchesGolden(*c, "text_scripts"));
}

} // namespace
