// MoveFocus on small navigation fixtures, and the window's key handling of real controls:
// Enter on its key-up half, Exit cancelling, slider arrows, the edit flag, one refusal
// flutter per hold, push buttons released when the focus leaves, radio groups.
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/labels/label.h"
#include "controls/list_box/list_box.h"
#include "controls/slider/slider.h"
#include "tests/windows/window_fixture.h"

#include <string>
#include <vector>

namespace window_focus_test {

namespace {

using tLines = std::vector<std::string>;
// Keeps the navigation tables below one line per row: an entry of N means no control lies in that
// direction.
constexpr u16 N = kNoNeighbour;

// The field order matters, since the fixtures fill it by position: {N, 1, N, N} means only Down
// leads anywhere, to control 1. Buttons passes the four on to SetRectEntry in the same order.
struct tNav {
    u16 up, down, left, right;
};

// A window of `count` buttons (button i at y = 10 + 25 i), the disabled ones cleared,
// the navigation as given, the focus on control 0.
struct tNavFixture {
    const char* name;
    // Entry i belongs to button i.
    std::vector<tNav> nav;
    // Its length decides how many buttons are made; a 0 makes that button one the focus must not
    // stop on.
    std::vector<u8> enabled;
    u32 key;
    i32 focusAfter;
    // The exact lines expected after the press, window log first and posted requests after it, as
    // Effects joins them.
    tLines effects;
};

} // namespace

class WindowFocusTest : public WindowTest {
protected:
    // Builds the window in three steps: the buttons in index order, then their navigation entries,
    // then the focus. The caller gets a window ready for its first key press.
    tTestWindow& Buttons(const std::vector<tNav>& nav, const std::vector<u8>& enabled) {
        tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
        for (size_t i = 0; i < enabled.size(); ++i) {
            // The tops are 25 apart and a button is 20 high, so they do not overlap: button 2
            // stands at y = 60.
            tButton* b = new tButton({10, i16(10 + 25 * i)}, {80, 20}, *w.Stream());
            b->enabled = enabled[i];
            // The navigation entries name controls by index, so the fixtures hold only if button i
            // really becomes control i.
            EXPECT_EQ(w.AddControl(b), i32(i));
        }
        // Runs over nav and not over enabled, so each entry given is written whether or not its
        // button is enabled.
        for (size_t i = 0; i < nav.size(); ++i)
            w.SetRectEntry(i32(i), nav[i].up, nav[i].down, nav[i].left, nav[i].right);
        w.SetFocusedControl(0);
        return w;
    }

