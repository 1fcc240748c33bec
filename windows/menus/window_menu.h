// Menus opened from windows: MENU's hook (window_hooks.h openWindowMenu) and the entries
// every page pane ends its context menu with.
#pragma once

#include "kernel/types.h"

class tWindow;
struct tWindowIdentity;

// The menu id of a window's context menu (its title is the window's).
inline constexpr u32 kContextMenuId = 1;

// Records the context menu ends with, and their order keys.
inline constexpr u32 kMenuRecordOverlayData = 36;
inline constexpr u32 kMenuRecordSettings = 38;
inline constexpr u16 kContextOverlayDataKey = 360;
inline constexpr u16 kContextSeparatorKey = 370;
inline constexpr u16 kContextSettingsKey = 380;

// MENU on a window, after its OpenContextMenu: with entries in either list the window
// becomes the menu's owner and the context menu is pushed; with none, a key flutter.
void OpenWindowMenu(tWindow& window);
// Installs OpenWindowMenu as the window hook (keeping the other hooks).
void InstallWindowMenuHook();
// Closes every open menu and empties both entry lists (and the edit lock), so the next
// menu starts from its own entries: MENU in a menu, the rows that open a window standing
// alone or the page again, and what starts a replay.
void CloseEveryMenu();
// From a row's action: opens the window over the menus and keeps the row's level open,
// so that the level has the focus again when the window closes.
void OpenWindowFromMenuRow(const tWindowIdentity& window);
// From a pane's OpenContextMenu: (4, 5036) "Overlay data" at 360, a separator at 370 and
// (4, 5038) "Settings" at 380 into entry list A.
void AddStandardContextMenuEntries();
