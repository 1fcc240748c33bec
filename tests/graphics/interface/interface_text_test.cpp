// The measuring operations of the Graphics interface: forwards for a font id; failures
// (no font, a null argument) zero every output.
#include <gtest/gtest.h>

#include <iterator>

#include "graphics/canvas/font_table.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_fit.h"
#include "lib/text/string.h"

namespace {

using tFailCheck = bool (*)(const i32* fontId, const tString* text);

// Each operation: true when it gives 1 with every output zeroed.
const tFailCheck kFailChecks[] = {
    [](const i32* id, const tString* text) {
        // GetFontMetrics takes no text, so a null `text` is turned into a null id here; this lets
        // the null-argument pass below cover this operation like the others.
        i32 h = 7, d = 7, s = 7, halo = 7;
        const u32 r = text ? tInterfaceGraphics().GetFontMetrics(id, &h, &d, &s, &halo)
                           : tInterfaceGraphics().GetFontMetrics(nullptr, &h, &d, &s, &halo);
        return r == 1 && h == 0 && d == 0 && s == 0 && halo == 0;
    },
    [](const i32* id, const tString* text) {
        // Both kinds of failure go through the same call: an id without a font, or a null text
        // passed straight on.
        tTextSize size{7, 7};
        return tInterfaceGraphics().GetTextSize(id, text, &size) == 1 && size.width == 0 && size.height == 0;
    },
    [](const i32* id, const tString* text) {
        // A range that lies within "Depth 12", so the range itself gives no reason to fail.
        const i32 first = 0, last = 3;
        tTextSize size{7, 7};
        i32 w = 7, x = 7;
        return tInterfaceGraphics().GetTextRangeSize(id, &first, &last, text, &size, &w, &x) == 1 &&
               size.width == 0 && size.height == 0 && w == 0 && x == 0;
    },
    [](const i32* id, const tString* text) {
        const i32 width = 100;
        // Starts with text in it, so an empty string afterwards shows that the call cleared it.
        tString out("junk");
        tTextSize size{7, 7};
        return tInterfaceGraphics().WrapText(id, text, &width, &out, &size) == 1 && out.IsEmpty() &&
               size.width == 0 && size.height == 0;
    },
    [](const i32* id, const tString* text) {
        // An ordinary box, which leaves the font id or the text as the cause of the failure.
        const i32 width = 100, height = 100;
        i32 outId = 7;
        tString out("junk");
        tTextSize size{7, 7};
        return tInterfaceGraphics().FitText(id, text, &width, &height, &outId, &out, &size) == 1 && outId == 0 &&
               out.IsEmpty() && size.width == 0 && size.height == 0;
    },
    [](const i32* id, const tString* text) {
        const i32 width = 100, height = 100;
        i32 outId = 7;
        tString out("junk");
        tTextSize size{7, 7};
        return tInterfaceGraphics().ShrinkTextToFit(id, text, &width, &height, &outId, &out, &size) == 1 &&
               outId == 0 && out.IsEmpty() && size.width == 0 && size.height == 0;
    },
    [](const i32* id, const tString* text) {
        const i32 wanted = 16, width = 100;
        i32 outId = 7;
        return tInterfaceGraphics().FindFontBySize(id, text, &wanted, &width, &outId) == 1 && outId == 0;
    },
};

// Runs each operation through both kinds of failure. `op` in a failure message is the position in
// kFailChecks, so the order of that table identifies the operation.
TEST(InterfaceText, FailuresZeroEveryOutput) {
    const tString text("Depth 12");
    for (size_t op = 0; op < std::size(kFailChecks); ++op) {
        // Ids without a font: not only those below 1 and at the high end, but also 8, right after
        // font 7 that the next test uses.
        for (i32 id : {-1, 0, 8, 22, 26, 27, 30}) EXPECT_TRUE(kFailChecks[op](&id, &text)) << "op " << op << " id " << id;
        // Font 5 exists, so here only the null argument can cause the failure.
        const i32 five = 5;
        EXPECT_TRUE(kFailChecks[op](&five, nullptr)) << "op " << op << " null argument";
    }
}

// Checks the forwarding by making the same request directly to the text functions, or by values
// known for font 7, whose line height is 25.
TEST(InterfaceText, ForwardsForAFontId) {
    tInterfaceGraphics g;
    const tString text("Depth alarm at shallow water");
    // Width 60 is too narrow for the text on one line, while height 1000 leaves plenty of room for
    // wrapped lines.
    const i32 id = 7, first = 2, last = 4, width = 60, height = 1000, wanted = 12;
    tTextSize size, expected;
    ASSERT_EQ(g.GetTextSize(&id, &text, &size), 0u);
    // The direct measurement with the same table entry; the interface must give the same width.
    GetTextExtent(FontTableEntry(7), text, expected);
    EXPECT_EQ(size.width, expected.width);
    EXPECT_EQ(size.height, 25);
    i32 rangeWidth = 0, rangeStart = 0;
    ASSERT_EQ(g.GetTextRangeSize(&id, &first, &last, &text, &size, &rangeWidth, &rangeStart), 0u);
    EXPECT_GT(rangeWidth, 0);
    // The range begins at character 2, so the text before it puts its start to the right of 0.
    EXPECT_GT(rangeStart, 0);
    tString out;
    ASSERT_EQ(g.WrapText(&id, &text, &width, &out, &size), 0u);
    // More than the 25 of a single line, so the text was really wrapped.
    EXPECT_GT(size.height, 25);
    i32 outId = 0;
    ASSERT_EQ(g.FitText(&id, &text, &width, &height, &outId, &out, &size), 0u);
    i32 expectedId = 0;
    tString expectedText;
    // The same box given to the fitting function itself; font id, text and height must all agree.
    FitTextToBox(7, text, width, height, expectedId, expectedText, expected);
    EXPECT_EQ(outId, expectedId);
    EXPECT_EQ(out, expectedText);
    EXPECT_EQ(size.height, expected.height);
    // `height` is passed as the width limit: 1000 is wide enough not to restrict the choice, so
    // the wanted size of 12 decides and picks font 5.
    ASSERT_EQ(g.FindFontBySize(&id, &text, &wanted, &height, &outId), 0u);
    EXPECT_EQ(outId, 5);
    i32 h = 0, descent = 0, sz = 0, halo = 0;
    ASSERT_EQ(g.GetFontMetrics(&id, &h, &descent, &sz, &halo), 0u);
    EXPECT_EQ(h, 25);
}

} // namespace
