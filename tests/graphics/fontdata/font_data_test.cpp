// The committed built-in fonts: index space, coverage, glyph shapes, halos and metrics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "font_fixture.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_metrics.h"
#include "graphics/fonts/font_names.h"
#include "lib/text/string.h"
#include "lib/text/text_tables.h"
#include "tests/graphics/unit_texts.h"

#include <iterator>
#include <vector>

namespace {

// The check here is nonfatal because a function that returns a value cannot use the ASSERT macros.
// For an id with no font the failure is recorded and a shared, value-initialised font is returned,
// so the caller still gets a valid reference.
const tFont& FontOf(i32 id) {
    const tFont* font = FontTableEntry(id);
    EXPECT_NE(font, nullptr) << "font " << id;
    static const tFont none{};
    return font ? *font : none;
}

// A character outside the index list maps to 0 and so yields glyph 0, without any failure here.
// Callers that need the character to exist must check its index themselves.
const tGlyph& GlyphOf(const tFont& font, u16 c) { return font.glyphs[GlyphIndexOf(c)]; }

// Decodes through tString, so the result holds the 16-bit units that the index lookup takes, not
// UTF-8 bytes.
std::vector<u16> Chars(const char* utf8) {
    const tString text(utf8);
    std::vector<u16> chars;
    for (i32 i = 0; i < text.Length(); ++i) chars.push_back(text.CharAt(i));
    return chars;
}

// The order of the list is part of the font files' meaning, as glyph records are found by index
// alone. A change to the list therefore needs the fonts made again.
TEST(FontData, FixedIndicesAndTheListedOrder) {
    EXPECT_EQ(GlyphIndexOf(0x000A), 1);
    EXPECT_EQ(GlyphIndexOf(0x000D), 2);
    EXPECT_EQ(GlyphIndexOf(0x0009), 3);
    EXPECT_EQ(GlyphIndexOf(u16(' ')), 4);
    // 'A' lies 33 code points after the space, and 4 + 33 = 37.
    EXPECT_EQ(GlyphIndexOf(u16('A')), 37);
    // 0 is the answer for a character without an index, which is why real indices start at 1.
    EXPECT_EQ(GlyphIndexOf(0), 0);
    EXPECT_EQ(GlyphIndexOf(0xFFFF), 0);
    const std::vector<u16> list = ListedCharacters();
    ASSERT_LT(list.size(), 32767u);
    u32 mapped = 0;
    // The counter is wider than 16 bits because a u16 would wrap at 0xFFFF and the loop would not
    // end. The count rules out strays only together with the loop below, which proves that each
    // listed character has its own index.
    for (u32 c = 0; c <= 0xFFFF; ++c) mapped += GlyphIndexOf(u16(c)) != 0;
    EXPECT_EQ(mapped, list.size()); // nothing outside the list has an index
    for (size_t i = 0; i < list.size(); ++i)
        ASSERT_EQ(GlyphIndexOf(list[i]), i + 1) << std::hex << list[i];
    // The whole block of Hangul syllables must be mapped, whatever the list says.
    for (u32 c = 0xAC00; c <= 0xD7A3; ++c) ASSERT_NE(GlyphIndexOf(u16(c)), 0) << std::hex << c;
}

TEST(FontData, TextFontsHoldEveryIndexNumericFontsOnlyLatin1) {
    const std::vector<u16> list = ListedCharacters();
    for (i32 id : kTextFontIds) {
        const tFont& font = FontOf(id);
        // One record more than the list, because record 0 belongs to characters without an index.
        ASSERT_EQ(font.glyphCount, list.size() + 1) << id;
        EXPECT_EQ(font.glyphs[0].advance, -1);
        for (size_t i = 0; i < list.size(); ++i) {
            const tGlyph& g = font.glyphs[i + 1];
            ASSERT_GE(g.advance, 0) << "font " << id << " U+" << std::hex << list[i];
            // Blank glyphs are spaces, controls and format characters only.
            const u16 c = list[i];
            // The comparison works both ways: a visible character without rows fails, and so does
            // a space that has ink.
            const bool blank = c < 0x21 || c == 0xA0 || c == 0x034F || (c >= 0x2000 && c <= 0x200F) || c == 0x3000;
            EXPECT_EQ(g.rows == 0, blank) << "font " << id << " U+" << std::hex << c;
        }
    }
    // The numeric fonts keep a record for every index too, so one index lookup serves both kinds
    // of font. A character above 0xFF is marked absent by a negative advance.
    for (i32 id : kNumericFontIds) {
        const tFont& font = FontOf(id);
        ASSERT_EQ(font.glyphCount, list.size() + 1) << id;
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(font.glyphs[i + 1].advance < 0, list[i] > 0xFF) << "font " << id << " U+" << std::hex << list[i];
    }
}

// The language window's names and the masked-edit character sets, also upper-cased.
TEST(FontData, LanguageNamesAndCharacterSetsAreDrawnInFonts7And15) {
    std::vector<const char*> texts = LanguageNames();
    texts.insert(texts.end(), {
        "0123456789", " *", "+-", "ABCDEFGHJKLMNOPQRSTUVWXYZ", "APNSWECFUDRL",
        " abcdefghijklmnopqrstuvwxyz!#&*()-/'.,0123456789",
        " aàâbcçdeéêëèfghïiîjklmnoôpqrstuùûvwxyz", "OEDG", " aábcdeéfghiíjklmnñoópqrstuúüvwxyz!¡", "DI",
        "ARßäöü", "SGSD aàbcdeèéfghiìîíjklmnoòó", "VØHV æøå", "VOUN", "NZWOVN aàáâäbcdeèéêëfghiìíîïjklmnoòóôöùúûü",
        "OV", "PPZWGDPL aąbcćdeęfghijklłmnńoóprsśtuwyzźż", "ON", " aàáâãbcçdeéêfghiíjklmnoòóôõpqrstuúü",
        "DPSJZVHDPL aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzž", "ÉDNKFLJB",
        "СЮЗВВНПЛ абвгдежзийклмнопрстуфхцчшщъыьэюяё", "ДППП ЗСЦФ ЗИ ДЛ",
        "ΒΝΔΑΚΦΠΚ αάβγδεέζηήθιίϊΐκλμνξοόπρςστυύϋΰφχψω", "AP 南北东西上下左右", "AP (Sang - Chieu) Bac Nam",
    });
    for (i32 id : {7, 15}) {
        const tFont& font = FontOf(id);
        // Each character is tried as written and upper-cased, since a capital may lie far from its
        // small letter in the list and be missing on its own.
        for (const char* text : texts)
            for (u16 c : Chars(text))
                for (u16 shown : {c, UpperCaseOf(c)}) {
                    // Taking the glyph before the index is checked does no harm: an unmapped
                    // character gives record 0, and the assertion that follows ends the test.
                    const tGlyph& g = GlyphOf(font, shown);
                    ASSERT_NE(GlyphIndexOf(shown), 0) << text << " U+" << std::hex << shown;
                    EXPECT_GT(g.advance, 0) << text << " U+" << std::hex << shown;
                    EXPECT_EQ(g.rows > 0, shown != u16(' ')) << text << " U+" << std::hex << shown;
                }
    }
}

// Equal advances keep a changing number from shifting sideways. The digits are therefore left out
// of the ink-width test further down, where advance and width must agree.
TEST(FontData, DigitsShareOneAdvance) {
    for (i32 id : {5, 6, 7, 9, 14, 15, 16, 18, 19, 20, 21}) {
        const tFont& font = FontOf(id);
        const i8 zero = GlyphOf(font, u16('0')).advance;
        for (u16 d = '1'; d <= '9'; ++d) EXPECT_EQ(GlyphOf(font, d).advance, zero) << "font " << id << " " << char(d);
        // The narrow "1" may have space around it, but its bitmap must not be wider than the
        // shared advance.
        EXPECT_GE(zero, GlyphOf(font, u16('1')).width);
    }
}

// Every glyph of the Latin-1, Greek and Thai rows and a spread of the rest: the halo is the
// glyph dilated by a 5 x 5 square, two rows and columns larger on every side.
TEST(FontData, HalosEqualTheDilatedGlyph) {
    const std::vector<u16> list = ListedCharacters();
    for (i32 id : {5, 6, 7, 9, 14, 15, 16, 18, 19, 20, 21}) {
        const tFont& font = FontOf(id);
        ASSERT_EQ(font.halo, 2);
        for (size_t i = 0; i < list.size(); ++i) {
            // Everything up to the end of the Thai block is checked, and beyond it only every 41st
            // index, because the loops below visit 25 glyph cells for each halo pixel.
            if (list[i] > 0x0E7F && i % 41 != 0) continue;
            const tGlyph& g = font.glyphs[i + 1];
            if (g.rows <= 0) continue;
            // A pitch counts bits. With a multiple of 8 each halo row takes whole bytes.
            ASSERT_EQ(g.haloPitch % 8, 0);
            ASSERT_GE(g.haloPitch, g.width + 4);
            ASSERT_GE(g.pitch, g.width);
            // The columns run to the pitch, not just to width + 4, so the padding is checked as
            // well. From column width + 4 on, the smallest gc is width, which is outside the
            // glyph, so those bits must be clear.
            for (i32 r = 0; r < g.rows + 4; ++r)
                for (i32 c = 0; c < g.haloPitch; ++c) {
                    bool grown = false;
                    for (i32 dr = -2; dr <= 2; ++dr)
                        for (i32 dc = -2; dc <= 2; ++dc) {
                            // Halo cell (r, c) lies over glyph cell (r - 2, c - 2). For halo cell
                            // (0, 0) the square covers glyph rows and columns -4 to 0, so only
                            // glyph pixel (0, 0) can set it.
                            const i32 gr = r - 2 + dr, gc = c - 2 + dc;
                            // The range tests must come before GlyphBit, which checks no bounds
                            // and would read bits of another row or glyph.
                            grown |= gr >= 0 && gr < g.rows && gc >= 0 && gc < g.width && GlyphBit(font, g, gr, gc);
                        }
                    ASSERT_EQ(HaloBit(font, g, r, c), grown)
                        << "font " << id << " U+" << std::hex << list[i] << std::dec << " at " << r << "," << c;
                }
        }
    }
}

// Ordinary glyphs start at their first ink column and end at their last: the advance is
// the ink width; no bits beyond it; the first and last rows hold ink.
TEST(FontData, OrdinaryGlyphsHaveInkInTheirFirstAndLastColumnsAndRows) {
    const std::vector<u16> list = ListedCharacters();
    for (i32 id : {5, 6, 7, 9, 14, 15, 16, 18, 19, 20, 21}) {
        const tFont& font = FontOf(id);
        for (size_t i = 0; i < list.size(); ++i) {
            const u16 c = list[i];
            const tGlyph& g = font.glyphs[i + 1];
            // Combining marks and digits have an advance that need not equal their ink width, and
            // blank glyphs have no rows to look at.
            if (g.rows <= 0 || g.combining || (c >= '0' && c <= '9')) continue;
            ASSERT_EQ(g.advance, g.width) << "font " << id << " U+" << std::hex << c;
            bool first = false, last = false, top = false, bottom = false, beyond = false;
            for (i32 r = 0; r < g.rows; ++r) {
                first |= GlyphBit(font, g, r, 0);
                last |= GlyphBit(font, g, r, g.advance - 1);
                // Bits between the advance and the pitch are padding and must be clear.
                for (i32 col = g.advance; col < g.pitch; ++col) beyond |= GlyphBit(font, g, r, col);
            }
            for (i32 col = 0; col < g.advance; ++col) {
                top |= GlyphBit(font, g, 0, col);
                bottom |= GlyphBit(font, g, g.rows - 1, col);
            }
            ASSERT_TRUE(first && last && top && bottom && !beyond) << "font " << id << " U+" << std::hex << c;
        }
    }
}

// Both directions count: a mark without the flag fails, and so does a plain letter with it. The
// numeric fonts are left out.
TEST(FontData, CombiningFlagsExactlyOnTheListedMarks) {
    const std::vector<u16> list = ListedCharacters();
    for (i32 id : kTextFontIds) {
        const tFont& font = FontOf(id);
        for (size_t i = 0; i < list.size(); ++i)
            ASSERT_EQ(font.glyphs[i + 1].combining, IsListedMark(list[i]) ? 1 : 0)
                << "font " << id << " U+" << std::hex << list[i];
    }
}

// Latin, Greek and Cyrillic letters fit the line; "H" is at most the size; numerals rest on
// the last row; Thai and CJK sit on the same baseline.
TEST(FontData, GlyphsFitTheLine) {
    const std::vector<u16> list = ListedCharacters();
    for (i32 id : {5, 6, 7, 9, 14, 15, 16, 18, 19, 20, 21}) {
        const tFont& font = FontOf(id);
        SCOPED_TRACE(testing::Message() << "font " << id);
        EXPECT_LE(GlyphOf(font, u16('H')).rows, font.size);
        // A descent of 0 picks out the numeric fonts, which have no baseline above the last row.
        // Only the lowest digit has to reach the line's height, and the letter checks are skipped.
        if (font.descent == 0) {
            i32 lowest = 0;
            for (u16 d = '0'; d <= '9'; ++d) lowest = std::max(lowest, GlyphOf(font, d).top + GlyphOf(font, d).rows);
            EXPECT_EQ(lowest, font.height);
            continue;
        }
        // The baseline is counted in rows from the top. Font 5 has height 19 and descent 4, so "H"
        // must end after row 15.
        const i32 baseline = font.height - font.descent;
        EXPECT_EQ(GlyphOf(font, u16('H')).top + GlyphOf(font, u16('H')).rows, baseline);
        for (u16 c : list) {
            // Only these ranges must stay inside the line. Other characters, and combining marks
            // within the ranges, may reach beyond it.
            const bool letter = (c > 0x20 && c < 0x250) || (c >= 0x370 && c < 0x500);
            const tGlyph& g = GlyphOf(font, c);
            if (!letter || g.combining || g.rows == 0) continue;
            EXPECT_GE(g.top, 0) << std::hex << c;
            EXPECT_LE(g.top + g.rows, font.height) << std::hex << c;
        }
        // Thai consonants as high as "x".
        EXPECT_LE(GlyphOf(font, 0x0E01).rows, GlyphOf(font, u16('x')).rows);
        EXPECT_EQ(GlyphOf(font, 0x0E01).top + GlyphOf(font, 0x0E01).rows, baseline);
    }
}

// A result of 0 means that the id has a font, and 1 that it has none. In the second case all four
// outputs are expected to be 0.
TEST(FontData, MetricsOfEveryId) {
    struct {
        i32 id, result, height, descent, size, lineGap, spacing;
    } const cases[] = {
        {-1, 1, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 0},   {4, 1, 0, 0, 0, 0, 0},    {5, 0, 19, 4, 12, 2, 2},
        {6, 0, 23, 5, 14, 2, 2}, {7, 0, 25, 5, 16, 2, 2}, {8, 1, 0, 0, 0, 0, 0},    {9, 0, 35, 8, 21, 2, 2},
        {10, 1, 0, 0, 0, 0, 0}, {13, 1, 0, 0, 0, 0, 0},  {14, 0, 16, 4, 9, 2, 1},  {15, 0, 19, 4, 12, 2, 2},
        {16, 0, 25, 5, 16, 2, 2}, {17, 1, 0, 0, 0, 0, 0}, {18, 0, 29, 0, 29, 2, 3}, {19, 0, 36, 0, 36, 5, 2},
        {20, 0, 49, 0, 49, 5, 2}, {21, 0, 73, 0, 73, 5, 3}, {22, 1, 0, 0, 0, 0, 0}, {23, 1, 0, 0, 0, 0, 0},
        {24, 1, 0, 0, 0, 0, 0}, {25, 1, 0, 0, 0, 0, 0},  {26, 1, 0, 0, 0, 0, 0},   {27, 1, 0, 0, 0, 0, 0},
        {30, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id);
        // The outputs start at 7 so that a call which leaves them untouched for a missing font is
        // noticed.
        i32 height = 7, descent = 7, size = 7, halo = 7;
        EXPECT_EQ(GetFontMetrics(c.id, &height, &descent, &size, &halo), c.result);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(descent, c.descent);
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(halo, c.result == 0 ? 2 : 0);
        const tFont* font = FontTableEntry(c.id);
        // The metrics call and the font table must agree on which ids exist.
        ASSERT_EQ(font != nullptr, c.result == 0);
        if (font) {
            EXPECT_EQ(font->lineGap, c.lineGap);
            EXPECT_EQ(font->spacing, c.spacing);
        }
    }
    // Each output pointer may be null.
    EXPECT_EQ(GetFontMetrics(5, nullptr, nullptr, nullptr, nullptr), 0);
}

// A name does not imply a font: id 17 is named here, though its metrics call reports none. Ids
// from 0 to 27 are in range, and either side of that gives null.
TEST(FontData, TwentyEightNames) {
    EXPECT_STREQ(FontIdName(0), "PLAIN_START");
    EXPECT_STREQ(FontIdName(9), "PLAIN_22");
    EXPECT_STREQ(FontIdName(17), "BOLD_NUMERIC_22");
    EXPECT_STREQ(FontIdName(25), "BLOCK_3x5");
    EXPECT_STREQ(FontIdName(27), "LAST");
    EXPECT_EQ(FontIdName(-1), nullptr);
    EXPECT_EQ(FontIdName(28), nullptr);
}

// A damaged font file is refused rather than read past its end.
TEST(FontData, DamagedFontFilesAreRefused) {
    const tFont& font = FontOf(5);
    // The glyph records follow the header directly, so stepping back by the header's size finds
    // the start of the embedded file.
    const u8* begin = reinterpret_cast<const u8*>(font.glyphs) - kFontFileHeaderSize;
    // The four bytes before the bitmaps hold their length, lowest byte first. Adding it to the
    // offset of the bitmaps gives the size of the file.
    const size_t size = size_t(font.bitmaps - begin) + (font.bitmaps[-4] | font.bitmaps[-3] << 8 | font.bitmaps[-2] << 16 | font.bitmaps[-1] << 24);
    tFont read{};
    ASSERT_TRUE(ReadFontFile(begin, size, read));
    // The font read points into the caller's buffer and copies nothing, so the buffer must outlive
    // it.
    EXPECT_EQ(read.glyphs, font.glyphs);
    // The embedded data is constant, so the damage is done to a copy.
    std::vector<u8> copy(begin, begin + size);
    EXPECT_FALSE(ReadFontFile(copy.data(), size - 1, read));  // the block cut short
    EXPECT_FALSE(ReadFontFile(copy.data(), 15, read));        // no header
    EXPECT_FALSE(ReadFontFile(nullptr, 0, read));
    copy[0] = 'X';
    EXPECT_FALSE(ReadFontFile(copy.data(), size, read));      // wrong magic
    // The magic is put right again, so that the next refusal can only come from the record count.
    copy[0] = 'F';
    copy[12] = 0xFF;
    copy[13] = 0xFF;                                          // more records than the file holds
    EXPECT_FALSE(ReadFontFile(copy.data(), size, read));
}

} // namespace
