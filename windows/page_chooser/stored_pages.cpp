/*
 * Translates between stored page indices and entry ids, asking the layout store anew on each call.
 * A group's stored value is an index, so finding its last page takes a second read. Failed lookups
 * come back as kNoStoredPage.
 */
#include "windows/page_chooser/stored_pages.h"

#include "storage/settings/interface_data_storage.h"

u32 StoredLastPageId(u32 group) {
    tInterfaceDataStorage store;
    u32 index = 0, entry = 0;
    if (store.GetGroupValue(group, &index) != kLayoutDone) return kNoStoredPage;
    if (store.GetGroupEntryAt(group, index, &entry) != kLayoutDone) return kNoStoredPage;
    return entry;
}

u32 StoredPageIndex(u32 group, u32 page) {
    tInterfaceDataStorage store;
    u16 count = 0;
    if (store.GetGroupEntryCount(group, &count) != kLayoutDone) return kNoStoredPage;
    for (u32 i = 0; i < count; ++i) {
        u32 entry = 0;
        // An unreadable entry is passed over; among duplicates the lowest index wins.
        if (store.GetGroupEntryAt(group, i, &entry) == kLayoutDone && entry == page) return i;
    }
    return kNoStoredPage;
}

u32 StoredCurrentGroup() {
    u32 group = 0;
    if (tInterfaceDataStorage().GetCurrentGroup(&group) != kLayoutDone) return kNoStoredPage;
    return group;
}
