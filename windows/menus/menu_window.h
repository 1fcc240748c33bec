// tWndMenu: the menu window (1, 0), one per open menu level. When it opens it takes a
// snapshot of the MenuServer's entry lists (B, then A) and makes one row (tWndMenuItem,
// through the window factory) per entry whose type is a row: a record item 5000..5082,
// the separator 35 or a row added with AddMenuRow; any other entry is left out with a
// trace line.
//
// The title is the sub-menu item's when the top menu id is a record's type (5000 + n),
// else the title of the window that opened the menu. Up and Down move the selection over
// the selectable rows, off ones too (wrapping; stored through SetSelectedItem), or, while a row
// holds the edit lock, go to that row; Left, Right and Enter go to the selected row; Exit
// ends a row's edit or closes this level; MENU closes every menu. The selected row's help
// line stands below the rows; a menu longer than ten rows scrolls to keep the selection
// in view.
//
// Each level of the MenuServer's stack is a window of its own: a sub-menu opens over its
// parent, which keeps its rows, its selection and the window that opened the menu (the
// MenuServer lets go of that one whenever a level closes), so closing the sub-menu shows
// the parent again as it was. A menu is drawn only while it is the window on top: what
// covers it (a sub-menu, a window one of its rows opened) rarely has its size, and the
// menu's cut rows would show round it. A level whose window the GroupManager refused (it
// holds fewer overlaid windows than the stack has levels) is dropped from the stack.
#pragma once

#include "kernel/handle.h"
#include "windows/menus/menu_geometry.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

class tWndMenuItem;
class tHelpText;

class tWndMenu : public tWindow {
public:
    explicit tWndMenu(const tWindowMaking& making);
    ~tWndMenu() override;

    void OnOpen() override;
    // Title, rows and help line in the new language (the owner's title as it now is).
    void OnLanguageChanged() override;
    void OnDestroy() override;
    // Frame and title, then Draw (the help line and the rows; no control drawn after);
    // nothing while another window is on top.
    void Redraw() override;
    void Draw() override;
    void OnUpKey(u8 pressed) override;
    void OnDownKey(u8 pressed) override;
    void OnLeftKey(u8 pressed) override;
    void OnRightKey(u8 pressed) override;
    void OnEnterKey(u8 pressed) override;
    void OnExitKey(u8 pressed) override;
    void OnMenuKey(u8 pressed) override;

    u32 RowCount() const { return rowCount_; }
    tWndMenuItem* Row(u32 index) const { return index < rowCount_ ? rows_[index] : nullptr; }
    i32 Selected() const { return selected_; }
    u32 FirstShown() const { return firstShown_; }
    // The window that opened the menu, held while this level is open (null: none).
    tWindow* Owner() const { return owner_.Get(); }

private:
    void MakeRows();
    void ShowTitle();
    void PlaceWindow();
    void PlaceRows();
    void Select(i32 index);
    // The next selectable row from the selection in `step` (+1 / -1) with
    // wrapping; -1 when none.
    i32 NextSelectable(i32 from, i32 step) const;
    tWndMenuItem* SelectedRow() const { return selected_ >= 0 ? Row(u32(selected_)) : nullptr; }
    bool RowEditLock() const;
    void ReleaseRows();

    tHandle rowHandles_[kMaxMenuRows];
    tWndMenuItem* rows_[kMaxMenuRows] = {};
    u32 rowCount_ = 0;
    i32 selected_ = -1;
    u32 firstShown_ = 0;
    tHelpText* help_ = nullptr;
    tWindowRef owner_;
    u32 menuId_ = 0;
};

// The menu window; null when the heap has no room.
tWindow* MakeMenuWindow(const tWindowMaking& making);
