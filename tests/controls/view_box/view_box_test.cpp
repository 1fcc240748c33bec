// The view box: line heights from the font, wrapped and unwrapped texts, images, the bars
// following the content, held Down and Up with their growing steps, the line grid on the
// way up, sideways scrolling, the ends, and the content height limit.
#include "tests/controls/control_fixture.h"
#include "controls/view_box/view_box.h"
#include "graphics/canvas/font_table.h"
#include "graphics/text/pen_step.h"
#include "tests/controls/key_driver.h"
#include "tests/support/trace_capture.h"

#include <string>
#include <vector>

namespace {

class ViewBox : public ControlTest {
protected:
    static i32 Step(i32 font) { return LineStep(*FontTableEntry(font)); }

    tViewBox& Make(u16 w, u16 h, u8 caption = 0) {
        box = std::make_unique<tViewBox>(tPoint16{10, 10}, tSize16{w, h}, *stream, caption);
        return *box;
    }

    void AddLines(i32 n) {
        for (i32 i = 0; i < n; ++i) box->AddText(tString(("line " + std::to_string(i)).c_str()), 1, 0);
    }

    std::unique_ptr<tViewBox> box;
};

TEST_F(ViewBox, TheLineHeightIsTheFontsLineStepAndNeverZero) {
    tViewBox& b = Make(200, 100);
    EXPECT_EQ(b.GetTypeId(), 13u);
    EXPECT_EQ(b.lineHeight, Step(7)); // already after Clear
    b.SetItemFont(5);
    b.AddText(tString("small"), 1, 0);
    EXPECT_EQ(b.lineHeight, Step(5));
    EXPECT_EQ(b.contentHeight, Step(5));
    b.SetItemFont(7);
    const i32 widthBefore = b.contentWidth;
    b.AddImage(0, 28, 1, 60);
    EXPECT_EQ(b.lineHeight, Step(7));
    EXPECT_EQ(b.contentHeight, Step(5) + Step(7));
    EXPECT_LT(widthBefore, 60 + 8 + 22);
    EXPECT_EQ(b.contentWidth, 60 + 8 + 22); // the image's x, 8 and its width
    // A font id without a font keeps the height there was.
    b.SetItemFont(26);
    b.Clear();
    EXPECT_GE(b.lineHeight, 1);
    b.SetItemFont(99);
    b.AddText(tString("x"), 1, 0);
    EXPECT_GE(b.lineHeight, 1);
}

TEST_F(ViewBox, LongTextsWrapUnlessSidewaysScrollingIsAllowed) {
    const std::string longText = "A long help text that runs on far past the width of the small box it is shown in";
    tViewBox& b = Make(150, 60);
    b.SetHScrollAllowed(0);
    b.AddText(tString(longText.c_str()), 1, 0);
    EXPECT_GT(b.Items().Count(), 2);
    EXPECT_EQ(b.contentHeight, b.Items().Count() * b.lineHeight);
    EXPECT_EQ(b.hScrollBar.enabled, 0);
    EXPECT_LE(b.contentWidth, 150);

    tViewBox& one = Make(150, 60);
    one.AddText(tString(longText.c_str()), 1, 0);
    EXPECT_EQ(one.Items().Count(), 1);
    EXPECT_EQ(one.contentHeight, one.lineHeight);
    EXPECT_EQ(one.hScrollBar.enabled, 1);
    EXPECT_EQ(one.vScrollBar.enabled, 0);
    EXPECT_EQ(one.enterTogglesEdit, 1);

    // Line feeds split the text either way; pieces but the last end their lines.
    tViewBox& split = Make(150, 60);
    split.AddText(tString("one\ntwo\nthree"), 0, 4);
    split.AddText(tString(" more"), 1, 40);
    EXPECT_EQ(split.Items().Count(), 4);
    EXPECT_EQ(split.contentHeight, 3 * split.lineHeight);
}

TEST_F(ViewBox, ContentThatFitsShowsNoBarAndRefusesEveryKeyDown) {
    tViewBox& b = Make(200, 100);
    AddLines(2);
    EXPECT_EQ(b.vScrollBar.enabled | b.hScrollBar.enabled, 0);
    EXPECT_EQ(b.enterTogglesEdit, 0);
    EXPECT_EQ(b.OnDownKey(1), 1);
    EXPECT_EQ(b.OnUpKey(1), 1);
    EXPECT_EQ(b.OnLeftKey(1), 1);
    EXPECT_EQ(b.OnRightKey(1), 1);
    EXPECT_EQ(b.OnDownKey(0), 0);
}

// Held Down: 12 single-line steps, 2 lines from the 13th key-down, 3 from the 18th, up to
// 7; releasing starts over.
TEST_F(ViewBox, HeldDownGrowsItsStepThroughTheKeyDriver) {
    tViewBox& b = Make(200, 80);
    AddLines(400);
    tKeyDriver keys;
    keys.Add(&b);
    keys.Focus(0);
    ASSERT_EQ(keys.Press(tKey::Enter), tKeyResult::kTaken);
    ASSERT_EQ(b.editMode, 1);
    EXPECT_EQ(b.vScrollBar.thumbPressed, 1);
    const i32 lh = b.lineHeight;
    std::vector<i32> steps;
    i32 before = b.vScroll;
    for (i32 i = 0; i < 45; ++i) {
        ASSERT_EQ(keys.Send(tKey::Down, i == 0 ? tKeyEdge::Down : tKeyEdge::Repeat), tKeyResult::kTaken);
        steps.push_back((b.vScroll - before) / lh);
        before = b.vScroll;
    }
    std::vector<i32> expected;
    for (i32 i = 1; i <= 45; ++i) expected.push_back(i <= 12 ? 1 : std::min(7, 2 + (i - 13) / 5));
    EXPECT_EQ(steps, expected);
    keys.Send(tKey::Down, tKeyEdge::Up);
    EXPECT_EQ(b.multiplier, 1);
    before = b.vScroll;
    keys.Press(tKey::Down);
    EXPECT_EQ(b.vScroll - before, lh);
    EXPECT_EQ(keys.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(b.vScrollBar.thumbPressed, 0);
}

TEST_F(ViewBox, TheEndsAndTheLineGridOnTheWayUp) {
    tViewBox& b = Make(200, 80);
    AddLines(20);
    const tRect view = b.GetViewRect();
    const i32 viewHeight = view.bottom - view.top + 1;
    const i32 end = b.contentHeight - viewHeight;
    ASSERT_NE(end % b.lineHeight, 0) << "the page should end between lines";
    while (b.OnDownKey(1) == 0) {
    }
    EXPECT_EQ(b.vScroll, end);
    EXPECT_EQ(b.OnDownKey(1), 1);
    b.OnDownKey(0);
    // Up from the end first goes back onto the line grid, then line by line.
    EXPECT_EQ(b.OnUpKey(1), 0);
    EXPECT_EQ(b.vScroll, end - end % b.lineHeight);
    EXPECT_EQ(b.OnUpKey(1), 0);
    EXPECT_EQ(b.vScroll % b.lineHeight, 0);
    b.OnUpKey(0);
    while (b.OnUpKey(1) == 0) {
    }
    EXPECT_EQ(b.vScroll, 0);
    EXPECT_EQ(b.OnUpKey(1), 1);
    // SetVScroll keeps the offset inside the content; ScrollHome goes back.
    b.SetVScroll(30000);
    EXPECT_EQ(b.vScroll, end);
    b.ScrollHome();
    EXPECT_EQ(b.GetVScroll(), 0);
}

TEST_F(ViewBox, SidewaysByThreePixelsToTheEnd) {
    tViewBox& b = Make(120, 60);
    b.AddText(tString("A line a good deal wider than the box"), 1, 0);
    ASSERT_EQ(b.hScrollBar.enabled, 1);
    const tRect view = b.GetViewRect();
    const i32 viewWidth = view.right - view.left + 1;
    EXPECT_EQ(b.OnLeftKey(1), 1);
    EXPECT_EQ(b.OnRightKey(1), 0);
    EXPECT_EQ(b.hScroll, 3);
    while (b.OnRightKey(1) == 0) {
    }
    EXPECT_EQ(b.hScroll, b.contentWidth - viewWidth);
    b.hScroll = 5;
    EXPECT_EQ(b.OnLeftKey(1), 0);
    EXPECT_EQ(b.hScroll, 2);
    EXPECT_EQ(b.OnLeftKey(1), 0);
    EXPECT_EQ(b.hScroll, 0);
    EXPECT_EQ(b.OnLeftKey(1), 1);
}

TEST_F(ViewBox, ClearingAScrollPermissionHidesItsBar) {
    tViewBox& b = Make(120, 60);
    AddLines(20);
    b.AddText(tString("A line a good deal wider than the box"), 1, 0);
    EXPECT_EQ(b.vScrollBar.enabled & b.hScrollBar.enabled, 1);
    b.SetVScrollAllowed(0);
    EXPECT_EQ(b.vScrollBar.enabled, 0);
    b.SetHScrollAllowed(0);
    EXPECT_EQ(b.hScrollBar.enabled, 0);
    EXPECT_EQ(b.enterTogglesEdit, 0);
    const tRect view = b.GetViewRect();
    EXPECT_EQ(view.right, b.right - 2);
    EXPECT_EQ(view.bottom, b.bottom - 2);
}

// Mended: with a line height of 0 the Up key's remainder divided by zero. The height is
// the font's line step from the start, and an Up from the end of a page still works.
TEST_F(ViewBox, UpAtTheEndRightAfterClearDividesByNothing) {
    tViewBox& b = Make(200, 60);
    b.Clear();
    ASSERT_GE(b.lineHeight, 1);
    for (i32 i = 0; i < 12; ++i) b.AddImage(0, 28, 1, 0);
    while (b.OnDownKey(1) == 0) {
    }
    EXPECT_EQ(b.OnUpKey(1), 0);
    EXPECT_LT(b.vScroll, b.contentHeight);
}

// Mended: contentHeight (i16) wrapped past 32,767 pixels, turning negative. Lines beyond
// are dropped, with one trace line.
TEST_F(ViewBox, ContentStopsAtTheHeightLimitWithOneTraceLine) {
    fftest::tTraceCapture trace;
    tViewBox& b = Make(200, 100);
    const i32 fitting = kViewBoxMaxContentHeight / b.lineHeight;
    AddLines(fitting + 50);
    const std::vector<std::string> lines = trace.Lines();
    EXPECT_EQ(b.contentHeight, fitting * b.lineHeight);
    EXPECT_EQ(b.Items().Count(), fitting);
    EXPECT_EQ(lines.size(), 1u);
    // The end is still reachable and drawable.
    b.SetVScroll(65535);
    EXPECT_EQ(b.vScroll, b.contentHeight - (b.GetViewRect().bottom - b.GetViewRect().top + 1));
    EXPECT_EQ(b.OnDownKey(1), 1);
    MakeCanvas(220, 120);
    b.Draw(1);
    b.Clear();
    b.AddText(tString("after a clear"), 1, 0);
    EXPECT_EQ(b.Items().Count(), 1);
}

} // namespace
