/*
 * Builds one menu row with the control its kind needs, and turns the keys its menu hands on into
 * actions. Right and Enter meet in Choose, which reports a record item to the window that opened
 * the menu and runs slot 0 for an added row. The row shares the edit lock, the chosen selection
 * and the menu depth with the rest of the menus through MenuState.
 */
#include "windows/menus/menu_item_window.h"

#include "controls/buttons/check_box.h"
#include "controls/drop_down/drop_down_box.h"
#include "controls/labels/label.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_geometry.h"
#include "windows/menus/menu_row_parameters.h"
#include "windows/menus/menu_row_switch.h"
#include "windows/menus/menu_window.h"
#include "windows/window/window_layer.h"

tWndMenuItem::tWndMenuItem(const tWindowMaking& making)
    : tWindow(making.identity, making.position, making.size, 0, 0, making.ownerLock, making.surface, making.factory,
              0) {
    if (const auto* p = ParametersOf<tMenuRowParameters>(making.parameters)) {
        menu_ = p->menu;
        x = p->x;
        y = p->y;
        w = p->w;
        h = p->h;
    }
    // An unknown type falls back to a blank row, whose null callbacks turn it off below.
    if (!FindMenuRow(making.identity.type, row_)) row_ = {};
    // The kind is tested as well because type 5035 also leads to the line record.
    selectable_ = making.identity.type != kMenuSeparatorType && row_.kind != kMenuKindLine;
    // A row with nothing to do, or one the model has no use for, is off.
    const bool acts = row_.callbacks && !row_.callbacks[0].Empty();
    // Worked out once, here: a slot 0 bound after the row was made does not switch it on.
    enabled_ = selectable_ && acts && MenuRowSwitchedOn(making.identity.type);
    openClip_ = {x, y, Right(), Bottom()};
    BuildControls();
}

// Needs the rectangle and row_ set. Without a stream no control is made, and the pointers stay
// null, which the other methods test for.
void tWndMenuItem::BuildControls() {
    tGraphicStream* s = Stream();
    if (!s || row_.kind == kMenuKindLine) return;
    const tMenuRowBoxes boxes = MenuRowBoxes(x, y, w, h);
    if (row_.kind == kMenuKindToggle) {
        // valueRight is the last pixel column covered, hence the + 1: a box 20 wide ending at 199
        // starts at 180.
        toggle_ = new tCheckBox({i16(boxes.valueRight - kMenuCheckSize + 1), i16(boxes.centreY - kMenuCheckSize / 2)},
                                {u16(kMenuCheckSize), u16(kMenuCheckSize)}, *s);
        if (AddControl(toggle_) < 0) toggle_ = nullptr;
    } else if (row_.kind == kMenuKindDropDown) {
        dropDown_ = new tDropDownBox({i16(boxes.valueRight - kMenuValueWidth + 1), i16(boxes.centreY - kMenuBoxHeight / 2)},
                                     {u16(kMenuValueWidth), u16(kMenuBoxHeight)}, *s);
        if (AddControl(dropDown_) < 0) {
            dropDown_ = nullptr;
        } else {
            dropDown_->SetFont(LayoutMetrics().dialogFont);
            tMenuCall fill;
            fill.owner = MenuOwner();
            fill.dropDown = dropDown_;
            // The list is filled once, when the row is made; Refresh does not fill it again.
            RunMenuSlot(Identity().type, 4, fill);
        }
    }
    // A toggle with a value text shows it beside its box ("Ice mode").
    const bool toggleText = toggle_ && row_.callbacks && !row_.callbacks[4].Empty();
    if (toggleText || row_.kind == kMenuKindValue || row_.kind == kMenuKindNumber || row_.kind == kMenuKindNumber8) {
        value_ = new tLabel({i16(boxes.valueRight - kMenuValueWidth + 1), i16(y)}, {u16(kMenuValueWidth), h}, *s);
        if (AddControl(value_) < 0) {
            value_ = nullptr;
        } else {
            value_->alignment = kLabelMiddleRight;
            value_->SetFont(LayoutMetrics().dialogFont);
        }
    }
    Refresh();
}

