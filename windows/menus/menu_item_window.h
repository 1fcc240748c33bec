// tWndMenuItem: one row of a menu, a window of group 4 whose type names the row (a record
// item 5000 + n, the separator 35, or a row added with AddMenuRow). The menu window makes
// its rows through the window factory, places and draws them, and hands the selected row
// its keys; a row is never shown by the GroupManager on its own.
//
// Controls by kind: a check box for a toggle (2), a drop-down list for kind 5 (filled by
// slot 4), a label with the value text for kinds 4, 7 and 8 and for a toggle with a slot 4
// (slot 4 gives it).
//
// A row is off when nothing is bound to its slot 0 or the model switches it off
// (menu_row_switch.h): it is drawn dimmed and, chosen, gives a key flutter and leaves
// the menu as it is. The arrows still reach it.
//
// Keys (acting on the press):
//   Right  a kind-4 value takes it; else a record item calls the owner's
//          OnDialogResult(index, 3) and closes its own menu level, unless the answer
//          opened a menu over it (a sub-menu: Exit and Left come back to this row);
//          another row presses its control and calls its slot 0 with code 3.
//   Enter  a drop-down's first Enter starts its edit and sets the edit lock; the next
//          ends it, clears the lock and goes on as any row: a record item answers
//          OnDialogResult(index, 6) as on Right, another row presses and calls slot 0
//          with 6.
//   Left   cancels a drop-down's edit (lock cleared); else pops the top menu when the row
//          is a record item or two menus are open.
//   Up, Down  move the drop-down's selection while it edits.
// Every key ends with a redraw of the menu.
#pragma once

#include "windows/menus/menu_item_records.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tCheckBox;
class tDropDownBox;
class tLabel;
class tWndMenu;

class tWndMenuItem : public tWindow {
public:
    // The row of `making.identity`, at the rectangle of its tMenuRowParameters (when
    // given), shown by that menu window.
    explicit tWndMenuItem(const tWindowMaking& making);

    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    // Background bar, then the line (kind 6) or the title, value and sub-menu mark.
    void Redraw() override;

    // The row's look: the selected one's bar in the highlight colour.
    void SetSelected(bool selected) { selected_ = selected; }
    bool Selectable() const { return selectable_; }
    bool Enabled() const { return enabled_; }
    u32 Kind() const { return row_.kind; }
    u32 Item() const { return row_.item; }
    // The title and help line in the row's language.
    const char* TitleText() const { return MenuRowText(row_.title, language); }
    const char* HelpText() const { return MenuRowText(row_.help, language); }
    // The drop-down of a kind-5 row (null for other kinds), and whether it edits.
    tDropDownBox* DropDown() const { return dropDown_; }
    bool Editing() const;
    // The clip the drop-down's open list may use while it edits (the menu's rectangle);
    // the row's own otherwise.
    void SetOpenListClip(const tRect& clip) { openClip_ = clip; }
    // Fetches the toggle state and the value text again.
    void Refresh();

private:
    void BuildControls();
    // Right and Enter's delivery with code 3 or 6.
    void Choose(u32 code);
    void RedrawMenu();
    // The window that opened the menu: the one the row's menu holds (null: none).
    tWindow* MenuOwner() const;
    void DrawSubMenuMark(tGraphicStream& s);

    tMenuRowInfo row_;
    tWndMenu* menu_ = nullptr;
    bool selectable_ = true;
    bool enabled_ = true;
    bool selected_ = false;
    tCheckBox* toggle_ = nullptr;
    tDropDownBox* dropDown_ = nullptr;
    tLabel* value_ = nullptr;
    tRect openClip_{};
};

// The row of an identity of group 4; null when the heap has no room.
tWindow* MakeMenuItemWindow(const tWindowMaking& making);
