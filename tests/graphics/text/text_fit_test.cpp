// Font families, fitting a text into a box and choosing a font by size.
#include <gtest/gtest.h>

#include "graphics/canvas/font_table.h"
#include "graphics/text/font_by_size.h"
#include "graphics/text/font_family.h"
#include "graphics/text/text_fit.h"
#include "graphics/text/text_wrap.h"
#include "text_fixture.h"

namespace {

// The runs of neighbouring ids here are 5 to 7, 14 to 16 and 18 to 21, and -1 means no neighbour
// on that side. Id 9 stands alone, and ids such as 8, 22, -1 and 27 get -1 both ways instead of a
// neighbour by number.
TEST(FontFamily, StepsStayWithinTheRunOfFonts) {
    struct {
        i32 id, smaller, larger;
    } const cases[] = {
        {5, -1, 6},  {6, 5, 7},    {7, 6, -1},   {8, -1, -1},  {9, -1, -1},  {14, -1, 15}, {16, 15, -1},
        {18, -1, 19}, {21, 20, -1}, {22, -1, -1}, {-1, -1, -1}, {0, -1, -1},  {26, -1, -1}, {27, -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmallerFontId(c.id), c.smaller) << c.id;
        EXPECT_EQ(LargerFontId(c.id), c.larger) << c.id;
    }
}

TEST(FitTextToBox, StepsDownOrWraps) {
    const tString text("Depth alarm shallow");
    // The widths are measured, not written down, so the limits follow the font data. The two
    // checks below keep the "one step down" case honest: at width w6 the text is too wide in font
    // 7, fits in font 6, and is not beyond three times the limit, where wrapping would take over.
    const i32 w6 = WidthIn(FontTableEntry(6), text), w7 = WidthIn(FontTableEntry(7), text);
    ASSERT_LT(w6, w7);
    ASSERT_LE(w7, 3 * w6);
    // Words that fit the width in font 7, together more than three times as wide.
    const tString words("Depth alarm at shallow water now");
    const i32 narrow = WidthIn(FontTableEntry(7), tString("shallow"));
    ASSERT_GT(WidthIn(FontTableEntry(7), words), 3 * narrow);
    tString wrapped7, wrapped5;
    tTextSize size7, size5;
    WrapTextToWidth(FontTableEntry(7), words, narrow, wrapped7, size7);
    WrapTextToWidth(FontTableEntry(5), words, narrow, wrapped5, size5);
    // The first two cases pass a height of 1 and still succeed, so the height does not matter to a
    // text that fits unwrapped. It matters once the words are wrapped: 1000 keeps font 7, while 1
    // steps down to font 5, which is returned with result 0 although it is too high as well.
    struct {
        const char* name;
        tString text;
        i32 id, maxWidth, maxHeight, outId;
        tString out;
    } const cases[] = {
        {"fits", text, 7, w7, 1, 7, text},
        {"one step down", text, 7, w6, 1, 6, text},
        {"beyond three widths: wrapped in the given font", words, 7, narrow, 1000, 7, wrapped7},
        {"wrapped too high: down to the family's end", words, 7, narrow, 1, 5, wrapped5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The outputs start with values no case expects, so a result left unwritten shows up.
        i32 id = -7;
        tString out("junk");
        tTextSize size{7, 7};
        EXPECT_EQ(FitTextToBox(c.id, c.text, c.maxWidth, c.maxHeight, id, out, size), 0);
        EXPECT_EQ(id, c.outId);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(size.width, WidthIn(FontTableEntry(id), out));
    }
    // One line in font 7 is 25 high, so this proves the words were really broken into several
    // lines.
    EXPECT_GT(size7.height, 25);
    // Ids without a font, 22 among them, fail with every output zeroed.
    for (i32 id : {8, 22, -1, 27, 30}) {
        i32 outId = 7;
        tString out("junk");
        tTextSize size{7, 7};
        EXPECT_EQ(FitTextToBox(id, text, 100, 100, outId, out, size), 1) << id;
        EXPECT_EQ(outId, 0);
        EXPECT_TRUE(out.IsEmpty());
        EXPECT_EQ(size.width + size.height, 0);
        outId = 7;
        EXPECT_EQ(ShrinkTextToFit(id, text, 100, 100, outId, out, size), 1) << id;
        EXPECT_EQ(outId, 0);
    }
}

TEST(ShrinkTextToFit, StepsDownUntilBelowTheHeight) {
    const tString text("Depth alarm shallow");
    i32 id = 0;
    tString out;
    tTextSize size;
    // The text measures 25 high in font 7, so a limit of 26 keeps the font and a limit of 25 does
    // not.
    EXPECT_EQ(ShrinkTextToFit(7, text, 1000, 26, id, out, size), 0);
    EXPECT_EQ(id, 7);
    EXPECT_EQ(size.height, 25);
    EXPECT_EQ(ShrinkTextToFit(7, text, 1000, 25, id, out, size), 0); // not below: step down
    EXPECT_EQ(id, 6);
    // No font of the family is below 5, yet the call succeeds with the smallest one, so callers
    // can't take 0 to mean that the text fits.
    EXPECT_EQ(ShrinkTextToFit(7, text, 1000, 5, id, out, size), 0);
    EXPECT_EQ(id, 5);
    EXPECT_EQ(out, text);
}

TEST(FindFontBySize, MovesUpOrDownTheFamilyThenNarrows) {
    const tString text("12.5");
    const i32 w6 = WidthIn(FontTableEntry(6), text);
    // The wanted size picks the font first: from font 5, size 15 gives font 6 and size 16 gives
    // font 7. The width can then only move it down: size 16 with limit w6 ends at 6, and a limit
    // of 0 ends at 5, still with result 0. Ids without a font give 1 and id 0.
    struct {
        i32 id, wanted, maxWidth, result, outId;
    } const cases[] = {
        {5, 16, 1000, 0, 7},  {5, 15, 1000, 0, 6}, {6, 100, 1000, 0, 7}, {7, 12, 1000, 0, 5},
        {7, 1, 1000, 0, 5},   {9, 1, 1000, 0, 9},  {14, 12, 1000, 0, 15}, {18, 40, 1000, 0, 19},
        {21, 30, 1000, 0, 18}, {18, 73, 1000, 0, 21}, {5, 16, w6, 0, 6},   {7, 16, 0, 0, 5},
        {8, 16, 1000, 1, 0},  {-1, 16, 1000, 1, 0}, {27, 16, 1000, 1, 0}, {22, 16, 1000, 1, 0},
    };
    for (const auto& c : cases) {
        i32 id = 7;
        EXPECT_EQ(FindFontBySize(c.id, text, c.wanted, c.maxWidth, id), c.result) << c.id << " size " << c.wanted;
        EXPECT_EQ(id, c.outId) << c.id << " size " << c.wanted;
    }
}

} // namespace
