// The dispatcher: activation, keys (and adjust mode), redraw states and the window
// events the GroupManager sends.
#include "controls/base/control_cast.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"

void tWindow::HandleEvent(u32 event, u32 /*word1*/, u32 /*word2*/) {
    tOwnerLockGuard lock(ownerLock_);
    // An event that meets a refused lock is dropped; nothing here keeps it for later.
    if (!lock.Held()) return;
    if (event == kEventActivate) {
        paintPending_ = 0;
        Activate();
    } else if (event >= kEventFirstKey && event <= kEventLastKey) {
        // Each key has two consecutive events, the odd one its press and the even one its release:
        // events 7 and 8 both give key 3.
        const u32 key = (event - 1) / 2;
        const u8 pressed = (event & 1) ? 1 : 0;
        // In adjust mode the key sequences are not matched, and AdjustKey decides which keys still
        // reach their normal operation.
        if (AdjustMode()) {
            AdjustKey(key, pressed);
        } else {
            // A page's panes watch for the hidden key sequences.
            if (pressed && identity_.group == 0) tWndPopupBox::MatchKeySequence(*this, key);
            CallKeyOperation(key, pressed);
        }
        // One key flutter per hold: a release allows the next.
        if (!pressed) keyFlutterOnce_ = 0;
    } else if (event >= kEventShow && event <= kEventRedrawChanged) {
        OnRedrawState(event);
    } else if (event == kEventPaintPending) {
        paintPending_ = 1;
    } else if (event == kEventContextMenu) {
        OpenContextMenu();
    } else if (event == kEventGroupEvent) {
        // A language chosen while the window is open: it takes it before the redraw.
        if (language != WindowLanguage()) {
            // The new value is stored first, because OnLanguageChanged makes its texts from it.
            language = WindowLanguage();
            OnLanguageChanged();
        }
        OnGroupEvent();
    }
}

void tWindow::CallKeyOperation(u32 key, u8 pressed) {
    switch (key) {
    case kWindowKeyUp: OnUpKey(pressed); break;
    case kWindowKeyDown: OnDownKey(pressed); break;
    case kWindowKeyLeft: OnLeftKey(pressed); break;
    case kWindowKeyRight: OnRightKey(pressed); break;
    case kWindowKeyEnter: OnEnterKey(pressed); break;
    case kWindowKeyExit: OnExitKey(pressed); break;
    case kWindowKeyPages: OnPagesKey(pressed); break;
    case kWindowKeyMenu: OnMenuKey(pressed); break;
    case kWindowKeyWaypoint: OnWaypointKey(pressed); break;
    case kWindowKeyZoomIn: OnZoomInKey(pressed); break;
    case kWindowKeyZoomOut: OnZoomOutKey(pressed); break;
    case kWindowKeyAux: OnAuxKey(pressed); break;
    case kWindowKeyPower: OnPowerKey(pressed); break;
    default: break; // index 6 has no operation
    }
}

void tWindow::AdjustKey(u32 key, u8 pressed) {
    // This needs the four arrows to have the lowest key numbers. They act on the press alone, and
    // their release is swallowed.
    if (key <= kWindowKeyRight) {
        if (!pressed) return;
        // Up and Down move along axis 0, Left and Right along axis 1.
        const u32 axis = key <= kWindowKeyDown ? 0 : 1;
        const i32 step = (key == kWindowKeyUp || key == kWindowKeyLeft) ? -kAdjustStep : kAdjustStep;
        auto move = WindowHooks().adjustMove;
        // A missing hook and a move that returns false both count as a refused key.
        if (!move || !move(*this, axis, step, kAdjustBound)) KeyFlutterOnce();
        return;
    }
    switch (key) {
    case kWindowKeyEnter:
    case kWindowKeyExit:
        // The mode ends on the release. If it ended on the press, the release would arrive outside
        // adjust mode and run the window's own Enter or Exit operation.
        if (!pressed) SetAdjustMode(false);
        return;
    case kWindowKeyPages:
    case kWindowKeyMenu:
        // These keys end the mode at once and then do their normal work, so the press already
        // reaches the key's operation.
        SetAdjustMode(false);
        CallKeyOperation(key, pressed);
        return;
    default:
        CallKeyOperation(key, pressed);
        return;
    }
}

void tWindow::Activate() {
    if (activated_) return;
    // Set before the controls are made, so that a repeated activation event cannot make them
    // twice.
    activated_ = 1;
    CreateControls();
    OnOpen();
    if (tSelectableControl* s = AsSelectable(FocusedControl())) s->SetFocus(1);
    // A window whose one selectable control edits in place starts in edit mode.
    if (SelectableCountUpToTwo() == 1) {
        // The count stops at two, so 1 means exactly one. It gives no index, hence the search.
        for (u16 i = 0; i < controlCount_; ++i) {
            tEnterableControl* e = AsEnterable(Control(i));
            if (e && e->enterTogglesEdit && !e->IsSubmenu() && e->IsEnabled() && !e->editMode) e->SetEditMode(1);
        }
    }
    if (eventIdCount_ > 0) {
        auto add = WindowHooks().addListener;
        // Only an accepted listener becomes active; otherwise HandleCommandLocked drops its
        // commands. pulseRegistration_ tells Destroy and the destructor that there is an entry to
        // remove.
        if (add && add(*this)) {
            pulseRegistration_ = 1;
            active_ = 1;
        }
    }
    OnActivated();
}

void tWindow::OnRedrawState(u32 event) {
    // Read before the switch, which may change visible_.
    const bool wasHidden = !visible_;
    switch (event) {
    case kEventShow: visible_ = 1; break;
    case kEventHide: visible_ = 0; break;
    case kEventPaneFocused: visible_ = 1; paneFocused_ = 1; break;
    case kEventPaneUnfocused: visible_ = 1; paneFocused_ = 0; break;
    case kEventCovered: covered_ = 1; break;
    case kEventUncovered: covered_ = 0; break;
    case kEventRedrawWhole: redrawWhole_ = 1; break;
    // HandleEvent lets through only kEventShow to kEventRedrawChanged, so this takes what the
    // cases above leave of that range.
    default: redrawWhole_ = 0; break;
    }
    lastRedrawState_ = event;
    if (wasHidden && identity_.group == 1) OnRedrawEvent();
    // After a hide event Redraw returns without drawing.
    AfterDraw();
}
