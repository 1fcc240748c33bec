// The ink box of a text: the pixels DrawText sets, worked out without drawing.
#include <gtest/gtest.h>

#include "graphics/text/text_flags.h"
#include "graphics/text/text_ink.h"
#include "lib/text/string.h"
#include "text_draw_fixture.h"

namespace text_ink_test {

// Drawn on a canvas, with a halo colour of its own where asked, the box of the pixels
// that differ from the background is the box worked out.
TEST_F(TextDrawTest, InkBoxIsWhatDrawingSets) {
    struct tCase {
        i32 font;
        const char* text;
        u32 flags;
    };
    const tCase cases[] = {
        {14, "50", kTextHalo | kTextSizeMiddle | kTextCentre},
        {16, "200kHz", kTextHalo | kTextBottom | kTextCentre},
        {18, "60.3", kTextCentre | kTextSizeMiddle | kTextHalo},
        {15, "49", kTextRaise | kTextHalo},
        {16, "Contrast Pot 0", kTextHighlight},
        {5, "Stopped", kTextShadow},
        {9, "Two\nlines", kTextCentre | kTextMiddle},
        {16, " x ", 0},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "font " << c.font << " \"" << c.text << "\" flags 0x" << std::hex << c.flags);
        auto canvas = Canvas(480, 200, c.font);
        const tString text(c.text);
        canvas->DrawText(150, 100, c.flags, 0, text);
        const tInkBox drawn = InkBox(*canvas, 0);
        const tRect box = TextInkBox(FontTableEntry(c.font), text, 150, 100, c.flags);
        ASSERT_FALSE(drawn.Empty());
        EXPECT_EQ((tInkBox{box.left, box.top, box.right, box.bottom}), drawn);
    }
    EXPECT_FALSE(TextInkBox(FontTableEntry(16), tString(""), 0, 0, 0).IsValid());
    EXPECT_FALSE(TextInkBox(FontTableEntry(16), tString("   "), 0, 0, 0).IsValid());
    EXPECT_FALSE(TextInkBox(nullptr, tString("0"), 0, 0, 0).IsValid());
}

TEST(TextInkBoxes, MeetWhenTheyShareAPixelOrComeWithinTheGap) {
    const tRect a{10, 10, 19, 19};
    EXPECT_TRUE(InkBoxesMeet(a, tRect{19, 19, 30, 30}));
    EXPECT_FALSE(InkBoxesMeet(a, tRect{20, 10, 30, 19}));
    EXPECT_TRUE(InkBoxesMeet(a, tRect{20, 10, 30, 19}, 1));
    EXPECT_FALSE(InkBoxesMeet(a, tRect{22, 10, 30, 19}, 1));
    EXPECT_FALSE(InkBoxesMeet(a, tRect{10, 21, 19, 30}, 1));
    EXPECT_FALSE(InkBoxesMeet(a, tRect{1, 1, 0, 0}, 5));
}

} // namespace text_ink_test
