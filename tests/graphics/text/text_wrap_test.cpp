// Word wrap at a width: the cases at and around the width, hyphens, long words, breaks.
#include <gtest/gtest.h>

#include "graphics/canvas/font_table.h"
#include "graphics/text/text_wrap.h"
#include "text_fixture.h"

namespace {

// Limits are measured from the text itself, so each case sits exactly on the width or one pixel
// below it and does not depend on fixed pixel counts.
TEST(TextWrap, BreaksBetweenWordsAtTheWidth) {
    const tFont* font = FontTableEntry(5);
    // Its limit is measured without the vowel marks. The text stays on one line only if the marks
    // count as zero width.
    const tString thai = Text({0x0E01, 0x0E34, ' ', 0x0E01, 0x0E34});
    struct {
        const char* name;
        tString text;
        i32 width;
        tString wrapped;
    } const cases[] = {
        {"exact fit", tString("AB CD"), WidthIn(font, tString("AB CD")), tString("AB CD")},
        {"one pixel over", tString("AB CD"), WidthIn(font, tString("AB CD")) - 1, tString("AB\nCD")},
        {"spaces dropped at the break", tString("AB   CD  "), WidthIn(font, tString("AB CD")), tString("AB\nCD")},
        {"hyphen ends the line", tString("AB-CD"), WidthIn(font, tString("AB-CD")) - 1, tString("AB-\nCD")},
        {"hyphen fits", tString("AB-CD"), WidthIn(font, tString("AB-CD")), tString("AB-CD")},
        {"long word alone", tString("A BBBBBBBB C"), WidthIn(font, tString("A BB")), tString("A\nBBBBBBBB\nC")},
        {"line break kept", tString("AB\nCD EF"), 1000, tString("AB\nCD EF")},
        {"breaks in a row", tString("A\n\n\nB"), 1000, tString("A\n\n\nB")},
        {"width 0", tString("A B"), 0, tString("A\nB")},
        {"empty", tString(""), 100, tString("")},
        {"marks do not wrap early", thai, WidthIn(font, Text({0x0E01, ' ', 0x0E01})), thai},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tString out("junk");
        tTextSize size{7, 7}, measured;
        EXPECT_EQ(WrapTextToWidth(font, c.text, c.width, out, size), 0);
        EXPECT_EQ(out, c.wrapped);
        // The size handed back must be that of the wrapped text, not of the input.
        GetTextExtent(font, out, measured);
        EXPECT_EQ(size.width, measured.width);
        EXPECT_EQ(size.height, measured.height);
        // Two kinds of case may exceed the limit: width 0, where each word still gets its own
        // line, and a word too long for the limit, which is left whole instead of being split.
        if (c.width > 0 && c.wrapped.Find(tString("BBBBBBBB")) < 0) {
            EXPECT_LE(size.width, c.width);
        }
    }
    tString out("junk");
    tTextSize size{7, 7};
    // Without a font the call returns 1, and the old contents of both outputs must be cleared.
    EXPECT_EQ(WrapTextToWidth(nullptr, tString("A B"), 10, out, size), 1);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(size.width + size.height, 0);
}

} // namespace
