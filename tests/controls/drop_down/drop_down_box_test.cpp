// The drop-down list through the key driver: Enter opens and takes the choice, Exit puts
// the old one back, held keys speed up as in the list, Left and Right are taken and do
// nothing; the value the closed box shows while open (also after a Clear in edit mode),
// tool tips and help texts, the caption share moving the open list.
#include "tests/controls/control_fixture.h"
#include "controls/drop_down/drop_down_box.h"
#include "tests/controls/key_driver.h"

#include <string>
#include <vector>

namespace {

class DropDownBox : public ControlTest {
protected:
    tDropDownBox& Make(i32 items, tPoint16 at = {20, 40}, tSize16 size = {120, 24}) {
        box = std::make_unique<tDropDownBox>(at, size, *stream);
        for (i32 i = 0; i < items; ++i) box->AddItem(Text(i), tString(("help " + std::to_string(i)).c_str()));
        return *box;
    }

    static tString Text(i32 n) { return tString(("choice " + std::to_string(n)).c_str()); }

    std::string Shown() const {
        tString out("stale");
        box->GetShownValue(out);
        char utf8[256] = {};
        out.ToUtf8(utf8, sizeof utf8);
        return utf8;
    }

    std::unique_ptr<tDropDownBox> box;
};

TEST_F(DropDownBox, ConstructionAndTheEmbeddedList) {
    tDropDownBox& d = Make(0);
    EXPECT_EQ(d.GetTypeId(), 7u);
    EXPECT_EQ(d.captionAbove, 1);
    EXPECT_EQ(d.dropFlag, 1);
    EXPECT_EQ(d.enterable, 1);
    EXPECT_EQ(d.valueFont, 7);
    EXPECT_EQ(d.list.frameStyle, 26);
    EXPECT_EQ(d.list.captionOnTop, 0);
    EXPECT_EQ(d.list.focused, 1);
    EXPECT_EQ(d.list.editMode, 1);
    EXPECT_EQ(d.list.text, tString("L"));
    EXPECT_EQ(d.SetAutoSize(1), 1); // the list can size itself
    EXPECT_EQ(d.autoSize, 1);
    tString out("x");
    EXPECT_TRUE(d.GetText(out).IsEmpty());
    EXPECT_EQ(Shown(), "");
}

// Enter opens (key-up half), Down moves the list while the box keeps the old value,
// Enter takes the new one; a second round ended by Exit puts the selection back.
TEST_F(DropDownBox, EnterTakesTheChoiceAndExitRestoresTheOldOne) {
    tDropDownBox& d = Make(8);
    d.SetSelection(2);
    tKeyDriver window;
    window.Focus(window.Add(&d));
    const struct {
        tKey key;
        tKeyResult result;
        u8 editMode;
        i16 selection;
        const char* shown;
    } steps[] = {
        {tKey::Down, tKeyResult::kNotForControl, 0, 2, "choice 2"}, // closed: the window's key
        {tKey::Enter, tKeyResult::kTaken, 1, 2, "choice 2"},
        {tKey::Down, tKeyResult::kTaken, 1, 3, "choice 2"},
        {tKey::Down, tKeyResult::kTaken, 1, 4, "choice 2"},
        {tKey::Left, tKeyResult::kTaken, 1, 4, "choice 2"},  // taken, nothing moves
        {tKey::Right, tKeyResult::kTaken, 1, 4, "choice 2"},
        {tKey::Enter, tKeyResult::kTaken, 0, 4, "choice 4"}, // the new value taken
        {tKey::Enter, tKeyResult::kTaken, 1, 4, "choice 4"},
        {tKey::Up, tKeyResult::kTaken, 1, 3, "choice 4"},
        {tKey::Up, tKeyResult::kTaken, 1, 2, "choice 4"},
        {tKey::Exit, tKeyResult::kTaken, 0, 4, "choice 4"},  // back to the kept selection
        {tKey::Exit, tKeyResult::kNotForControl, 0, 4, "choice 4"},
    };
    i32 n = 0;
    for (const auto& s : steps) {
        SCOPED_TRACE(n++);
        EXPECT_EQ(window.Press(s.key), s.result);
        EXPECT_EQ(d.editMode, s.editMode);
        EXPECT_EQ(d.GetSelection(), s.selection);
        EXPECT_EQ(Shown(), s.shown);
    }
    tString out;
    EXPECT_EQ(d.GetText(out), tString("choice 4"));
}

TEST_F(DropDownBox, HeldKeysSpeedUpAndTheEndsRefuse) {
    tDropDownBox& d = Make(30);
    tKeyDriver window;
    window.Focus(window.Add(&d));
    window.Press(tKey::Enter);
    std::vector<i16> seen;
    window.Send(tKey::Down, tKeyEdge::Down);
    seen.push_back(d.GetSelection());
    for (i32 i = 0; i < 9; ++i) {
        window.Send(tKey::Down, tKeyEdge::Repeat);
        seen.push_back(d.GetSelection());
    }
    EXPECT_EQ(seen, (std::vector<i16>{1, 2, 3, 4, 5, 7, 10, 14, 19, 24}));
    window.Send(tKey::Down, tKeyEdge::Up);
    EXPECT_EQ(window.Press(tKey::Down), tKeyResult::kTaken); // single steps again: 25
    EXPECT_EQ(d.GetSelection(), 25);
    const std::vector<tKeyResult> held = window.Hold(tKey::Down, 6);
    EXPECT_EQ(d.GetSelection(), 29);
    EXPECT_EQ(held[5], tKeyResult::kRefused); // at the last item
    d.SetSelection(0);
    EXPECT_EQ(window.Press(tKey::Up), tKeyResult::kRefused);
    // The open list keeps the selection in view all the way.
    EXPECT_EQ(window.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(d.GetSelection(), 0);
}

// A Clear while open leaves savedSelection past the (now empty, or shorter) list: the
// box shows an empty value, draws, and Exit keeps the selection inside the list.
TEST_F(DropDownBox, ValueAtTheKeptSelectionAfterAClearIsEmpty) {
    tDropDownBox& d = Make(6);
    d.SetSelection(4);
    tKeyDriver window;
    window.Focus(window.Add(&d));
    window.Press(tKey::Enter);
    ASSERT_EQ(d.savedSelection, 4);
    d.Clear();
    EXPECT_EQ(Shown(), "");
    d.AddItem(tString("only"));
    EXPECT_EQ(Shown(), "");
    MakeCanvas(480, 480);
    d.Draw(1);
    // No text left of the arrow button: the box's own face only.
    const i32 y = d.top + (d.bottom - d.top) / 2;
    u8 face = Pixel(d.left + 6, y);
    EXPECT_EQ(CountOtherThan(d.left + 4, y - 3, d.right - 20, y + 3, face), 0);
    EXPECT_EQ(window.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(d.GetSelection(), 0);
    EXPECT_EQ(Shown(), "only");
}

TEST_F(DropDownBox, ToolTipsAndHelpTexts) {
    tDropDownBox& d = Make(3);
    d.SetToolTipText(tString("Pick one"));
    EXPECT_EQ(d.list.toolTip, tString("Pick one"));
    tString out;
    EXPECT_EQ(d.GetHelpText(out), tString("Pick one"));
    d.SetEditMode(1);
    d.SetSelection(1);
    EXPECT_EQ(d.GetHelpText(out), tString("help 1")); // the selected item's second text
    d.AddItem(tString("bare"));
    d.SetSelection(3);
    EXPECT_EQ(d.GetHelpText(out), tString("Pick one"));

    // Closed, the tip stands beside the box; open, beside the list's selected row.
    MakeCanvas(480, 480);
    d.SetEditMode(0);
    EXPECT_TRUE(d.DrawToolTip());
    d.SetEditMode(1);
    EXPECT_TRUE(d.DrawToolTip());
    // A box off the screen has no tip; open, its list (kept on the screen) still has.
    tDropDownBox off({-50, 100}, {40, 20}, *stream);
    off.SetToolTipText(tString("tip"));
    EXPECT_FALSE(off.DrawToolTip());
}

TEST_F(DropDownBox, CaptionShareMovesTheOpenListAndFontsAndWidth) {
    tDropDownBox& d = Make(3, {20, 40}, {200, 24});
    EXPECT_EQ(d.list.left, 20);
    EXPECT_TRUE(d.SetCaptionWidth(40));
    EXPECT_EQ(d.list.left, 20 + 200 * 40 / 100);
    EXPECT_EQ(d.list.right, 219);
    EXPECT_EQ(d.ValueLeft(), 100);
    EXPECT_FALSE(d.SetCaptionWidth(0));
    EXPECT_EQ(d.ValueLeft(), 20);

    const i32 widest = d.list.widest;
    EXPECT_EQ(d.GetPreferredWidth(), widest + 20);
    d.SetFont(5);
    EXPECT_EQ(d.valueFont, 5);
    EXPECT_EQ(d.list.listFont, 5);
    EXPECT_EQ(d.font, 7); // the caption's font stays
}

} // namespace
