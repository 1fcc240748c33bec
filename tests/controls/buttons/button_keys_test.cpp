// Enter on buttons, check boxes and radio buttons through the key driver: buttons follow
// the key, check boxes toggle and radio buttons take their focus on the key-up half,
// inactive controls refuse Enter.
#include "tests/controls/control_fixture.h"
#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/buttons/radio_button.h"
#include "controls/frame/frame.h"
#include "tests/controls/key_driver.h"

namespace {

// Puts push buttons, check boxes and radio buttons into simulated windows and checks how they
// answer the keyboard. A control is added to a tKeyDriver and focused by the index Add returns;
// Enter then goes in edge by edge through Send, or as a whole press through Press. Both the
// driver's result and the control's own state fields are compared, since a key can be taken
// without changing anything. The controls are locals built on the fixture's stream, so they are
// destroyed before TearDown resets it.
class ButtonKeys : public ControlTest {};

TEST_F(ButtonKeys, TypeIdsAndFlags) {
    tButton button({0, 0}, {60, 24}, *stream);
    tCheckBox box({0, 0}, {60, 24}, *stream);
    tRadioButton radio({0, 0}, {60, 24}, *stream);
    tFrame frame({0, 0}, {60, 24}, *stream);
    EXPECT_EQ(button.GetTypeId(), 4u);
    EXPECT_EQ(box.GetTypeId(), 5u);
    EXPECT_EQ(radio.GetTypeId(), 6u);
    EXPECT_EQ(frame.GetTypeId(), 0u);
    EXPECT_EQ(button.pushButton, 1);
    // The OR is 0 only if all three flags are 0; the AND on the next line is 1 only if bit 0 is
    // set in each.
    EXPECT_EQ(box.pushButton | radio.pushButton | frame.pushButton, 0);
    EXPECT_EQ(button.selectable & box.selectable & radio.selectable, 1);
    EXPECT_EQ(frame.selectable, 0);
    EXPECT_EQ(button.enterable | box.enterable | radio.enterable, 0);
}

// Each row: the edges sent in order and the state after each.
TEST_F(ButtonKeys, EnterActsOnTheKeyUpHalf) {
    using E = tKeyEdge;
    const struct {
        const char* name;
        std::vector<E> edges;
        // Both lists need one entry per edge, as the loop indexes them by edge number. In "two
        // presses" ticked runs 0, 1, 1, 0: the second key-down leaves the tick and the second
        // key-up clears it.
        std::vector<u8> button, ticked;
    } cases[] = {
        {"one press", {E::Down, E::Up}, {1, 0}, {0, 1}},
        {"held with repeats", {E::Down, E::Repeat, E::Repeat, E::Up}, {1, 1, 1, 0}, {0, 0, 0, 1}},
        {"two presses", {E::Down, E::Up, E::Down, E::Up}, {1, 0, 1, 0}, {0, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New controls for each row, because "one press" ends with the box ticked and would invert
        // the next row's expectations.
        tButton button({0, 0}, {60, 24}, *stream);
        tCheckBox box({0, 30}, {60, 24}, *stream);
        tKeyDriver buttonWindow, boxWindow;
        buttonWindow.Focus(buttonWindow.Add(&button));
        boxWindow.Focus(boxWindow.Add(&box));
        for (size_t i = 0; i < c.edges.size(); ++i) {
            EXPECT_EQ(buttonWindow.Send(tKey::Enter, c.edges[i]), tKeyResult::kTaken);
            EXPECT_EQ(boxWindow.Send(tKey::Enter, c.edges[i]), tKeyResult::kTaken);
            EXPECT_EQ(button.pressed, c.button[i]) << "edge " << i;
            EXPECT_EQ(box.ticked, c.ticked[i]) << "edge " << i;
        }
    }
}

TEST_F(ButtonKeys, RadioGroupSelectsTheFocusedOneOnKeyUp) {
    tRadioButton a({0, 0}, {80, 16}, *stream), b({0, 20}, {80, 16}, *stream), c({0, 40}, {80, 16}, *stream);
    tRadioButton other({0, 60}, {80, 16}, *stream);
    a.group = b.group = c.group = 0;
    // A selected radio in a second group of the same window shows that deselection goes by group,
    // not by window.
    other.group = 1;
    a.selected = 1;
    other.selected = 1;
    tKeyDriver window;
    window.Add(&a);
    const i32 ib = window.Add(&b);
    window.Add(&c);
    window.Add(&other);
    window.Focus(ib);

    EXPECT_EQ(window.Send(tKey::Enter, tKeyEdge::Down), tKeyResult::kTaken);
    EXPECT_EQ(a.selected, 1) << "nothing changes on the key-down half";
    EXPECT_EQ(b.selected, 0);
    EXPECT_EQ(window.Send(tKey::Enter, tKeyEdge::Up), tKeyResult::kTaken);
    EXPECT_EQ(a.selected, 0) << "not focused at key up: deselected";
    EXPECT_EQ(b.selected, 1);
    EXPECT_EQ(c.selected, 0);
    EXPECT_EQ(other.selected, 1) << "another group is left alone";

    // Without a group only the focused radio is pressed.
    tRadioButton lone({0, 80}, {80, 16}, *stream), neighbour({0, 100}, {80, 16}, *stream);
    // Selected beforehand, so that a wrong deselection by the press on lone would show.
    neighbour.selected = 1;
    tKeyDriver ungrouped;
    ungrouped.Add(&neighbour);
    ungrouped.Focus(ungrouped.Add(&lone));
    ungrouped.Press(tKey::Enter);
    EXPECT_EQ(lone.selected, 1);
    EXPECT_EQ(neighbour.selected, 1);
}

TEST_F(ButtonKeys, InactiveControlsRefuseEnterAndArrowsAreTheWindows) {
    tButton button({0, 0}, {60, 24}, *stream);
    tCheckBox box({0, 30}, {60, 24}, *stream);
    tRadioButton radio({0, 60}, {60, 24}, *stream);
    for (tSelectableControl* c : {static_cast<tSelectableControl*>(&button), static_cast<tSelectableControl*>(&box),
                                  static_cast<tSelectableControl*>(&radio)}) {
        c->active = 0;
        tKeyDriver window;
        window.Focus(window.Add(c));
        EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kRefused);
        // These keys give a different result from Enter's refusal, even though the control is
        // inactive.
        for (tKey arrow : {tKey::Up, tKey::Down, tKey::Left, tKey::Right, tKey::Exit})
            EXPECT_EQ(window.Press(arrow), tKeyResult::kNotForControl);
    }
    // Covers all three controls at once: a refused Enter must also leave their state at 0.
    EXPECT_EQ(button.pressed | box.ticked | radio.selected, 0);
}

} // namespace