    // Takes both logs and joins them, which empties them, so a second call shows just what
    // happened in between. A window line standing before a request line does not mean it happened
    // first: the order holds within each log alone.
    tLines Effects(tTestWindow& w) {
        tLines out = w.Take();
        for (const std::string& line : requests.Take()) out.push_back(line);
        return out;
    }
};

// Each case opens a new window, presses one key and compares the focus and the complete list of
// effects. A successful move gives a focus change and a redraw, a refused one a flutter and no
// redraw.
TEST_F(WindowFocusTest, MoveFocusOnNavigationFixtures) {
    // In the second case Down from 0 finds 1 disabled, takes that control's own Down entry, 2, and
    // stops there. In the third the walk goes 0, 1, 2, 1, 2 and never meets 0 again, so a search
    // that ended only at its start would not end. An "extra" line is expected where the focused
    // control itself has no valid neighbour (2 up, 3 down, 0 left, 1 right), not where the walk
    // fails behind a disabled control or where a control names itself.
    const tNavFixture cases[] = {
        {"down to the neighbour", {{N, 1, N, N}, {0, 2, N, N}, {1, N, N, N}}, {1, 1, 1}, kWindowKeyDown, 1,
         {"focus changed", "redraw window -1"}},
        {"a disabled neighbour is stepped over", {{N, 1, N, N}, {0, 2, N, N}, {1, N, N, N}}, {1, 0, 1}, kWindowKeyDown,
         2, {"focus changed", "redraw window -1"}},
        {"a cycle of disabled controls missing the start", {{N, 1, N, N}, {N, 2, N, N}, {N, 1, N, N}}, {1, 0, 0},
         kWindowKeyDown, 0, {"flutter"}},
        {"back at the start", {{N, 1, N, N}, {N, 2, N, N}, {N, 0, N, N}}, {1, 0, 0}, kWindowKeyDown, 0, {"flutter"}},
        {"a neighbour past the control count is none", {{N, 7, N, N}, {N, N, N, N}, {N, N, N, N}}, {1, 1, 1},
         kWindowKeyDown, 0, {"extra 3", "flutter"}},
        {"past the count behind a disabled one", {{N, 1, N, N}, {N, 9, N, N}, {N, N, N, N}}, {1, 0, 1},
         kWindowKeyDown, 0, {"flutter"}},
        {"none behind a disabled one", {{N, 1, N, N}, {N, N, N, N}, {N, N, N, N}}, {1, 0, 1}, kWindowKeyDown, 0,
         {"flutter"}},
        {"a control naming itself has no neighbour there", {{0, 0, 0, 0}, {N, N, N, N}}, {1, 1}, kWindowKeyUp, 0,
         {"flutter"}},
        {"nothing enabled", {{1, 1, 1, 1}, {0, 0, 0, 0}}, {1, 0}, kWindowKeyRight, 0, {"flutter"}},
        {"none up", {{N, N, N, N}}, {1}, kWindowKeyUp, 0, {"extra 2", "flutter"}},
        {"none down", {{N, N, N, N}}, {1}, kWindowKeyDown, 0, {"extra 3", "flutter"}},
        {"none left", {{N, N, N, N}}, {1}, kWindowKeyLeft, 0, {"extra 0", "flutter"}},
        {"none right", {{N, N, N, N}}, {1}, kWindowKeyRight, 0, {"extra 1", "flutter"}},
        {"right to the neighbour", {{N, N, N, 1}, {N, N, 0, N}}, {1, 1}, kWindowKeyRight, 1,
         {"focus changed", "redraw window -1"}},
    };
    for (const tNavFixture& c : cases) {
        SCOPED_TRACE(c.name);
        tTestWindow& w = Buttons(c.nav, c.enabled);
        // The key stays down while the effects are read, so that what the press does is checked
        // apart from the release.
        w.Press(c.key);
        EXPECT_EQ(w.FocusedIndex(), c.focusAfter);
        // Reading the effects also empties the logs, which the check after the release depends on.
        EXPECT_EQ(Effects(w), c.effects);
        // The release only clears the flutter flag.
        w.Release(c.key);
        EXPECT_TRUE(Effects(w).empty());
        EXPECT_FALSE(w.KeyFlutterSent());
        // Looks at all the controls and not just the expected one: a move that set the new flag
        // but left the old one would show here.
        for (i32 i = 0; i < w.ControlCount(); ++i)
            EXPECT_EQ(AsSelectable(w.Control(i))->focused, i == c.focusAfter) << "control " << i;
    }
}

// Covers two different states: a window with a focused control but no navigation refuses with a
// flutter, while one with navigation but no focus ignores the arrow without any refusal.
TEST_F(WindowFocusTest, ArrowsWithoutNavigationOrFocusFlutter) {
    tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
    // Neither SetRectEntry nor EnableNavigation is called for this window, and that is what makes
    // its keys be refused.
    w.AddControl(new tButton({10, 10}, {80, 20}, *w.Stream()));
    w.SetFocusedControl(0);
    w.Press(kWindowKeyDown);
    w.Press(kWindowKeyEnter);
    EXPECT_EQ(requests.Take(), (tLines{"flutter"})); // one per hold: the Enter came before a release
    // Down was never released, yet letting Enter go is enough to allow the next flutter: the flag
    // belongs to the window, not to one key.
    w.Release(kWindowKeyEnter);
    w.Press(kWindowKeyEnter);
    EXPECT_EQ(requests.Take(), (tLines{"flutter"}));

    // With navigation but no focused control, the arrows do nothing.
    tTestWindow& none = Buttons({{N, N, N, N}}, {1});
    // Takes away the focus that Buttons has put on control 0.
    none.SetFocusedControl(-1);
    none.Press(kWindowKeyDown);
    EXPECT_TRUE(Effects(none).empty());
    // An index outside the controls focuses none.
    none.SetFocusedControl(5);
    EXPECT_EQ(none.FocusedIndex(), -1);
}

// A push button acts when Enter is let go, and only if the focus is still on it. The first half
// checks a full click, the second a press that is abandoned by moving the focus.
TEST_F(WindowFocusTest, PushButtonEnterAndReleaseWhenTheFocusLeaves) {
    // The two buttons lead to each other by Down and Up, which gives the focus somewhere to go
    // while Enter is held.
    tTestWindow& w = Buttons({{N, 1, N, N}, {0, N, N, N}}, {1, 1});
    tButton* first = static_cast<tButton*>(w.Control(0));
    w.Press(kWindowKeyEnter);
    EXPECT_EQ(first->pressed, 1);
    w.Release(kWindowKeyEnter);
    EXPECT_EQ(first->pressed, 0);
    EXPECT_EQ(first->focused, 1);
    // A whole click gives one button operation and two redraws, in line with the pressed look
    // coming and going.
    EXPECT_EQ(Effects(w), (tLines{"button 0", "redraw window -1", "redraw window -1"}));

    // Pressed, then the focus moves away: the button is released and no button operation
    // runs at Enter's release.
    w.Press(kWindowKeyEnter);
    // Enter is still held here. The move must undo the pressed look as well as the focus, or the
    // button would stay drawn as pressed after the focus has gone.
    w.Press(kWindowKeyDown);
    EXPECT_EQ(first->pressed, 0);
    EXPECT_EQ(first->focused, 0);
    EXPECT_EQ(w.FocusedIndex(), 1);
    w.Release(kWindowKeyDown);
    // Enter now comes up with the focus on button 1, which never saw the press, so neither button
    // may act.
    w.Release(kWindowKeyEnter);
    // rfind with position 0 can match at the start of the line alone, so this asks that no line
    // begins with "button".
    for (const std::string& line : Effects(w)) EXPECT_EQ(line.rfind("button", 0), std::string::npos) << line;
}

TEST_F(WindowFocusTest, CheckBoxTogglesOnEnterReleaseAndInactiveControlsRefuseOncePerHold) {
    tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
    tCheckBox* box = new tCheckBox({10, 10}, {120, 22}, *w.Stream());
    w.AddControl(box);
    // No neighbours are set, but navigation has to be on for Enter to reach the control: a window
    // without it answers Enter with a flutter.
    w.EnableNavigation();
    w.SetFocusedControl(0);
    w.Press(kWindowKeyEnter);
    // The press alone must not toggle; the tick changes when Enter is released.
    EXPECT_EQ(box->ticked, 0);
    w.Release(kWindowKeyEnter);
    EXPECT_EQ(box->ticked, 1);
    EXPECT_EQ(w.Take(), (tLines{"input 0"}));
    // Drops whatever the toggle posted, so the list compared at the end holds refusals only.
    requests.Take();

    // An inactive box keeps the focus but refuses Enter, unlike a disabled control, which the
    // focus steps over.
    box->active = 0;
    w.Press(kWindowKeyEnter);
    w.Press(kWindowKeyEnter);
    w.Release(kWindowKeyEnter);
    EXPECT_EQ(box->ticked, 1);
    w.Press(kWindowKeyEnter);
    // Three presses give two flutters: the first two belong to one hold, the third comes after a
    // release.
    EXPECT_EQ(requests.Take(), (tLines{"flutter", "flutter"}));
}

// Entering one radio button must clear the others in its group, and the whole group is told about
// the change, not just the button that was focused.
TEST_F(WindowFocusTest, RadioGroupIsPressedAsOne) {
    tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
    for (i16 i = 0; i < 3; ++i) {
        tRadioButton* r = new tRadioButton({10, i16(10 + 25 * i)}, {120, 22}, *w.Stream());
        // The shared group number is what ties the three together; the push button added below
        // stays outside.
        r->group = 4;
        w.AddControl(r);
    }
    w.AddControl(new tButton({10, 90}, {80, 20}, *w.Stream()));
    w.SetRectEntry(0, N, 1, N, N);
    w.SetRectEntry(1, 0, 2, N, N);
    w.SetRectEntry(2, 1, 3, N, N);
    w.SetRectEntry(3, 2, N, N, N);
    w.SetFocusedControl(0);
    w.Click(kWindowKeyDown);
    w.Click(kWindowKeyDown);
    // Both logs are emptied after the focus has moved from 0 over 1 to 2, so the lists below show
    // the Enter click alone.
    w.Take();
    requests.Take();
    w.Click(kWindowKeyEnter);
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(static_cast<tRadioButton*>(w.Control(i))->selected, i == 2) << i;
    // All three members report an input although Enter was given on the last one; control 3, the
    // push button, reports none.
    EXPECT_EQ(w.Take(), (tLines{"input 0", "input 1", "input 2"}));
    EXPECT_EQ(requests.Take(), (tLines{"redraw all", "redraw all"}));
    // Moves from 2 to 1 and selects again, to show that a button already selected gives way to
    // another.
    w.Click(kWindowKeyUp);
    w.Click(kWindowKeyEnter);
    for (i32 i = 0; i < 3; ++i) EXPECT_EQ(static_cast<tRadioButton*>(w.Control(i))->selected, i == 1) << i;
}

// Follows one list through a whole edit: entered by Enter's release, the arrows moving the
// selection, a refusal at the end, and Exit bringing the old selection back. The steps build on
// each other, so their order matters.
TEST_F(WindowFocusTest, ListTogglesEditModeOnEnterReleaseAndExitCancels) {
    tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
    tListBox* list = new tListBox({10, 10}, {120, 80}, *w.Stream(), 0, 0);
    for (const char* item : {"One", "Two", "Three"}) list->AddItem(tString(item), 1, 0);
    w.AddControl(list);
    w.AddControl(new tButton({10, 100}, {80, 20}, *w.Stream()));
    w.SetRectEntry(0, N, 1, N, N);
    // The button below gives Down a place to go, which shows whether the list or the focus takes
    // the key.
    w.SetRectEntry(1, 0, N, N, N);
    w.SetFocusedControl(0);

    w.Press(kWindowKeyEnter);
    EXPECT_FALSE(w.EditMode());
    w.Release(kWindowKeyEnter);
    EXPECT_TRUE(w.EditMode());
    EXPECT_EQ(list->editMode, 1);
    w.Take();
    requests.Take();

    // In edit mode the arrows are the list's: the focus stays.
    w.Click(kWindowKeyDown);
    w.Click(kWindowKeyDown);
    // Two Downs lead from item 0 to item 2, the last of the three; the next part needs the
    // selection at the end.
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(w.FocusedIndex(), 0);
    EXPECT_EQ(w.Take(), (tLines{"input 0", "input 0"}));
    requests.Take();

    // At the end the list refuses: one flutter per hold.
    for (int i = 0; i < 4; ++i) w.Press(kWindowKeyDown);
    w.Release(kWindowKeyDown);
    w.Press(kWindowKeyDown);
    EXPECT_EQ(requests.Take(), (tLines{"flutter", "flutter"}));
    // Ends the hold left open by the last press, so that Exit starts with no other key down.
    w.Release(kWindowKeyDown);

    // Exit acts on its release: the edit is cancelled (the selection goes back).
    w.Press(kWindowKeyExit);
    EXPECT_TRUE(w.EditMode());
    w.Release(kWindowKeyExit);
    EXPECT_FALSE(w.EditMode());
    // The selection returns to 0, where it stood when the edit began, and not merely one step back
    // from 2.
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(w.Take(), (tLines{"input 0"}));
    EXPECT_EQ(requests.Take(), (tLines{"redraw all"}));

    // Out of edit mode the arrows move the focus, and Exit flutters in group 0.
    w.Click(kWindowKeyDown);
    EXPECT_EQ(w.FocusedIndex(), 1);
    w.Click(kWindowKeyExit);
    // Counts flutters instead of comparing the whole list, since the focus move just before has
    // posted requests of its own.
    EXPECT_EQ(requests.Count("flutter"), 1);
}

// A slider differs from a list: it goes into edit mode as soon as it gains the focus, and it takes
// Left and Right even outside that mode.
TEST_F(WindowFocusTest, SliderTakesLeftAndRightAndItsEditEndsOnUpOrDown) {
    tTestWindow& w = Open({0, 1}, 0, 0, 200, 150);
    w.AddControl(new tButton({10, 10}, {80, 20}, *w.Stream()));
    tSlider* slider = new tSlider({10, 40}, {150, 20}, *w.Stream(), 0, 0);
    slider->SetRange(0, 10);
    // One step below the end of the range, so the first Right is accepted and the next refused.
    slider->SetValue(9);
    w.AddControl(slider);
    w.AddControl(new tButton({10, 70}, {80, 20}, *w.Stream()));
    w.SetRectEntry(0, N, 1, N, N);
    w.SetRectEntry(1, 0, 2, N, N);
    w.SetRectEntry(2, 1, N, N, N);
    w.SetFocusedControl(0);

    // Gaining the focus starts the slider's edit.
    w.Click(kWindowKeyDown);
    EXPECT_EQ(w.FocusedIndex(), 1);
    EXPECT_TRUE(w.EditMode());
    w.Take();
    requests.Take();

    w.Click(kWindowKeyRight);
    EXPECT_EQ(slider->value, 10);
    EXPECT_EQ(w.Take(), (tLines{"input 1"}));
    // At the end: refused, one flutter per hold.
    w.Press(kWindowKeyRight);
    w.Press(kWindowKeyRight);
    w.Release(kWindowKeyRight);
    // The requests were last taken before the accepted Right, so this list covers that step as
    // well as the refused hold.
    EXPECT_EQ(requests.Take(), (tLines{"redraw window -1", "flutter"}));

    // Down ends the edit (taken), the next Down moves on.
    w.Click(kWindowKeyDown);
    EXPECT_FALSE(w.EditMode());
    EXPECT_EQ(w.FocusedIndex(), 1);
    w.Click(kWindowKeyLeft); // outside edit mode a slider still takes Left
    EXPECT_EQ(slider->value, 9);
    EXPECT_EQ(w.FocusedIndex(), 1);
    w.Click(kWindowKeyDown);
    // Had the Left click started an edit again, this Down would have ended it and left the focus
    // on 1.
    EXPECT_EQ(w.FocusedIndex(), 2);
}

// Activation starts the edit by itself when the window has a single control to edit; the label
// beside the list does not count. The window's identity has group 3, and there Exit closes it,
// where a group 0 window only flutters.
TEST_F(WindowFocusTest, ActivationFocusesAndASingleEditControlStartsEditingAndExitCloses) {
    tTestWindow& w = Open({3, 9}, 0, 0, 200, 150, [](tTestWindow& self) {
        tListBox* list = new tListBox({10, 10}, {120, 80}, *self.Stream(), 0, 0);
        list->AddItem(tString("One"), 1, 0);
        self.AddControl(list);
        self.AddControl(new tLabel({0, 0}, {10, 10}, *self.Stream()));
        self.EnableNavigation();
        self.SetFocusedControl(0);
    });
    w.HandleEvent(kEventActivate, 0, 0);
    EXPECT_EQ(AsSelectable(w.Control(0))->focused, 1);
    EXPECT_TRUE(w.EditMode());
    w.Click(kWindowKeyExit);
    EXPECT_FALSE(w.EditMode());
    // One Exit click does both: the redraw goes with the cancelled edit, then the close is posted.
    EXPECT_EQ(requests.Take(), (tLines{"redraw all", "close 3/9"}));
}

} // namespace window_focus_test
