// tMenuState: the state of the open menus, one static object under its own mutex. A
// stack of up to 20 open menus (an id and a selected item per level), two ordered entry
// lists from which the menu window builds its rows (list A: entries windows add of their
// own; list B: the rows of the menu being opened), the window that opened the menu with
// a value, the menu argument, the edit lock a row sets while it edits a value, and a flag
// with a text kept for callers.
//
// Menu windows are opened and closed through the GroupManager as the identity (1, 0):
// each push posts one open-window message, each level closed one close-window message.
// Every operation holds the mutex for its whole length, posting included; the mutex is
// re-entrant for its owner task.
#pragma once

#include "kernel/mutex.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/menu_server/menu_entry_list.h"
#include "windows/window/window.h"

// The identity the menu window opens under.
inline constexpr tWindowIdentity kMenuWindowIdentity{1, 0};
// The id of the top level when no menu is open.
inline constexpr u32 kNoMenuId = 1000;
inline constexpr i16 kMaxMenuDepth = 20;

class tMenuState {
public:
    tMenuState();
    ~tMenuState();
    tMenuState(const tMenuState&) = delete;
    tMenuState& operator=(const tMenuState&) = delete;

    // ---- Entry lists (ordered insert: tMenuEntryList) ----------------------------------
    bool AddMenuEntry(const tWindowIdentity& identity, u16 key);
    void ClearMenuEntries();
    bool RemoveMenuEntry(const tWindowIdentity& identity, u16 key);
    bool AddMenuItemEntry(const tWindowIdentity& identity, u16 key);
    // Also releases the owner window.
    void ClearMenuItemEntries();
    bool RemoveMenuItemEntry(const tWindowIdentity& identity, u16 key);
    i32 MenuEntryCount();
    i32 MenuItemEntryCount();
    // List B then list A, in list order, at most `capacity` entries; the number copied.
    u32 SnapshotEntries(tMenuEntry* out, u32 capacity);

    // ---- The stack ----------------------------------------------------------------------
    // Below 20 levels: a new level with `id`, selected item 0, and an open-window message
    // for (1, 0). At 20 levels nothing happens.
    void PushMenu(u32 id);
    // With a level open: the top level goes, the selection becomes the new top's (0 when
    // none is left) and a close-window message for (1, 0) is posted. In every case both
    // entry lists are emptied and the owner released. Returns 0.
    i32 PopMenu();
    // A close-window message per open level, depth 0; lists and selection are kept.
    // Returns 0.
    i32 CloseAllMenus();
    // The top level goes without a close-window message: its window was never shown (the
    // GroupManager holds fewer overlaid windows than the stack has levels). The selection
    // becomes the new top's; the lists are kept.
    void DropUnshownLevel();
    // The top level's id; kNoMenuId when none is open.
    u32 GetCurrentMenuId();
    // Replaces the top level's id; nothing when none is open.
    void SetCurrentMenuId(u32 id);
    i16 GetDepth();
    // Depth 0 without closing windows.
    void ResetDepth();
    // The current selection and the top level's selected item.
    void SetSelectedItem(u16 item);
    i16 GetSelectedItem();
    // The selected item stored for level `level` (0 = first); 0 outside the open levels.
    u16 SelectedItemOfLevel(i16 level);

    // ---- Values -------------------------------------------------------------------------
    void SetEditLock(u8 on);
    u8 GetEditLock();
    void SetFlagAndText(u8 flag, const tString& text);
    void GetFlagAndText(u8& flag, tString& text);
    // The window that opened the menu (held), with a value; replaces the previous one.
    void SetMenuOwner(u32 value, tWindow* window);
    // A held reference to the owner (null when none).
    tWindowRef MenuOwner();
    void SetMenuArgument(u32 argument);
    u32 GetMenuArgument();
    // A row whose action opened a window over the menus keeps its level open, so that the
    // level has the focus again when that window closes: the action asks for it, the row
    // takes the request (clearing it) once the action returned.
    void KeepChosenLevel();
    bool TakeKeepChosenLevel();
    // The selection a drop-down row chose, for the owner's OnDialogResult to hand on
    // (-1 when the row has none).
    void SetChosenSelection(i32 selection);
    i32 GetChosenSelection();

private:
    void ClearItemEntriesLocked();

    tMutex mutex_;
    tMenuEntryList entriesA_;
    tMenuEntryList entriesB_;
    u32 ownerValue_ = 0;
    tWindowRef owner_;
    u16 reservedWords_[23] = {};
    u32 argument_ = 0;
    i16 selection_ = 0;
    i16 reservedSelection_ = 0;
    i16 depth_ = 0;
    u32 ids_[kMaxMenuDepth];
    u16 selected_[kMaxMenuDepth] = {};
    u8 flag_ = 1;
    tString text_;
    u8 editLock_ = 0;
    i32 chosenSelection_ = -1;
    bool keepChosenLevel_ = false;
};

// The one menu state (built by BuildMenuState, an initializer entry; tests build it too).
tMenuState& MenuState();
// Builds the object when it is not built yet.
void BuildMenuState();
bool MenuStateBuilt();
