// tInterfaceMenuServer: the MenuServer's client object. It has no state: each call
// forwards to the menu state (tMenuState), which holds its mutex for the call.
#pragma once

#include "lib/text/string.h"
#include "windows/menu_server/menu_state.h"

class tInterfaceMenuServer {
public:
    tInterfaceMenuServer() = default;

    // Entry list A: entries windows add of their own.
    void AddMenuEntry(const tWindowIdentity& identity, u16 key) { MenuState().AddMenuEntry(identity, key); }
    void ClearMenuEntries() { MenuState().ClearMenuEntries(); }
    void RemoveMenuEntry(const tWindowIdentity& identity, u16 key) { MenuState().RemoveMenuEntry(identity, key); }
    // Entry list B: the rows of the menu being opened.
    void AddMenuItemEntry(const tWindowIdentity& identity, u16 key) { MenuState().AddMenuItemEntry(identity, key); }
    void ClearMenuItemEntries() { MenuState().ClearMenuItemEntries(); }
    void RemoveMenuItemEntry(const tWindowIdentity& identity, u16 key) {
        MenuState().RemoveMenuItemEntry(identity, key);
    }
    void PushMenu(u32 id) { MenuState().PushMenu(id); }
    i32 PopMenu() { return MenuState().PopMenu(); }
    i32 CloseAllMenus() { return MenuState().CloseAllMenus(); }
    void SetFlagAndText(u8 flag, const tString& text) { MenuState().SetFlagAndText(flag, text); }
};
