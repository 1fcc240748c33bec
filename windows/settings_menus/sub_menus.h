// Which item records each sub-menu lists, in order. A sub-menu is opened by choosing its
// record ("Settings" is a plain action that opens one too); its menu id is its record's
// row type (5000 + index), so the menu window can show the record's title.
//
// Every titled record stands in exactly one sub-menu, except the ones the windows put in
// their own context menus: "Overlay data" and "Settings" (every page), and "Exit cursor
// mode" and "New waypoint" (the sonar windows').
#pragma once

#include "kernel/types.h"

class tWindow;

// The records a sub-menu lists (count in *count); null for a record that opens none.
const u8* SubMenuRows(u32 item, u32* count);
// The sub-menu record that lists `item`; -1 for none.
i32 SubMenuOf(u32 item);
// Opens the sub-menu's rows as a menu of `owner` (tWindow::OpenMenu). False (nothing
// opened) for a record that opens none or without an owner.
bool OpenSubMenu(tWindow* owner, u32 item);
