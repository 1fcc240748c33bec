/*
 * Shows one menu level: OnOpen takes the owner, the menu id and the entries from MenuState, has
 * the window factory make a row window for each usable entry, and places them. Select keeps the
 * highlighted row, the scroll position, the selection stored in MenuState and the help line in
 * step. Up and Down move the selection unless a row is being edited; Left, Right and Enter go to
 * the selected row, which decides what happens.
 */
#include "windows/menus/menu_window.h"

#include "controls/drop_down/drop_down_box.h"
#include "controls/labels/help_text.h"
#include "kernel/trace.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/menus/menu_item_window.h"
#include "windows/menus/menu_row_parameters.h"
#include "windows/menus/window_menu.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_layer.h"

tWndMenu::tWndMenu(const tWindowMaking& making)
    : tWindow(making.identity, making.position, making.size, 0, 0, making.ownerLock, making.surface, making.factory,
              0) {}

// OnDestroy may have released the rows already; a second pass finds rowCount_ at 0 and has nothing
// to release.
tWndMenu::~tWndMenu() { ReleaseRows(); }

void tWndMenu::OnDestroy() {
    ReleaseRows();
    owner_.Reset();
    // Never shown: the GroupManager refused it, so no close will come for its level.
    // Outside a running unit (a window made and dropped by itself) there is no menu state.
    if (!Activated() && MenuStateBuilt()) MenuState().DropUnshownLevel();
}

// Each raw pointer is cleared before its handle is let go, so rows_ does not outlast the handle it
// was taken from.
void tWndMenu::ReleaseRows() {
    for (u32 i = 0; i < rowCount_; ++i) {
        rows_[i] = nullptr;
        rowHandles_[i].Release();
    }
    rowCount_ = 0;
    selected_ = -1;
}

// Menu id 5038 gives record 38 and its title. An id that is no record, or the separator, which has
// no title, takes the owner's; with no owner either, the title stays as it was.
void tWndMenu::ShowTitle() {
    const i32 record = MenuRecordIndexOfType(menuId_);
    if (record >= 0 && record != i32(kMenuSeparatorType)) {
        title = tString(MenuRowText(MenuRecord(u32(record))->title, language));
    } else if (owner_) {
        title = owner_->title;
    }
}

void tWndMenu::OnLanguageChanged() {
    ShowTitle();
    // The rows draw their texts in their own language.
    for (u32 i = 0; i < rowCount_; ++i) rows_[i]->language = language;
    // Comes after the loop because HelpText reads the row's own language.
    if (help_ && SelectedRow()) help_->SetText(tString(SelectedRow()->HelpText()), 0);
}

// The order matters: the title needs the owner and id, the window's height needs the row count,
// the help box needs that height, and Select writes into the help box.
void tWndMenu::OnOpen() {
    tMenuState& menus = MenuState();
    owner_ = menus.MenuOwner();
    menuId_ = menus.GetCurrentMenuId();
    ShowTitle();
    MakeRows();
    PlaceWindow();
    if (tGraphicStream* s = Stream()) {
        const i32 top = y + h - kMenuHelpHeight - kMenuBorder;
        help_ = new tHelpText({i16(x + kMenuBorder), i16(top)}, {u16(w - 2 * kMenuBorder), u16(kMenuHelpHeight)}, *s);
        if (AddControl(help_) < 0) help_ = nullptr;
    }
    // The level's stored selection, moved on to a row that can hold it.
    const i16 depth = menus.GetDepth();
    // Depth counts from 1 and levels from 0, so depth 2 reads level 1. A stored index past the end
    // of a shorter list starts again at 0.
    i32 start = depth > 0 ? menus.SelectedItemOfLevel(i16(depth - 1)) : 0;
    if (start >= i32(rowCount_)) start = 0;
    tWndMenuItem* row = Row(u32(start));
    if (!row || !row->Selectable()) start = NextSelectable(start, 1);
    Select(start);
    char text[128];
    title.ToUtf8(text, sizeof text);
    DbgPrintf("menu \"%s\" opened: %u rows, row %d selected", text, unsigned(rowCount_), int(selected_));
}

// Entries left out or not created leave no gap: if the second of three fails, the third becomes
// row 1. A row index is therefore not an entry index.
void tWndMenu::MakeRows() {
    tMenuEntry entries[kMaxMenuRows];
    const u32 n = MenuState().SnapshotEntries(entries, kMaxMenuRows);
    tWindowFactoryPort* factory = WindowFactory() ? WindowFactory() : Factory();
    const tLayoutMetrics& m = LayoutMetrics();
    for (u32 i = 0; i < n && factory; ++i) {
        const tMenuEntry& e = entries[i];
        tMenuRowInfo info;
        if (e.identity.group != kMenuRowGroup || !FindMenuRow(e.identity.type, info)) {
            DbgPrintf("Menu: entry (%u, %u) is no menu row - left out", unsigned(e.identity.group),
                      unsigned(e.identity.type));
            continue;
        }
        tMenuRowParameters place;
        place.menu = this;
        place.x = u16(x + kMenuBorder);
        // The remainder keeps rows beyond the first page inside the window while they are made;
        // PlaceRows gives the final positions.
        place.y = u16(y + m.titleRowHeight + (rowCount_ % kMenuVisibleRows) * kMenuItemHeight);
        place.w = u16(kMenuWindowWidth - 2 * kMenuBorder);
        place.h = u16(kMenuItemHeight);
        tHandle handle;
        if (factory->CreateWindow(e.identity, &place, handle) != kWindowCreated) continue;
        rowHandles_[rowCount_] = handle;
        handle.Release();
        // The cast relies on the factory making a tWndMenuItem for group 4; the check above lets
        // no other group get here.
        rows_[rowCount_] = static_cast<tWndMenuItem*>(WindowOfHandle(rowHandles_[rowCount_]));
        ++rowCount_;
    }
}

