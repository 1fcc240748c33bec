// The key driver itself: which arrows reach an enterable control and a slider, Enter
// toggling edit mode on its key-up half, Exit cancelling, and refusals passed through.
#include "control_fixture.h"
#include "key_driver.h"
#include "test_controls.h"

#include <string>

namespace {

// Records its key calls as "D1" (slot 14, down 1), "U0", "L1", "R0" ...; refuses keys
// while `refuse` is set.
class tKeyLogControl : public tEnterableTestControl {
public:
    // The type id comes from the test because Arrow asks GetTypeId whether it faces a slider; one
    // class can thus play both list box and slider.
    tKeyLogControl(tGraphicStream& s, u32 typeId) : tEnterableTestControl({0, 0}, {50, 20}, s), typeId_(typeId) {}
    u32 GetTypeId() const override { return typeId_; }
    u8 OnDownKey(u8 down) override { return Log('D', down); }
    u8 OnUpKey(u8 down) override { return Log('U', down); }
    u8 OnLeftKey(u8 down) override { return Log('L', down); }
    u8 OnRightKey(u8 down) override { return Log('R', down); }
    bool IsSubmenu() const override { return submenu; }
    void Press(u8 down) override { log += down ? "P1 " : "P0 "; }

    std::string log;
    u8 refuse = 0;
    bool submenu = false;

private:
    u8 Log(char key, u8 down) {
        log += key;
        log += down ? "1 " : "0 ";
        // The call is logged before the answer is given, so a refused key still shows in the log.
        // Non-zero means refused, as Arrow reads it.
        return refuse;
    }
    u32 typeId_;
};

TEST_F(ControlTest, KeyDriverArrowsReachEditModeAndSliders) {
    // Each Press adds a down and an up entry, so the four arrows give eight entries in edit mode.
    // Outside it the slider logs only the Left and Right pairs, and the list nothing.
    const struct {
        const char* name;
        u32 typeId;
        u8 editMode;
        const char* log;
    } cases[] = {
        {"list outside edit mode", kControlListBox, 0, ""},
        {"list in edit mode", kControlListBox, 1, "U1 U0 D1 D0 L1 L0 R1 R0 "},
        {"slider outside edit mode", kControlSlider, 0, "L1 L0 R1 R0 "},
        {"slider in edit mode", kControlSlider, 1, "U1 U0 D1 D0 L1 L0 R1 R0 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tKeyLogControl control(*stream, c.typeId);
        control.editMode = c.editMode;
        tKeyDriver window;
        window.Focus(window.Add(&control));
        for (tKey k : {tKey::Up, tKey::Down, tKey::Left, tKey::Right}) window.Press(k);
        EXPECT_EQ(control.log, c.log);
    }

    tKeyLogControl list(*stream, kControlListBox);
    list.editMode = 1;
    tKeyDriver window;
    window.Focus(window.Add(&list));
    // Two repeats make four results: one down, two repeats and one up. The log shows repeats
    // arriving as down = 1, just like the first edge.
    EXPECT_EQ(window.Hold(tKey::Down, 2),
              (std::vector<tKeyResult>{tKeyResult::kTaken, tKeyResult::kTaken, tKeyResult::kTaken, tKeyResult::kTaken}));
    EXPECT_EQ(list.log, "D1 D1 D1 D0 ");
    list.refuse = 1;
    EXPECT_EQ(window.Press(tKey::Up), tKeyResult::kRefused);
}

TEST_F(ControlTest, KeyDriverEnterTogglesEditModeAndExitCancels) {
    tKeyLogControl list(*stream, kControlListBox);
    tKeyDriver window;
    window.Focus(window.Add(&list));
    EXPECT_EQ(window.Send(tKey::Enter, tKeyEdge::Down), tKeyResult::kNotForControl);
    EXPECT_EQ(list.editMode, 0);
    EXPECT_EQ(window.Send(tKey::Enter, tKeyEdge::Up), tKeyResult::kTaken);
    EXPECT_EQ(list.editMode, 1);
    // Press reports the key-up half for Enter, hence kTaken although the down half alone gives
    // kNotForControl. Edit mode was on, so this toggle ends it.
    EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kTaken);
    EXPECT_EQ(list.editMode, 0);

    // Edit mode goes back on so that Exit has something to cancel.
    window.Press(tKey::Enter);
    EXPECT_EQ(window.Send(tKey::Exit, tKeyEdge::Down), tKeyResult::kNotForControl);
    EXPECT_EQ(list.editMode, 1);
    EXPECT_EQ(window.Send(tKey::Exit, tKeyEdge::Up), tKeyResult::kTaken);
    EXPECT_EQ(list.editMode, 0);
    // Edit mode is already off, so even the key-up half finds nothing to end.
    EXPECT_EQ(window.Press(tKey::Exit), tKeyResult::kNotForControl);

    // A sub-menu is pressed instead; a control without the toggle is left alone.
    list.submenu = true;
    window.Press(tKey::Enter);
    EXPECT_EQ(list.editMode, 0);
    // One entry only: the down half never reaches the control, and the earlier toggles logged no
    // press.
    EXPECT_EQ(list.log, "P0 ");
    list.submenu = false;
    list.enterTogglesEdit = 0;
    EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kNotForControl);
    EXPECT_EQ(list.editMode, 0);
    list.active = 0;
    // The answer is kRefused although enterTogglesEdit is still 0, because Enter looks at the
    // active flag first.
    EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kRefused);
}

TEST_F(ControlTest, KeyDriverFocusMovesTheFocusFlag) {
    tKeyLogControl a(*stream, kControlListBox), b(*stream, kControlListBox);
    tKeyDriver window;
    const i32 ia = window.Add(&a);
    const i32 ib = window.Add(&b);
    window.Focus(ia);
    EXPECT_EQ(a.focused, 1);
    window.Focus(ib);
    EXPECT_EQ(a.focused, 0);
    EXPECT_EQ(b.focused, 1);
    // With -1 only the old control is told; Focused() is then null, and Enter has no control to
    // act on.
    window.Focus(-1);
    EXPECT_EQ(b.focused, 0);
    EXPECT_EQ(window.Press(tKey::Enter), tKeyResult::kNotForControl);
}

} // namespace
