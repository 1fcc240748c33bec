// Measuring texts: extents, ranges, lines, and TextWidth, on the committed fonts.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/canvas/canvas.h"
#include "graphics/canvas/font_table.h"
#include "graphics/fonts/font_data.h"
#include "graphics/fonts/font_records.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_lines.h"
#include "lib/text/string.h"
#include "text_fixture.h"

namespace {

// Expected widths are sums of glyph advances with 2 pixels between neighbours and none after the
// last, so "AB" is a + 2 + b. Combining marks and code 0 add neither advance nor spacing: the Thai
// row with a vowel, a tone mark and 'A' has a single gap.
TEST(TextExtent, EdgeCasesInFont5) {
    const tFont& font = *FontTableEntry(5);
    const i32 a = Advance(font, 'A'), b = Advance(font, 'B');
    // Each further line adds 17 pixels to the first line's 19. A trailing break opens an empty
    // line that still counts, so "A\nAB\n" is three lines: 19 + 2 * 17 = 53.
    const i32 line = 19 + 2 - 4;
    struct {
        const char* name;
        tString text;
        i32 width, height;
    } const cases[] = {
        {"two letters", tString("AB"), a + 2 + b, 19},
        {"empty", tString(""), 0, 19},
        {"line break only", tString("\n"), 0, 19 + line},
        {"widest line", tString("A\nAB\n"), a + 2 + b, 19 + 2 * line},
        {"missing glyph moves the pen by -1", Text({'A', 0xFFFF, 'B'}), a + 2 - 1 + 2 + b, 19},
        {"missing glyph alone", Text({0xFFFF}), 0, 19},
        {"Thai base and upper vowel", Text({0x0E01, 0x0E34}), Advance(font, 0x0E01), 19},
        {"Thai base, vowel and tone mark", Text({0x0E01, 0x0E34, 0x0E48, 'A'}), Advance(font, 0x0E01) + 2 + a, 19},
        {"Latin base and acute", Text({'A', 0x0301}), a, 19},
        {"mark alone", Text({0x0301}), 0, 19},
        {"code 0 is never drawn", Text({'A', 0, 'B'}), a + 2 + b, 19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 7 rather than 0 shows that the zero results are written by the call, not
        // left over.
        tTextSize size{7, 7};
        EXPECT_EQ(GetTextExtent(&font, c.text, size), 0);
        EXPECT_EQ(size.width, c.width);
        EXPECT_EQ(size.height, c.height);
        if (c.text.FindChar(u16(10)) < 0) {
            EXPECT_EQ(tCanvas::TextWidth(c.text, &font), c.width);
        }
    }
    // Spacing 3 and a glyph the numeric font lacks.
    const tFont& numeric = *FontTableEntry(18);
    tTextSize size;
    GetTextExtent(&numeric, Text({'1', 0x0E01, '1'}), size);
    // The missing glyph steps back 1 but still gets its spacing of 3, a net 2, so the text is two
    // advances plus 5.
    EXPECT_EQ(size.width, 2 * Advance(numeric, '1') + 3 + (-1 + 3));
    EXPECT_EQ(size.height, 29);
}

TEST(TextExtent, WithoutAFontEverythingIsZero) {
    tTextSize size{7, 7};
    EXPECT_EQ(GetTextExtent(nullptr, tString("AB"), size), 1);
    EXPECT_EQ(size.width, 0);
    EXPECT_EQ(size.height, 0);
    i32 width = 7, start = 7;
    // The first call has zeroed the size, so it is set again for the range call to prove its own
    // writes.
    size = {7, 7};
    EXPECT_EQ(GetTextExtentRange(nullptr, 0, 1, tString("AB"), size, width, start), 1);
    EXPECT_EQ(size.width + size.height + width + start, 0);
    EXPECT_EQ(tCanvas::TextWidth(tString("AB"), nullptr), 0);
}

// A centred block of many lines: every line is measured, however many there are.
TEST(TextLines, AnyNumberOfLines) {
    const tFont& font = *FontTableEntry(7);
    tString text;
    for (i32 i = 0; i < 150; ++i) {
        // The break goes before each line except the first, so 149 breaks make 150 lines, and the
        // 'B' added after the loop joins the last one.
        if (i) text.Append(u16(10));
        text += tString(i == 120 ? "WWWWWWWWWW" : "A");
    }
    text += tString("B");
    i32 next = 0, count = 0;
    tTextLine line;
    i32 widest = 0, last = 0;
    // The position in next carries over from call to call, starting at 0, until no line is left.
    while (NextTextLine(font, text, &next, &line)) {
        ++count;
        widest = std::max(widest, line.width);
        last = line.width;
    }
    EXPECT_EQ(count, 150);
    EXPECT_EQ(widest, 10 * Advance(font, 'W') + 9 * 2);
    EXPECT_EQ(last, Advance(font, 'A') + 2 + Advance(font, 'B'));
    tTextSize size;
    GetTextExtent(&font, text, size);
    EXPECT_EQ(size.width, widest);
    // 150 lines of height 25 with a pitch of 22 come to 25 + 149 * 22 = 3303.
    EXPECT_EQ(size.height, 25 + 149 * (25 + 2 - 5));
}

// Both ends of a range are inclusive character indexes, and a line break takes an index too: in
// "AB\nCD", 1..3 is B, the break and C. The start is the pen before the first character, with the
// spacing that precedes it, which is why a start past "ABCD" includes four spacings of 2.
TEST(TextExtent, RangesAreClampedToTheText) {
    const tFont& font = *FontTableEntry(5);
    const i32 a = Advance(font, 'A'), b = Advance(font, 'B'), c = Advance(font, 'C'), d = Advance(font, 'D');
    struct {
        const char* text;
        i32 first, last, start, width;
    } const cases[] = {
        {"ABCD", 1, 2, a + 2, b + 2 + c},
        {"ABCD", 0, 0, 0, a},
        {"ABCD", -3, 1, 0, a + 2 + b},
        {"ABCD", 2, 99, a + 2 + b + 2, c + 2 + d},
        {"ABCD", 2, 1, a + 2 + b + 2, 0},            // first > last: empty
        {"ABCD", 10, 12, a + b + c + d + 8, 0},      // past the text: the pen after it
        {"", 0, 0, 0, 0},
        {"", -1, 5, 0, 0},
        {"AB\nCD", 3, 4, 0, c + 2 + d},               // the pen of the line
        {"AB\nCD", 1, 3, a + 2, std::max(b, c)},       // across the break: the widest part
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.text << " " << k.first << ".." << k.last);
        tTextSize size, whole;
        i32 width = 7, start = 7;
        EXPECT_EQ(GetTextExtentRange(&font, k.first, k.last, tString(k.text), size, width, start), 0);
        // The size reported along with a range is that of the whole text, whatever the range.
        GetTextExtent(&font, tString(k.text), whole);
        EXPECT_EQ(size.width, whole.width);
        EXPECT_EQ(size.height, whole.height);
        EXPECT_EQ(start, k.start);
        EXPECT_EQ(width, k.width);
    }
}

} // namespace
