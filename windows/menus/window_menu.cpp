// The window base's side of menus: opening a menu of rows, the answer of a record row,
// and the hook through which MENU opens a window's context menu.
#include "windows/menus/window_menu.h"

#include "windows/group_manager/interface_group_manager.h"
#include "windows/menu_server/menu_state.h"
#include "windows/menus/menu_item_records.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"

void tWindow::OpenMenu(const tMenuEntry* rows, u32 count, u32 argument) {
    tMenuState& menus = MenuState();
    menus.ClearMenuItemEntries();
    // A sub-menu shows its own rows only: the entries windows added for the menu below
    // (a pane's context menu) stay with that one.
    if (menus.GetDepth() > 0) menus.ClearMenuEntries();
    for (u32 i = 0; i < count; ++i) menus.AddMenuItemEntry(rows[i].identity, u16(rows[i].key));
    menus.SetMenuOwner(argument, this);
    menus.SetMenuArgument(argument);
    menus.PushMenu(argument);
}

void tWindow::OnDialogResult(u32 item, u32 code) {
    tMenuCall call;
    call.owner = this;
    call.code = code;
    call.selection = MenuState().GetChosenSelection();
    tMenuRowInfo row;
    if (!FindMenuRow(MenuRecordType(item), row) || row.callbacks[0].Empty()) {
        // Nothing is bound to the item yet.
        SendKeyFlutter();
        return;
    }
    RunMenuSlot(MenuRecordType(item), 0, call);
}

void OpenWindowMenu(tWindow& window) {
    tMenuState& menus = MenuState();
    if (menus.MenuEntryCount() + menus.MenuItemEntryCount() == 0) {
        window.SendKeyFlutter();
        return;
    }
    menus.SetMenuOwner(0, &window);
    menus.PushMenu(kContextMenuId);
}

void InstallWindowMenuHook() {
    tWindowHooks hooks = WindowHooks();
    hooks.openWindowMenu = &OpenWindowMenu;
    SetWindowHooks(hooks);
}

void CloseEveryMenu() {
    tMenuState& menus = MenuState();
    menus.SetEditLock(0);
    menus.CloseAllMenus();
    menus.ClearMenuItemEntries();
    menus.ClearMenuEntries();
}

void OpenWindowFromMenuRow(const tWindowIdentity& window) {
    MenuState().KeepChosenLevel();
    tInterfaceGroupManager().OpenWindow(window);
}

void AddStandardContextMenuEntries() {
    tMenuState& menus = MenuState();
    menus.AddMenuEntry({kMenuRowGroup, MenuRecordType(kMenuRecordOverlayData)}, kContextOverlayDataKey);
    menus.AddMenuEntry({kMenuRowGroup, kMenuSeparatorType}, kContextSeparatorKey);
    menus.AddMenuEntry({kMenuRowGroup, MenuRecordType(kMenuRecordSettings)}, kContextSettingsKey);
}
