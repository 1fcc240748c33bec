// The window's controls, its navigation table and the focus.
#include "controls/base/control_cast.h"
#include "controls/buttons/button.h"
#include "windows/window/window.h"

// Takes ownership of `control` in every case: on failure it is deleted here and -1 returned, so
// the caller must not touch it afterwards. The arrays are rebuilt one entry longer at each call,
// and the new control's index is the old count.
i32 tWindow::AddControl(tControl* control) {
    if (!control) return -1;
    const u32 n = u32(controlCount_) + 1;
    tArray<tControl*> grown;
    tArray<tNavigationEntry> grownNavigation;
    // Both arrays are allocated before any member changes, so a failure leaves the window with its
    // old controls and table. At most 32767 controls fit.
    if (n > 0x7FFF || !grown.Allocate(n) || (HasNavigation() && !grownNavigation.Allocate(n))) {
        delete control;
        return -1;
    }
    for (u32 i = 0; i + 1 < n; ++i) {
        *grown.At(i) = *controls_.At(i);
        if (HasNavigation()) *grownNavigation.At(i) = *navigation_.At(i);
    }
    *grown.At(n - 1) = control;
    // The table stays parallel to controls_, entry i belonging to control i. The new control has a
    // default entry until SetRectEntry fills it.
    if (HasNavigation()) *grownNavigation.At(n - 1) = tNavigationEntry{};
    controls_ = grown;
    if (HasNavigation()) navigation_ = grownNavigation;
    controlCount_ = u16(n);
    return i32(n - 1);
}

tControl* tWindow::Control(i32 index) const {
    if (index < 0 || index >= i32(controlCount_)) return nullptr;
    return *controls_.At(u32(index));
}

// Ends with no controls, no table and no focus. The focused control gets no Press(0) or
// SetFocus(0) from here, unlike in SetFocusedControl.
void tWindow::DeleteControls() {
    for (u16 i = 0; i < controlCount_; ++i) {
        delete *controls_.At(i);
        *controls_.At(i) = nullptr;
    }
    controls_.Reset();
    navigation_.Reset();
    controlCount_ = 0;
    focused_ = -1;
}

// Makes one default entry per existing control; a second call keeps the table and its links.
// Controls added later get their entry from AddControl.
bool tWindow::EnableNavigation() {
    if (HasNavigation()) return true;
    tArray<tNavigationEntry> table;
    if (!table.Allocate(controlCount_)) return false;
    for (u16 i = 0; i < controlCount_; ++i) *table.At(i) = tNavigationEntry{};
    navigation_ = table;
    return true;
}

// Creates the table on first use, but a bad index is turned away before that. Neighbours are
// stored unchecked; FindFocusTarget tests them against the control count when it follows them.
bool tWindow::SetRectEntry(i32 index, u16 up, u16 down, u16 left, u16 right) {
    if (index < 0 || index >= i32(controlCount_) || !EnableNavigation()) return false;
    tNavigationEntry& e = *navigation_.At(u32(index));
    e.neighbour[kFocusUp] = up;
    e.neighbour[kFocusDown] = down;
    e.neighbour[kFocusLeft] = left;
    e.neighbour[kFocusRight] = right;
    return true;
}

u16 tWindow::Neighbour(i32 index, u8 direction) const {
    if (!HasNavigation() || index < 0 || index >= i32(controlCount_) || direction > 3) return kNoNeighbour;
    return navigation_.At(u32(index))->neighbour[direction];
}

bool tWindow::EditMode() const {
    const tEnterableControl* e = AsEnterable(FocusedControl());
    return e && e->editMode;
}

// Stops at two because OnExitKey only has to tell a single selectable control from several.
// Disabled controls count too.
u32 tWindow::SelectableCountUpToTwo() const {
    u32 n = 0;
    for (u16 i = 0; i < controlCount_ && n < 2; ++i)
        if (AsSelectable(Control(i))) ++n;
    return n;
}

