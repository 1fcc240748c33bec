/*
 * Finds the stored item behind the focused pane by a chain of lookups: current group, its page
 * index, the entry at that index, then the item numbered like the focused window. A type change
 * writes that item back with only the type replaced, then stores the focus, commits the entry and
 * reopens the page.
 */
#include "windows/page_chooser/focused_pane_type.h"

#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/page_chooser/stored_pages.h"

namespace {

struct tFocusedItem {
    u32 group = 0;
    u32 pageIndex = 0;
    u32 entry = 0;
    u16 item = 0;
    u32 ident1 = 0, ident2 = 0;
    tLayoutPoint position, size;
    tDeviceDataIdent params;
};

// On false, `out` may be partly filled and must not be used.
bool ReadFocusedItem(tInterfaceDataStorage& store, tFocusedItem& out) {
    out.group = StoredCurrentGroup();
    if (out.group == kNoStoredPage) return false;
    if (store.GetGroupValue(out.group, &out.pageIndex) != kLayoutDone) return false;
    if (store.GetGroupEntryAt(out.group, out.pageIndex, &out.entry) != kLayoutDone) return false;
    // Relies on the page's windows and its stored items being in the same order.
    out.item = u16(FocusedPaneIndex());
    return store.GetEntryItem(out.group, out.entry, out.item, &out.ident1, &out.ident2, &out.position, &out.size,
                              &out.params) == kLayoutDone;
}

} // namespace

u32 FocusedPaneIndex() { return GroupManager().GetFocusedWindowIndex(); }

bool FocusedPaneType(u32* type, u32* windowGroup) {
    tInterfaceDataStorage store;
    tFocusedItem focused;
    if (!ReadFocusedItem(store, focused)) return false;
    *type = focused.ident2;
    if (windowGroup) *windowGroup = focused.ident1;
    return true;
}

bool SetFocusedPaneType(u32 type) {
    tInterfaceDataStorage store;
    tFocusedItem f;
    if (!ReadFocusedItem(store, f)) return false;
    // A failed update returns before the focus, commit and reopen steps.
    if (store.UpdateEntryItem(f.group, f.entry, f.item, f.ident1, type, f.position, f.size, f.params) != kLayoutDone)
        return false;
    // Opening the page focuses its stored pane.
    store.SetGroupEntryValue(f.group, f.entry, f.item);
    // Committed before the page is opened again, so the reopening follows the finished change.
    store.CommitEntry(f.group, f.entry);
    tInterfaceGroupManager().OpenGroup(f.group, f.pageIndex);
    return true;
}