// An empty slot 3 answers 0 and leaves the box unticked; any non-zero answer counts as 1. Slot 4
// writes the value through valueText, so the label is set only after it has run.
void tWndMenuItem::Refresh() {
    if (toggle_) {
        tMenuCall state;
        state.owner = MenuOwner();
        toggle_->ticked = RunMenuSlot(Identity().type, 3, state) != 0 ? 1 : 0;
    }
    if (value_) {
        tString text;
        tMenuCall fill;
        fill.owner = MenuOwner();
        fill.valueText = &text;
        RunMenuSlot(Identity().type, 4, fill);
        value_->SetText(text, 0);
    }
}

bool tWndMenuItem::Editing() const { return dropDown_ && dropDown_->editMode; }

tWindow* tWndMenuItem::MenuOwner() const { return menu_ ? menu_->Owner() : MenuState().MenuOwner().Get(); }

void tWndMenuItem::RedrawMenu() {
    if (menu_) {
        menu_->RedrawWindow();
    } else {
        RedrawWindow();
    }
}

void tWndMenuItem::Choose(u32 code) {
    if (!enabled_) {
        // The menu stays as it is.
        SendKeyFlutter();
        return;
    }
    // Stored before the owner or slot 0 is called, so either can read it while it answers; -1
    // stands for a row without a drop-down.
    MenuState().SetChosenSelection(dropDown_ ? dropDown_->GetSelection() : -1);
    if (row_.record) {
        tMenuState& menus = MenuState();
        // Held across the answer: closing this level may release the menu's reference.
        tWindowRef owner(MenuOwner());
        const i16 depth = menus.GetDepth();
        // The result is dropped on purpose: this clears an earlier request, so the one read after
        // OnDialogResult belongs to this choice.
        menus.TakeKeepChosenLevel();
        if (owner) owner->OnDialogResult(row_.item, code);
        // A sub-menu opened over this level keeps it, and so does a window opened from the
        // row (the level has the focus again when it closes); any other choice closes it.
        const bool kept = menus.TakeKeepChosenLevel();
        // From depth 2, an opened sub-menu gives 3 and nothing is popped; an owner that closed the
        // level itself gives 1, and a second pop is avoided. Still at 2 and not kept, the level
        // closes.
        if (menus.GetDepth() == depth && !kept) menus.PopMenu();
        return;
    }
    // Record items have returned by now, so the box is pressed here for added rows alone, ahead of
    // slot 0. Their menu level stays open unless the callback closes it.
    if (tSelectableControl* c = toggle_) c->Press(0);
    tMenuCall call;
    call.owner = MenuOwner();
    call.code = code;
    call.selection = dropDown_ ? dropDown_->GetSelection() : -1;
    RunMenuSlot(Identity().type, 0, call);
}

void tWndMenuItem::OnRightKey(u8 pressed) {
    if (!pressed) return;
    // A kind-4 value row keeps Right for its value; a drop-down being edited ignores it.
    const bool valueTakesIt = value_ && row_.kind == kMenuKindValue;
    if (!valueTakesIt && !Editing()) Choose(3);
    RedrawMenu();
}

// The second Enter ends the edit and clears the lock before Choose, so the menu moves between rows
// again by the time the choice is acted on.
void tWndMenuItem::OnEnterKey(u8 pressed) {
    if (!pressed) return;
    // An off drop-down does not open its list.
    if (dropDown_ && enabled_) {
        if (!dropDown_->editMode) {
            dropDown_->SetEditMode(1);
            MenuState().SetEditLock(1);
            RedrawMenu();
            return;
        }
        dropDown_->SetEditMode(0);
        MenuState().SetEditLock(0);
    }
    Choose(6);
    RedrawMenu();
}

void tWndMenuItem::OnLeftKey(u8 pressed) {
    if (!pressed) return;
    if (Editing()) {
        dropDown_->CancelEdit();
        MenuState().SetEditLock(0);
    } else if (row_.record || MenuState().GetDepth() >= 2) {
        MenuState().PopMenu();
    }
    RedrawMenu();
}

// The redraw follows a release too, since there is no early return here.
void tWndMenuItem::OnUpKey(u8 pressed) {
    if (pressed && Editing()) dropDown_->OnUpKey(1);
    RedrawMenu();
}

void tWndMenuItem::OnDownKey(u8 pressed) {
    if (pressed && Editing()) dropDown_->OnDownKey(1);
    RedrawMenu();
}

tWindow* MakeMenuItemWindow(const tWindowMaking& making) { return new tWndMenuItem(making); }
