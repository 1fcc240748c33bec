// The default key operations.
#include "controls/base/control_cast.h"
#include "controls/buttons/button.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"

namespace {
constexpr tWindowIdentity kPageChooser{1, 1};
constexpr tWindowIdentity kWaypointWindow{1, 1001};
} // namespace

void tWindow::OnUpKey(u8 pressed) { ArrowKey(pressed, kFocusUp); }
void tWindow::OnDownKey(u8 pressed) { ArrowKey(pressed, kFocusDown); }
void tWindow::OnLeftKey(u8 pressed) { ArrowKey(pressed, kFocusLeft); }
void tWindow::OnRightKey(u8 pressed) { ArrowKey(pressed, kFocusRight); }

// Decides only whether the press is refused at once; MoveFocus repeats the forControl test and
// does the work.
void tWindow::ArrowKey(u8 pressed, u8 direction) {
    static constexpr tControlArrowOp kOps[4] = {&tEnterableControl::OnUpKey, &tEnterableControl::OnDownKey,
                                                &tEnterableControl::OnLeftKey, &tEnterableControl::OnRightKey};
    tEnterableControl* e = AsEnterable(FocusedControl());
    const bool forControl = e && (e->editMode || (e->GetTypeId() == kControlSlider && direction >= kFocusLeft));
    // Without this test a window lacking a navigation table would find no link in MoveFocus and
    // run an extra key instead of fluttering. Releases still pass, so that a control holding the
    // arrow gets its key-up.
    if (!forControl && !HasNavigation() && pressed) {
        KeyFlutterOnce();
        return;
    }
    MoveFocus(pressed, kOps[direction & 3], direction);
}

// Needs a navigation table and an enabled, active, selectable control in focus; otherwise the
// press flutters and the release is dropped. What follows depends on the control: enterable, push
// button, single or grouped.
void tWindow::OnEnterKey(u8 pressed) {
    tSelectableControl* s = HasNavigation() ? AsSelectable(FocusedControl()) : nullptr;
    if (!s || !s->IsEnabled()) {
        if (pressed) KeyFlutterOnce();
        return;
    }
    if (!s->active) {
        if (pressed) KeyFlutterOnce();
        return;
    }
    // Kept so that results name the control the key acted on, even if a callback moves the focus.
    const i32 index = focused_;
    if (tEnterableControl* e = AsEnterable(s)) {
        // Enterable controls act on the key-up half.
        if (pressed) return;
        // Edit mode is not ended here; that is left to OnCommit.
        if (e->editMode && e->enterToCommit) {
            OnCommit(index);
            RedrawWindow();
            return;
        }
        if (!e->enterTogglesEdit) return;
        if (e->IsSubmenu()) {
            e->Press(0);
        } else {
            const u8 was = e->editMode;
            e->SetEditMode(was ? 0 : 1);
            // Reported only when the control was editing and has really stopped, since SetEditMode
            // may leave the mode as it was. Entering edit mode reports nothing.
            if (was && !e->editMode) OnInputResult(index);
        }
        RedrawWindow();
        return;
    }
    if (s->pushButton && s->GetTypeId() == kControlButton) {
        tButton* button = static_cast<tButton*>(s);
        if (pressed) {
            button->Press(1);
        } else if (button->pressed) {
            button->Press(0);
            button->SetFocus(0);
            // The button is already released and without focus while the handler runs. It is used
            // again afterwards, so the handler must leave it alive.
            OnButtonPressed(index);
            button->SetFocus(1);
        }
        RedrawWindow();
        return;
    }
    // A negative group means the control stands alone. It gets both halves of the key, and the
    // result is reported on release.
    if (s->group < 0) {
        s->Press(pressed);
        if (!pressed) OnInputResult(index);
        RedrawWindow();
        return;
    }
    // A group (radio buttons) is pressed as one.
    const i16 group = s->group;
    for (u16 i = 0; i < controlCount_; ++i) {
        tSelectableControl* member = AsSelectable(Control(i));
        if (!member || member->group != group) continue;
        member->Press(pressed);
        // Each member reports its own result, so a group of three gives three calls on one
        // release.
        if (!pressed) OnInputResult(i);
    }
    RequestRedrawAll();
}

// Acts on release. A running edit is cancelled first and the window normally stays; otherwise the
// group decides: 0 flutters, 2 acknowledges the alarm without closing here, any other closes.
void tWindow::OnExitKey(u8 pressed) {
    if (pressed) return;
    tEnterableControl* e = AsEnterable(FocusedControl());
    if (e && e->editMode) {
        e->CancelEdit();
        OnInputResult(focused_);
        RequestRedrawAll();
        // A window made of one control that edits in place ends with its edit.
        if (SelectableCountUpToTwo() == 1) Close();
        return;
    }
    if (identity_.group == 0) {
        SendKeyFlutter();
    } else if (identity_.group == 2) {
        if (auto acknowledge = WindowHooks().acknowledgeTopAlarm) acknowledge();
    } else {
        Close();
    }
}

void tWindow::OnPagesKey(u8 pressed) {
    if (!pressed) return;
    if (identity_.group == 0) {
        OpenWindow(kPageChooser);
    } else {
        SendKeyFlutter();
    }
}

// During an edit the press only cancels it, and a second press is needed for the menu. Groups
// above 2 have no menu and flutter.
void tWindow::OnMenuKey(u8 pressed) {
    if (!pressed) return;
    if (tEnterableControl* e = AsEnterable(FocusedControl()); e && e->editMode) {
        e->CancelEdit();
        RequestRedrawAll();
        return;
    }
    if (identity_.group > 2) {
        SendKeyFlutter();
        return;
    }
    // The page chooser gives way to the menu. Calls on this window follow, so Close() must not
    // destroy it before this method returns.
    if (identity_ == kPageChooser) Close();
    OpenContextMenu();
    if (auto open = WindowHooks().openWindowMenu) open(*this);
}

void tWindow::OnWaypointKey(u8 pressed) {
    if (!pressed) return;
    if (identity_.group == 0) {
        OpenWindow(kWaypointWindow);
    } else {
        SendKeyFlutter();
    }
}

void tWindow::OnZoomOutKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
void tWindow::OnZoomInKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
void tWindow::OnAuxKey(u8 pressed) {
    if (pressed) SendKeyFlutter();
}
// The extra keys are reached from MoveFocus when the focused control has no link in the arrow's
// direction; by default they just refuse the press.
void tWindow::OnExtraKey0(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
void tWindow::OnExtraKey1(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
void tWindow::OnExtraKey2(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
void tWindow::OnExtraKey3(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}
