// The unrecognised-card box: its edges from the wrapped message, its picture, the English
// (UK) text, and Exit.
#include "systemui/unknown_format/unknown_format_window.h"

#include "tests/support/lcd_ink_box.h"
#include "tests/support/service_window_fixture.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {

TEST(UnknownFormatBox, EdgesAndCentresFromTheTextSize) {
    const struct {
        i32 width, height, icon;
        i32 left, top, right, bottom, textX, textY, iconX;
    } cases[] = {
        // One line: the icon makes the content 31 high.
        {150, 18, 31, 143, 220, 337, 285, 256, 264, 163},
        // An odd width and height truncate their halves.
        {151, 19, 31, 143, 220, 337, 285, 256, 264, 163},
        // Two and three lines wrapped at 240: taller than the icon.
        {240, 36, 31, 98, 217, 382, 288, 256, 264, 118},
        {240, 54, 31, 98, 208, 382, 297, 256, 264, 118},
        // Without an icon the content is the text alone and the text is centred.
        {150, 18, 0, 143, 226, 337, 279, 240, 264, 147},
    };
    for (const auto& c : cases) {
        const tUnknownFormatLayout l = UnknownFormatBox(c.width, c.height, c.icon);
        EXPECT_EQ(l.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(l.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(l.right, c.right) << c.width << "x" << c.height;
        EXPECT_EQ(l.bottom, c.bottom) << c.width << "x" << c.height;
        EXPECT_EQ(l.textX, c.textX) << c.width << "x" << c.height;
        EXPECT_EQ(l.textY, c.textY) << c.width << "x" << c.height;
        EXPECT_EQ(l.iconX, c.iconX) << c.width << "x" << c.height;
        EXPECT_EQ(l.iconY, l.textY);
        // Whatever the size, the box stays centred on (240, 252).
        EXPECT_EQ((l.left + l.right) / 2, 240);
        EXPECT_EQ((l.top + l.bottom) / 2, 252);
    }
}

class UnknownFormat : public ServiceWindowTest {
protected:
    tWndUnknownFormat* OpenBox() {
        return Open(kUnknownFormatWindow) ? Find<tWndUnknownFormat>(kUnknownFormatWindow) : nullptr;
    }
    tUnknownFormatLayout LayOut(const std::string& text) {
        tUnknownFormatLayout l;
        EXPECT_TRUE(unit.RunOnTask([&] { l = LayOutUnknownFormat(tString(text.c_str()), kUnknownFormatIconSize); }));
        return l;
    }
};

TEST_F(UnknownFormat, TheBoxOverThePageAndExitClosesIt) {
    ASSERT_TRUE(Boot());
    // A unit without cards shows no box at start.
    EXPECT_EQ(Find(kUnknownFormatWindow), nullptr);
    tWindow* page = Focused();
    const u8 pageTitleRow = unit.LcdPixel(240, 225);
    tWndUnknownFormat* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8Of(box->title), "Error");
    EXPECT_EQ(Utf8Of(box->Message()), "Unrecognized card format");
    EXPECT_EQ(box->ControlCount(), 0);
    // One line in font 15: content 31 high, rows 220..285, centred on x 240.
    const tUnknownFormatLayout l = LayOut("Unrecognized card format");
    EXPECT_LT(l.Width() - 45, kUnknownFormatWrapWidth);
    EXPECT_EQ(box->x, l.left);
    EXPECT_EQ(box->y, 220);
    EXPECT_EQ(box->Right(), l.right);
    EXPECT_EQ(box->Bottom(), 285);
    EXPECT_EQ(box->x + box->Right(), 480);

    // By hand: the page's grey just outside the box, the title bar's inside it, the icon
    // left of the text and the text right of it, both inside the box's content rows.
    EXPECT_EQ(unit.LcdPixel(box->x - 3, 252), unit.LcdPixel(box->Right() + 3, 252));
    const u8 face = unit.LcdPixel(box->x + 3, 283);
    EXPECT_NE(unit.LcdPixel(box->x + 3, 225), face);
    EXPECT_NE(unit.LcdPixel(240, 225), pageTitleRow);
    const tDifferingBox icon = InkBox(unit, face, box->x + 2, 250, l.iconX + 16, 283);
    EXPECT_EQ(icon.left, l.iconX - 15);
    EXPECT_EQ(icon.right, l.iconX + 15);
    EXPECT_GE(icon.top, 250);
    const tDifferingBox text = InkBox(unit, face, l.iconX + 17, 250, box->Right() - 2, 283);
    EXPECT_GE(text.left, l.textX - (l.Width() - 45) / 2 - 1);
    EXPECT_LE(text.right, l.textX + (l.Width() - 45) / 2 + 1);
    EXPECT_LE(text.top, l.textY);
    EXPECT_GE(text.bottom, l.textY);
    EXPECT_TRUE(unit.LcdMatchesGolden("unknown_card_box"));

    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(Find(kUnknownFormatWindow), nullptr);
    EXPECT_EQ(Focused(), page);
    EXPECT_EQ(unit.LcdPixel(240, 225), pageTitleRow);
}

TEST_F(UnknownFormat, TheUkTextAndALongerTextWrapAroundTheSameCentre) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().SetLanguage(1); }));
    ASSERT_TRUE(unit.RunFor(100));
    tWndUnknownFormat* box = OpenBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8Of(box->Message()), "Unrecognised card format");

    // A text three times as long wraps at 240 pixels: the box grows both ways around the
    // same centre.
    const tUnknownFormatLayout one = LayOut("Unrecognised card format");
    const tUnknownFormatLayout longer =
        LayOut("Unrecognised card format. Unrecognised card format. Unrecognised card format.");
    EXPECT_LE(longer.Width() - 45, kUnknownFormatWrapWidth);
    EXPECT_GT(longer.Width(), one.Width());
    EXPECT_GT(longer.Height(), one.Height());
    EXPECT_NE(Utf8Of(longer.wrapped).find('\n'), std::string::npos);
    EXPECT_EQ((longer.left + longer.right) / 2, 240);
    EXPECT_EQ((longer.top + longer.bottom) / 2, 252);
}

} // namespace