// The height counts at most kMenuVisibleRows rows. The window is centred, so a width of 320 in an
// area of 480 starts at 80, and an area that is too small gives 0. The rows are placed last
// because they follow the window's new position.
void tWndMenu::PlaceWindow() {
    const tLayoutMetrics& m = LayoutMetrics();
    const i32 shown = rowCount_ < u32(kMenuVisibleRows) ? i32(rowCount_) : kMenuVisibleRows;
    const i32 height = m.titleRowHeight + shown * kMenuItemHeight + kMenuHelpHeight + 2 * kMenuBorder;
    const i32 width = kMenuWindowWidth;
    const i32 areaW = AvailableWidth() > 0 ? AvailableWidth() : width;
    const i32 areaH = AvailableHeight() > 0 ? AvailableHeight() : height;
    MoveTo(areaW > width ? (areaW - width) / 2 : 0, areaH > height ? (areaH - height) / 2 : 0);
    w = u16(width);
    h = u16(height);
    PlaceRows();
}

// With firstShown_ at 2, row 5 belongs in slot 3 and row 1 in slot -1. Rows outside the visible
// slots are parked at the first row's position.
void tWndMenu::PlaceRows() {
    const i32 rowsTop = y + LayoutMetrics().titleRowHeight;
    const tRect menuRect{x, y, Right(), Bottom()};
    for (u32 i = 0; i < rowCount_; ++i) {
        const i32 slot = i32(i) - i32(firstShown_);
        const bool shown = slot >= 0 && slot < kMenuVisibleRows;
        rows_[i]->MoveTo(x + kMenuBorder, shown ? rowsTop + slot * kMenuItemHeight : rowsTop);
        rows_[i]->SetOpenListClip(menuRect);
    }
}

// Wraps at both ends. C++ keeps the sign in a remainder, hence the added n: from 0 with step -1
// and 5 rows, (-1 + 5) % 5 = 4. The last try is `from` itself, so a lone selectable row is found
// again. Rows that are off still count as selectable.
i32 tWndMenu::NextSelectable(i32 from, i32 step) const {
    const i32 n = i32(rowCount_);
    if (n == 0) return -1;
    i32 at = from;
    for (i32 tries = 0; tries < n; ++tries) {
        at = ((at + step) % n + n) % n;
        const tWndMenuItem* row = rows_[at];
        if (row->Selectable()) return at;
    }
    return -1;
}

void tWndMenu::Select(i32 index) {
    if (selected_ >= 0 && Row(u32(selected_))) rows_[selected_]->SetSelected(false);
    selected_ = index;
    // With no row to select, the stored selection, the scroll position and the help line stay as
    // they are.
    if (index < 0) return;
    rows_[index]->SetSelected(true);
    MenuState().SetSelectedItem(u16(index));
    if (u32(index) < firstShown_) firstShown_ = u32(index);
    // Scrolls just far enough: with 6 visible rows and firstShown_ at 0, index 7 moves it to 2,
    // showing rows 2 to 7.
    if (u32(index) >= firstShown_ + kMenuVisibleRows) firstShown_ = u32(index) - kMenuVisibleRows + 1;
    PlaceRows();
    if (help_) help_->SetText(tString(rows_[index]->HelpText()), 0);
}

// While this holds, Up and Down belong to the row's drop-down, releases included.
bool tWndMenu::RowEditLock() const { return MenuState().GetEditLock() != 0 && SelectedRow(); }

void tWndMenu::OnUpKey(u8 pressed) {
    if (RowEditLock()) {
        SelectedRow()->OnUpKey(pressed);
        return;
    }
    if (!pressed) return;
    const i32 next = NextSelectable(selected_ < 0 ? 0 : selected_, -1);
    if (next < 0) {
        KeyFlutterOnce();
        return;
    }
    Select(next);
    RedrawWindow();
}

void tWndMenu::OnDownKey(u8 pressed) {
    if (RowEditLock()) {
        SelectedRow()->OnDownKey(pressed);
        return;
    }
    if (!pressed) return;
    // With nothing selected, starting from the last row makes the first step wrap to row 0;
    // OnUpKey starts from 0 and wraps to the last.
    const i32 next = NextSelectable(selected_ < 0 ? i32(rowCount_) - 1 : selected_, 1);
    if (next < 0) {
        KeyFlutterOnce();
        return;
    }
    Select(next);
    RedrawWindow();
}

void tWndMenu::OnLeftKey(u8 pressed) {
    if (tWndMenuItem* row = SelectedRow()) row->OnLeftKey(pressed);
}

void tWndMenu::OnRightKey(u8 pressed) {
    if (tWndMenuItem* row = SelectedRow()) row->OnRightKey(pressed);
}

void tWndMenu::OnEnterKey(u8 pressed) {
    if (tWndMenuItem* row = SelectedRow()) {
        row->OnEnterKey(pressed);
    } else if (pressed) {
        KeyFlutterOnce();
    }
}

void tWndMenu::OnExitKey(u8 pressed) {
    // On the release, so that the press does not reach the window below once this closed.
    if (pressed) return;
    tWndMenuItem* row = SelectedRow();
    // During an edit, Exit acts as Left: it cancels the edit and clears the lock, and the menu
    // stays open until the next Exit.
    if (row && row->Editing()) {
        row->OnLeftKey(1);
        return;
    }
    MenuState().PopMenu();
}

void tWndMenu::OnMenuKey(u8 pressed) {
    if (pressed) CloseEveryMenu();
}

tWindow* MakeMenuWindow(const tWindowMaking& making) { return new tWndMenu(making); }
