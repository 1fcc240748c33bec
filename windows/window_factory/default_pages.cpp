/*
 * Keeps the built-in pages as constant tables and brings the layout store into line with them.
 * Restoring walks the table page by page, the group first and then its entry and panes, compares
 * what is stored with the table, and saves the store once at the end. Renaming walks the same
 * table but changes only the names of groups and entries already stored.
 */
#include "windows/window_factory/default_pages.h"

#include "storage/settings/group_layout.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window_layer.h"

namespace {

constexpr tDefaultPane kFullScreenSonar[] = {{1001, 0, 0, 480, 480}};
constexpr tDefaultPane kSplitZoomSonar[] = {{1003, 0, 0, 480, 480}};
constexpr tDefaultPane kSplitFrequencySonar[] = {{1004, 0, 0, 480, 480}};
// The two panes share the 480 wide screen without overlap: the first covers x 0 to 319, the second
// starts at 320 and is 160 wide (320 + 160 = 480).
constexpr tDefaultPane kFlasher[] = {{1005, 0, 0, 320, 480}, {1000, 320, 0, 160, 480}};
constexpr tDefaultPane kBurnIn[] = {{5, 0, 0, 480, 480}};

// Takes the array by reference, so the pane count comes from its type and follows when a pane is
// added.
template <size_t N> constexpr u16 Count(const tDefaultPane (&)[N]) { return u16(N); }

// Rows stand by group number, not in page order: the positions 10, 20, 30, 60, 40 sort group 4
// before group 3.
constexpr tDefaultPage kDefaultPages[kDefaultPageCount] = {
    {0, 0, kTextPageFullSonarChart, 10, 0, 0, kFullScreenSonar, Count(kFullScreenSonar)},
    {1, 2, kTextPageSplitFrequencySonarChart, 20, 0, 0, kSplitFrequencySonar, Count(kSplitFrequencySonar)},
    {2, 1, kTextPageSplitZoomSonarChart, 30, 0, 0, kSplitZoomSonar, Count(kSplitZoomSonar)},
    {3, 8, kTextPageBurnIn, 60, 1, 1, kBurnIn, Count(kBurnIn)},
    {4, 5, kTextPageFlasher, 40, 0, 0, kFlasher, Count(kFlasher)},
};

// The group as the page wants it: created, or updated when its name, position or flags
// differ (an update is a new group object in the store, so an equal one is left alone).
u32 WriteGroup(tInterfaceDataStorage& store, const tDefaultPage& p, const tString& name) {
    tString storedName;
    u16 word = 0;
    u8 hidden = 0, disabled = 0;
    // The stored values are compared only after a successful read; a group that can't be read
    // falls through and is created.
    if (store.GetGroupInfo(p.group, &storedName, &word, &hidden, &disabled) == kLayoutDone && storedName == name &&
        word == p.position && hidden == p.hidden && disabled == p.disabled)
        return kLayoutDone;
    u32 group = p.group;
    return store.CreateGroup(&group, name, p.position, p.hidden, p.disabled);
}

// The page's entry and, when it had none (or an empty one), its panes.
u32 WritePage(tInterfaceDataStorage& store, const tDefaultPage& p, const tString& name) {
    tString storedName;
    u16 word = 0;
    u8 byte1 = 0, byte2 = 0;
    const bool stored = store.GetEntryDescription(p.group, p.page, &storedName, &word, &byte1, &byte2) == kLayoutDone;
    // The entry's own setting bytes are kept at 0 even for group 3, whose hidden and disabled
    // flags are written on the group.
    if (!stored || storedName != name || word != p.position || byte1 != 0 || byte2 != 0) {
        if (const u32 r = store.SetEntry(p.group, p.page, name, p.position, 0, 0); r != kLayoutDone) return r;
    }
    u16 items = 0;
    store.GetGroupEntryExtra(p.group, p.page, &items);
    // A single stored item is enough to leave the panes as they are; the table's panes go only
    // into an empty page.
    if (items > 0) return kLayoutDone;
    for (u16 i = 0; i < p.paneCount; ++i) {
        const tDefaultPane& pane = p.panes[i];
        u16 index = 0;
        const u32 r = store.AddEntryItem(p.group, p.page, 0, pane.type, tLayoutPoint{pane.x, pane.y},
                                         tLayoutPoint{pane.w, pane.h}, tDeviceDataIdent{}, &index);
        if (r != kLayoutDone) return r;
    }
    return kLayoutDone;
}

} // namespace

const tDefaultPage* DefaultPages() { return kDefaultPages; }

u32 RestoreDefaultPages(bool erase) {
    tInterfaceDataStorage store;
    // Must come before the loop, which then finds nothing stored and writes every page anew.
    if (erase) store.DeleteAllGroups();
    u32 language = WindowLanguage();
    if (language == kNoLanguage) language = 0;
    u32 first = kLayoutDone;
    for (const tDefaultPage& p : kDefaultPages) {
        const tString name = TextString(language, p.name);
        u32 r = WriteGroup(store, p, name);
        if (r == kLayoutDone) r = WritePage(store, p, name);
        // A failed page does not stop the others: if group 1 fails, groups 2 to 4 are still
        // written and group 1's result is the one kept.
        if (first == kLayoutDone) first = r;
    }
    const u32 saved = store.SaveAll();
    return first != kLayoutDone ? first : saved;
}

void RenameDefaultPages(u32 language) {
    if (language == kNoLanguage) language = 0;
    tInterfaceDataStorage store;
    for (const tDefaultPage& p : kDefaultPages) {
        const tString name = TextString(language, p.name);
        tString stored;
        u16 word = 0;
        u8 first = 0, second = 0;
        // The position and flags just read are handed back unchanged with the new name. A group
        // that is not stored is not created here.
        if (store.GetGroupInfo(p.group, &stored, &word, &first, &second) == kLayoutDone && stored != name) {
            u32 group = p.group;
            store.CreateGroup(&group, name, word, first, second);
        }
        if (store.GetEntryDescription(p.group, p.page, &stored, &word, &first, &second) == kLayoutDone &&
            stored != name)
            store.SetEntry(p.group, p.page, name, word, first, second);
    }
}