// A push button still held down is let go without OnButtonPressed, so moving the focus away never
// triggers its action.
void tWindow::ReleaseForFocusLoss(tControl* control) {
    tSelectableControl* s = AsSelectable(control);
    if (!s) return;
    if (s->pushButton) s->Press(0);
    s->SetFocus(0);
}

void tWindow::SetFocusedControl(i32 index) {
    if (index == focused_) return;
    ReleaseForFocusLoss(FocusedControl());
    // Forgetting the held arrows keeps the release of a key pressed for the old control from
    // reaching the new one.
    controlArrows_ = 0;
    // An index without a control clears the focus: 9 in a window of four controls stores -1.
    focused_ = Control(index) ? index : -1;
    if (tSelectableControl* s = AsSelectable(FocusedControl())) s->SetFocus(1);
}

bool tWindow::Focusable(i32 index) const {
    tControl* c = Control(index);
    return c && c->IsEnabled() && AsSelectable(c);
}

// Gives the index to focus, -1 when a link exists but leads to no other focusable control, or -2
// when there is no valid link at all. With links 0 to 1 to 2 and control 1 disabled, a search from
// 0 gives 2; if 2 is disabled as well and ends the chain, it gives -1.
i32 tWindow::FindFocusTarget(u8 direction) const {
    u16 next = Neighbour(focused_, direction);
    if (next == kNoNeighbour || next >= controlCount_) return -2;
    // Each control is visited at most once: a chain of disabled controls that never comes
    // back to the start ends when every control has been seen.
    for (u32 visited = 0; visited < controlCount_; ++visited) {
        if (i32(next) == focused_) return -1;
        if (Focusable(next)) return next;
        next = Neighbour(next, direction);
        if (next == kNoNeighbour || next >= controlCount_) return -1;
    }
    return -1;
}

void tWindow::MoveFocus(u8 pressed, tControlArrowOp op, u8 direction) {
    tControl* focused = FocusedControl();
    if (!focused) return;
    tEnterableControl* e = AsEnterable(focused);
    const u8 bit = u8(1u << (direction & 3));
    // A release reaches the control only when its press did: the release of the key that
    // brought the focus to a slider does not end the slider's edit.
    const bool heldByControl = (controlArrows_ & bit) != 0;
    // Cleared on every release, even one the control no longer takes, so no stale bit survives
    // into the next press.
    if (!pressed) controlArrows_ &= u8(~bit);
    const bool forControl = e && op && (e->editMode || (e->GetTypeId() == kControlSlider && direction >= kFocusLeft));
    if (forControl && (pressed || heldByControl)) {
        if (pressed) controlArrows_ |= bit;
        // A true result makes the press flutter; false reports the input and redraws. The result
        // of a release is ignored.
        if ((e->*op)(pressed)) {
            if (pressed) KeyFlutterOnce();
        } else if (pressed) {
            OnInputResult(focused_);
            RedrawWindow();
        }
        return;
    }
    if (!pressed) return;
    const i32 target = FindFocusTarget(direction);
    if (target == -2) {
        // Without a link the press goes to the window's extra keys, indexed by direction: up 2,
        // down 3, left 0, right 1.
        static constexpr void (tWindow::*kExtra[4])(u8) = {&tWindow::OnExtraKey2, &tWindow::OnExtraKey3,
                                                           &tWindow::OnExtraKey0, &tWindow::OnExtraKey1};
        (this->*kExtra[direction & 3])(pressed);
        return;
    }
    if (target < 0) {
        KeyFlutterOnce();
        return;
    }
    SetFocusedControl(target);
    OnFocusChanged();
    RedrawWindow();
    // A slider takes its arrows as soon as it has the focus.
    tEnterableControl* now = AsEnterable(FocusedControl());
    // The focused control is looked up again because OnFocusChanged may have moved the focus.
    if (now && now->GetTypeId() == kControlSlider && !now->editMode && now->enterTogglesEdit) now->SetEditMode(1);
}
