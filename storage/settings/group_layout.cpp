/*
 * Keeps the page layout, groups of entries that hold items, in heap objects reached through tables
 * indexed by id. It has no lock or image of its own: it uses the record store's mutex, image,
 * event and byte total. Creating a group writes its object at once, while edits to an entry only
 * mark it unsaved until a commit. The current group, current entries and selected items live in a
 * separate group list object. Loading replays stored objects through the same creation helpers,
 * and FixUp then drops selections that point at nothing.
 */
#include "storage/settings/group_layout.h"

#include "storage/settings/data_store.h"

#include "kernel/trace.h"

namespace {

u16 GetU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

void PutU16(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

// Renaming from a length of 3 to a length of 6 therefore costs 3, and the reverse gives 3 back.
i32 NameCost(const tString& name) { return name.Length(); }

} // namespace

tGroupLayout::tGroupLayout(tDataStore& store) : store_(store) {}

tGroupLayout::~tGroupLayout() {
    for (tGroup*& g : groups_) {
        if (!g) continue;
        for (tEntry*& e : g->entries) delete e;
        delete g;
    }
}

// Null covers a missing group, an entry id out of range and an unused place alike, so callers that
// report a bad id test the ranges themselves.
tGroupLayout::tEntry* tGroupLayout::FindEntry(u32 group, u32 entry) const {
    tGroup* g = FindGroup(group);
    return g && entry < kEntries ? g->entries[entry] : nullptr;
}

// Records and layout add to one total, but the layout is held to a limit of its own. During
// loading everything fits.
bool tGroupLayout::Fits(i32 extra) const { return !store_.OverBudget(extra, kBudgetBytes); }

// A location of kNoLocation is ignored, so callers can pass the previous location of something
// that was never stored.
void tGroupLayout::DeleteLayoutObject(u32 location, u8 type, const u8* key, u32 keyBytes) {
    if (location == kNoLocation) return;
    if (store_.image_.DeleteObject(location, type, key, keyBytes)) {
        store_.events_.Set(tDataStore::kImageChangedEvent);
    }
}

// ---------------------------------------------------------------------------------------
// Groups

u32 tGroupLayout::GetCurrentGroup(u32* group) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *group = 0;
    // Having no current group is reported as missing, with 0 in the out-parameter.
    if (currentGroup_ == kLayoutNone) return kLayoutMissing;
    *group = currentGroup_;
    return kLayoutDone;
}

u32 tGroupLayout::SetCurrentGroup(u32 group) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    // The id is taken as given and reaches the image with the next group list. When that list is
    // loaded, FixUp clears an id that names no group.
    currentGroup_ = group;
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupCount(u16* count) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *count = groupCount_;
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupIdAt(u32 index, u32* group) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *group = 0;
    if (index >= groupCount_) return kLayoutMissing;
    *group = groupOrder_[index];
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupPosition(u32 group, u16* position) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *position = 0;
    tGroup* g = FindGroup(group);
    if (!g) return kLayoutMissing;
    *position = static_cast<u16>(g->position);
    return kLayoutDone;
}

u32 tGroupLayout::CreateGroup(u32* group, const tString& name, u16 word, u8 byte1, u8 byte2) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    return CreateGroupLocked(*group, name, word, byte1, byte2, true);
}

// Creates the group or updates the one that exists; the mutex must be held. With append false only
// RAM changes, which suits loading, where the object is stored already, and a parent made on
// behalf of an entry.
u32 tGroupLayout::CreateGroupLocked(u32 group, const tString& name, u16 word, u8 byte1, u8 byte2,
                                    bool append) {
    if (group >= kGroups) return kLayoutBadGroup;
    tGroup* g = groups_[group];
    if (!g) {
        // Tests the cost of the group and its name together before anything is allocated, so a
        // refusal leaves no trace.
        if (!Fits(kGroupCost + NameCost(name))) return kLayoutMissing;
        g = new tGroup;
        if (!g) return kLayoutMissing;
        groups_[group] = g;
        // Insert into the order list, keeping the ids ascending.
        u32 at = 0;
        while (at < groupCount_ && groupOrder_[at] < group) ++at;
        // Shifts from the end so that no id is overwritten before it is copied. Inserting 4 into
        // 2, 7 gives 2, 4, 7, and the position of 7 goes from 1 to 2.
        for (u32 i = groupCount_; i > at; --i) {
            groupOrder_[i] = groupOrder_[i - 1];
            groups_[groupOrder_[i]]->position = static_cast<i16>(i);
        }
        groupOrder_[at] = static_cast<u16>(group);
        g->position = static_cast<i16>(at);
        ++groupCount_;
        store_.accounted_ += kGroupCost;
        g->name = tString();
    }
    // A new group has an empty name here, so the growth is the name's full cost on top of the
    // group cost booked above. A shorter name gives a negative growth, which is accepted even over
    // budget.
    const i32 growth = NameCost(name) - NameCost(g->name);
    if (!Fits(growth)) return kLayoutMissing;
    store_.accounted_ += growth;
    g->name = name;
    g->word = word;
    g->byte1 = byte1;
    g->byte2 = byte2;
    if (!append) return kLayoutDone;

    tPersistant& image = store_.image_;
    image.BeginObject(kObjectTypeGroup);
    // LoadGroupObject reads these fields in the same order, so both have to change together.
    image << static_cast<u16>(group) << g->name << g->word << g->byte1 << g->byte2;
    u32 location = kNoLocation;
    if (image.CommitObject(&location, &store_) != 0) return kLayoutMissing;
    // Read only after the commit, which may have moved the old object and updated g->location
    // through the store's move report.
    const u32 previous = g->location;
    g->location = location;
    u8 key[2];
    PutU16(key, group);
    DeleteLayoutObject(previous, kObjectTypeGroup, key, sizeof key);
    store_.events_.Set(tDataStore::kImageChangedEvent);
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupInfo(u32 group, tString* name, u16* word, u8* byte1, u8* byte2) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tGroup* g = FindGroup(group);
    if (!g) {
        *name = tString();
        *word = 0;
        *byte1 = *byte2 = 0;
        return kLayoutMissing;
    }
    *name = g->name;
    *word = g->word;
    *byte1 = g->byte1;
    *byte2 = g->byte2;
    return kLayoutDone;
}

u32 tGroupLayout::DeleteGroup(u32 group) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    // DeleteGroupLocked uses the group without testing for null, so its existence is settled here.
    if (!FindGroup(group)) return kLayoutMissing;
    DeleteGroupLocked(group, true);
    return kLayoutDone;
}

// Takes the group out of RAM first and out of the image afterwards. The group must exist and the
// mutex must be held.
void tGroupLayout::DeleteGroupLocked(u32 group, bool rewriteList) {
    tGroup* g = groups_[group];
    // Ids and locations are copied because the entries are freed before their stored objects are
    // deleted.
    u32 entryLocations[kEntries];
    u16 entryIds[kEntries];
    const u32 entries = g->entryCount;
    for (u32 i = 0; i < entries; ++i) {
        entryIds[i] = g->entryOrder[i];
        entryLocations[i] = g->entries[entryIds[i]]->location;
    }
    const u32 groupLocation = g->location;
    // Going from last to first, each entry removed is the final one in the order, so nothing has
    // to be shifted.
    for (u32 i = entries; i > 0; --i) ForgetEntry(group, entryIds[i - 1]);
    // The entries have already given back their own share, so only the group and its name remain.
    store_.accounted_ -= kGroupCost + NameCost(g->name);
    for (u32 i = static_cast<u32>(g->position); i + 1 < groupCount_; ++i) {
        groupOrder_[i] = groupOrder_[i + 1];
        groups_[groupOrder_[i]]->position = static_cast<i16>(i);
    }
    --groupCount_;
    groups_[group] = nullptr;
    delete g;

    // A saved group list that still named the group would bring it back nameless: the
    // new list goes first. Then the entries' objects, then the group's, so a kill in
    // between never leaves entries without their group's name.
    if (rewriteList && groupListLocation_ != kNoLocation) SaveGroupList();
    for (u32 i = 0; i < entries; ++i) {
        u8 key[4];
        PutU16(key, group);
        PutU16(key + 2, entryIds[i]);
        DeleteLayoutObject(entryLocations[i], kObjectTypeEntry, key, sizeof key);
    }
    u8 key[2];
    PutU16(key, group);
    DeleteLayoutObject(groupLocation, kObjectTypeGroup, key, sizeof key);
}

u32 tGroupLayout::DeleteAllGroups() {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    currentGroup_ = kLayoutNone;
    // Once the list object is gone there is none to rewrite, which is why the groups below are
    // deleted with rewriteList false. They go from the end of the order, so no ids shift.
    DeleteLayoutObject(groupListLocation_, kObjectTypeGroupList, nullptr, 0);
    groupListLocation_ = kNoLocation;
    while (groupCount_ > 0) DeleteGroupLocked(groupOrder_[groupCount_ - 1], false);
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupValue(u32 group, u32* currentEntry) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *currentEntry = 0;
    tGroup* g = FindGroup(group);
    // A group that exists without a current entry gives the same result as a group that does not
    // exist.
    if (!g || g->currentEntry == kLayoutNone) return kLayoutMissing;
    *currentEntry = g->currentEntry;
    return kLayoutDone;
}

u32 tGroupLayout::SetGroupValue(u32 group, u32 currentEntry) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tGroup* g = FindGroup(group);
    if (!g) return kLayoutRefused;
    // Kept in RAM until the next group list is written; no entry becomes unsaved by it.
    g->currentEntry = currentEntry;
    return kLayoutDone;
}

// ---------------------------------------------------------------------------------------
// Entries

u32 tGroupLayout::GetGroupEntryCount(u32 group, u16* count) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    // A missing group counts as 0 entries and is not an error.
    tGroup* g = FindGroup(group);
    *count = g ? g->entryCount : 0;
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupEntryAt(u32 group, u32 index, u32* entry) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *entry = 0;
    tGroup* g = FindGroup(group);
    if (!g || index >= g->entryCount) return kLayoutMissing;
    *entry = g->entryOrder[index];
    return kLayoutDone;
}

u32 tGroupLayout::GetEntryPosition(u32 group, u32 entry, u16* position) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *position = 0;
    tEntry* e = FindEntry(group, entry);
    if (!e) return kLayoutMissing;
    *position = static_cast<u16>(e->position);
    return kLayoutDone;
}

u32 tGroupLayout::SetEntry(u32 group, u32 entry, const tString& name, u16 word, u8 byte1, u8 byte2) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    return SetEntryLocked(group, entry, name, word, byte1, byte2);
}

// Creates the entry or replaces its description, keeping the items it has. A missing group is
// created on the way. The mutex must be held.
u32 tGroupLayout::SetEntryLocked(u32 group, u32 entry, const tString& name, u16 word, u8 byte1,
                                 u8 byte2) {
    if (group >= kGroups) return kLayoutBadGroup;
    if (entry >= kEntries) return kLayoutBadEntry;
    tGroup* g = groups_[group];
    tEntry* e = g ? g->entries[entry] : nullptr;
    // The full price of the call: kGroupCost + kEntryCost plus the name when both are new, but
    // only 3 when an existing entry's name grows from length 5 to 8. Testing the sum at once means
    // a refusal does not leave a new, empty group behind.
    const i32 cost = (g ? 0 : kGroupCost) + (e ? NameCost(name) - NameCost(e->name) : kEntryCost + NameCost(name));
    if (!Fits(cost)) return kLayoutMissing;
    if (!g) {
        // The parent gets an empty name and is not written to the image here. A stored group
        // object met later in a load fills in its description.
        if (CreateGroupLocked(group, tString(), 0xFFFF, 0, 0, false) != kLayoutDone) return kLayoutMissing;
        g = groups_[group];
    }
    if (!e) {
        e = new tEntry;
        if (!e) return kLayoutMissing;
        g->entries[entry] = e;
        u32 at = 0;
        while (at < g->entryCount && g->entryOrder[at] < entry) ++at;
        // The same ascending insertion as for groups, within this group's own order list.
        for (u32 i = g->entryCount; i > at; --i) {
            g->entryOrder[i] = g->entryOrder[i - 1];
            g->entries[g->entryOrder[i]]->position = static_cast<i16>(i);
        }
        g->entryOrder[at] = static_cast<u16>(entry);
        e->position = static_cast<i16>(at);
        ++g->entryCount;
        store_.accounted_ += kEntryCost;
    }
    // For a new entry the old name is empty, so this books the whole name.
    store_.accounted_ += NameCost(name) - NameCost(e->name);
    e->name = name;
    e->word = word;
    e->byte1 = byte1;
    e->byte2 = byte2;
    e->saved = 0;
    return kLayoutDone;
}

u32 tGroupLayout::GetEntryDescription(u32 group, u32 entry, tString* name, u16* word, u8* byte1,
                                      u8* byte2) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    if (!e) {
        *name = tString();
        *word = 0;
        *byte1 = *byte2 = 0;
        return kLayoutMissing;
    }
    *name = e->name;
    *word = e->word;
    *byte1 = e->byte1;
    *byte2 = e->byte2;
    return kLayoutDone;
}

u32 tGroupLayout::DeleteEntry(u32 group, u32 entry) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    if (!FindEntry(group, entry)) return kLayoutMissing;
    DeleteEntryLocked(group, entry, true);
    return kLayoutDone;
}

// The entry must exist. Its location is read first because ForgetEntry frees it.
void tGroupLayout::DeleteEntryLocked(u32 group, u32 entry, bool rewriteList) {
    const u32 location = groups_[group]->entries[entry]->location;
    ForgetEntry(group, entry);
    // The new list goes out before the object is deleted. In the other order, a kill in between
    // would leave a list naming the entry, and loading that list would bring it back empty.
    if (rewriteList && groupListLocation_ != kNoLocation) SaveGroupList();
    u8 key[4];
    PutU16(key, group);
    PutU16(key + 2, entry);
    DeleteLayoutObject(location, kObjectTypeEntry, key, sizeof key);
}

// Removes the entry from RAM only and leaves its stored object alone. An entry with 3 items and a
// name of length 4 gives back kEntryCost + 3 * kItemCost + 4.
void tGroupLayout::ForgetEntry(u32 group, u32 entry) {
    tGroup* g = groups_[group];
    tEntry* e = g->entries[entry];
    store_.accounted_ -= kEntryCost + kItemCost * e->itemCount + NameCost(e->name);
    for (u32 i = static_cast<u32>(e->position); i + 1 < g->entryCount; ++i) {
        g->entryOrder[i] = g->entryOrder[i + 1];
        g->entries[g->entryOrder[i]]->position = static_cast<i16>(i);
    }
    --g->entryCount;
    g->entries[entry] = nullptr;
    delete e;
}

u32 tGroupLayout::GetGroupEntryValue(u32 group, u32 entry, u16* selectedItem) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *selectedItem = 0;
    tEntry* e = FindEntry(group, entry);
    // No entry and no selection are not told apart by the result.
    if (!e || e->selectedItem == kNoSelectedItem) return kLayoutMissing;
    *selectedItem = e->selectedItem;
    return kLayoutDone;
}

u32 tGroupLayout::SetGroupEntryValue(u32 group, u32 entry, u16 selectedItem) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    if (!e) return kLayoutRefused;
    // The selection is stored in the group list, not in the entry object, so the entry keeps its
    // saved state.
    e->selectedItem = selectedItem;
    return kLayoutDone;
}

u32 tGroupLayout::GetGroupEntryExtra(u32 group, u32 entry, u16* itemCount) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    // Reports the number of items; a missing entry counts as 0 and is not an error.
    tEntry* e = FindEntry(group, entry);
    *itemCount = e ? e->itemCount : 0;
    return kLayoutDone;
}

// Does not start a load, so before the first load it answers false.
bool tGroupLayout::IsEntrySaved(u32 group, u32 entry) {
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    return e && e->saved;
}

// ---------------------------------------------------------------------------------------
// Items

u32 tGroupLayout::AddEntryItem(u32 group, u32 entry, u32 ident1, u32 ident2, tLayoutPoint position,
                               tLayoutPoint size, const tDeviceDataIdent& params, u16* index) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    *index = 0;
    if (group >= kGroups) return kLayoutBadGroup;
    if (entry >= kEntries) return kLayoutBadEntry;
    tEntry* e = FindEntry(group, entry);
    // Tested before the budget, so a full entry is reported as such even when memory is short too.
    if (e && e->itemCount >= kItems) return kLayoutEntryFull;
    // Adds up all that may have to be created: for a new group and entry that is kGroupCost +
    // kEntryCost + kItemCost. A refusal therefore comes before anything is made.
    const i32 creation = (FindGroup(group) ? 0 : kGroupCost) + (e ? 0 : kEntryCost);
    if (!Fits(creation + kItemCost)) return kLayoutMissing;
    if (!e) {
        // The item's entry gets an empty name and word 0xFFFF until SetEntry describes it.
        if (SetEntryLocked(group, entry, tString(), 0xFFFF, 0, 0) != kLayoutDone) return kLayoutMissing;
        e = FindEntry(group, entry);
    }
    // New items go at the end, so the index handed back is the count before the call: the first
    // item gets 0.
    tItem& item = e->items[e->itemCount];
    item = tItem{};
    item.ident1 = ident1;
    item.ident2 = ident2;
    item.position = position;
    item.size = size;
    item.params = params;
    *index = e->itemCount++;
    store_.accounted_ += kItemCost;
    e->saved = 0;
    return kLayoutDone;
}

u32 tGroupLayout::GetEntryItem(u32 group, u32 entry, u32 index, u32* ident1, u32* ident2,
                               tLayoutPoint* position, tLayoutPoint* size, tDeviceDataIdent* params) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    if (!e || index >= e->itemCount) {
        *ident1 = *ident2 = 0;
        *position = tLayoutPoint{};
        *size = tLayoutPoint{};
        *params = tDeviceDataIdent{};
        return kLayoutMissing;
    }
    const tItem& item = e->items[index];
    *ident1 = item.ident1;
    *ident2 = item.ident2;
    *position = item.position;
    *size = item.size;
    *params = item.params;
    return kLayoutDone;
}

u32 tGroupLayout::UpdateEntryItem(u32 group, u32 entry, u32 index, u32 ident1, u32 ident2, tLayoutPoint position,
                                  tLayoutPoint size, const tDeviceDataIdent& params) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    if (!e || index >= e->itemCount) return kLayoutMissing;
    tItem& item = e->items[index];
    item.ident1 = ident1;
    item.ident2 = ident2;
    item.position = position;
    item.size = size;
    item.params = params;
    // The number of items is unchanged, so nothing is booked; the entry only has to be committed
    // again.
    e->saved = 0;
    return kLayoutDone;
}

u32 tGroupLayout::RemoveEntryItem(u32 group, u32 entry, u32 index) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    tEntry* e = FindEntry(group, entry);
    if (!e || index >= e->itemCount) return kLayoutMissing;
    // The last item takes the removed item's slot.
    e->items[index] = e->items[e->itemCount - 1];
    // With items A, B, C, removing index 0 leaves C, B. Item order is not kept, and an index
    // remembered for the last item no longer names it.
    --e->itemCount;
    store_.accounted_ -= kItemCost;
    e->saved = 0;
    return kLayoutDone;
}

// ---------------------------------------------------------------------------------------
// Saving

u32 tGroupLayout::CommitEntry(u32 group, u32 entry) {
    store_.EnsureLoaded();
    tServerLockGuard guard(store_.mutex_);
    return CommitEntryLocked(group, entry);
}

// Writes the entry with all its items as one new object, then deletes the previous one. An entry
// that is saved already is left alone; the mutex must be held.
u32 tGroupLayout::CommitEntryLocked(u32 group, u32 entry) {
    tEntry* e = FindEntry(group, entry);
    if (!e) return kLayoutBadGroup;
    if (e->saved) return kLayoutDone;
    tPersistant& image = store_.image_;
    image.BeginObject(kObjectTypeEntry);
    // The item count precedes the items because LoadEntryObject needs it to know how many to read.
    // Field order and widths must match that function.
    image << static_cast<u16>(group) << static_cast<u16>(entry) << e->name << e->word << e->itemCount
          << e->byte1 << e->byte2;
    for (u32 i = 0; i < e->itemCount; ++i) {
        const tItem& item = e->items[i];
        image << item.ident1 << item.ident2 << item.position.x << item.position.y << item.size.x
              << item.size.y << item.params;
    }
    u32 location = kNoLocation;
    if (image.CommitObject(&location, &store_) != 0) return kLayoutMissing;
    // Like the group's location, this is valid only when read after the commit, which may have
    // moved the old object.
    const u32 previous = e->location;
    e->location = location;
    e->saved = 1;
    u8 key[4];
    PutU16(key, group);
    PutU16(key + 2, entry);
    DeleteLayoutObject(previous, kObjectTypeEntry, key, sizeof key);
    store_.events_.Set(tDataStore::kImageChangedEvent);
    return kLayoutDone;
}

void tGroupLayout::CommitAllEntries() {
    for (u32 gi = 0; gi < groupCount_; ++gi) {
        tGroup* g = groups_[groupOrder_[gi]];
        // Failures are not passed on; such an entry stays unsaved and is tried again by the next
        // call.
        for (u32 ei = 0; ei < g->entryCount; ++ei) CommitEntryLocked(groupOrder_[gi], g->entryOrder[ei]);
    }
}

// Writes the current group, the order and the selections as one object that replaces the previous
// list. The mutex must be held.
void tGroupLayout::SaveGroupList() {
    tPersistant& image = store_.image_;
    image.BeginObject(kObjectTypeGroupList);
    image << groupCount_ << static_cast<u16>(currentGroup_);
    for (u32 gi = 0; gi < groupCount_; ++gi) {
        const tGroup* g = groups_[groupOrder_[gi]];
        // A group without a current entry is written as 0. On loading, FixUp drops that 0 again if
        // the group has no entry 0; the selected items below work the same way.
        image << groupOrder_[gi] << g->entryCount
              << static_cast<u16>(g->currentEntry == kLayoutNone ? 0 : g->currentEntry);
        for (u32 ei = 0; ei < g->entryCount; ++ei) {
            const tEntry* e = g->entries[g->entryOrder[ei]];
            image << g->entryOrder[ei] << static_cast<u16>(e->selectedItem == kNoSelectedItem ? 0 : e->selectedItem);
        }
    }
    u32 location = kNoLocation;
    // After a failed commit the previous list stays in the image and groupListLocation_ still
    // names it.
    if (image.CommitObject(&location, &store_) != 0) return;
    const u32 previous = groupListLocation_;
    groupListLocation_ = location;
    DeleteLayoutObject(previous, kObjectTypeGroupList, nullptr, 0);
    store_.events_.Set(tDataStore::kImageChangedEvent);
}

// ---------------------------------------------------------------------------------------
// Loading

void tGroupLayout::LoadObject(u32 location, u8 type, const u8* cached) {
    u32 readType = 0;
    u16 length = 0;
    // Leaves the object in the image's stream, from which the loader chosen below reads its
    // fields.
    if (store_.image_.ReadObject(location, &readType, &length, cached) != 0) return;
    switch (type) {
    case kObjectTypeGroup:
        LoadGroupObject(location);
        break;
    case kObjectTypeEntry:
        LoadEntryObject(location);
        break;
    case kObjectTypeGroupList:
        LoadGroupListObject(location);
        break;
    default:
        break;
    }
}

// Every read below comes from the object just read, and is bounded by its length: a
// field that runs past the object leaves the stream short, and the object is ignored.
void tGroupLayout::LoadGroupObject(u32 location) {
    tPersistant& image = store_.image_;
    u16 group = 0xFFFF;
    tString name;
    u16 word = 0xFFFF;
    u8 byte1 = 0;
    u8 byte2 = 0;
    image >> group >> name >> word >> byte1 >> byte2;
    // The fields must end exactly where the object ends: missing bytes and left-over bytes both
    // reject it.
    if (image.ReadShort() || image.ReadPosition() != image.WritePosition() || group >= kGroups) return;
    // The copy met later in the log wins; the older one goes once this one is in place.
    const u32 older = groups_[group] ? groups_[group]->location : kNoLocation;
    // Also fills in a group that a list or an entry created earlier without a name.
    if (CreateGroupLocked(group, name, word, byte1, byte2, false) != kLayoutDone) return;
    groups_[group]->location = location;
    u8 key[2];
    PutU16(key, group);
    DeleteLayoutObject(older, kObjectTypeGroup, key, sizeof key);
}

void tGroupLayout::LoadEntryObject(u32 location) {
    tPersistant& image = store_.image_;
    u16 group = 0xFFFF;
    u16 entry = 0xFFFF;
    tString name;
    u16 word = 0xFFFF;
    u16 count = 0xFFFF;
    u8 byte1 = 0;
    u8 byte2 = 0;
    image >> group >> entry >> name >> word >> count >> byte1 >> byte2;
    // The count is checked before the loop because it decides how far the fixed item array is
    // filled.
    if (image.ReadShort() || count > kItems || group >= kGroups || entry >= kEntries) return;
    // Items are collected here first, so an object that proves too short leaves an entry loaded
    // earlier untouched.
    tItem items[kItems];
    for (u32 i = 0; i < count; ++i) {
        tItem& item = items[i];
        image >> item.ident1 >> item.ident2 >> item.position.x >> item.position.y >> item.size.x >>
            item.size.y >> item.params;
    }
    if (image.ReadShort() || image.ReadPosition() != image.WritePosition()) return;

    tGroup* g = groups_[group];
    const u32 currentEntry = g ? g->currentEntry : kLayoutNone;
    tEntry* old = g ? g->entries[entry] : nullptr;
    // The selection comes from a group list met earlier, not from entry objects, so it is carried
    // over to the copy that replaces the old entry.
    const u16 selected = old ? old->selectedItem : kNoSelectedItem;
    const u32 older = old ? old->location : kNoLocation;
    // The copy met later in the log wins. The older copy leaves the image only once this
    // one is in its place.
    if (old) ForgetEntry(group, entry);
    if (SetEntryLocked(group, entry, name, word, byte1, byte2) != kLayoutDone) {
        DbgPrintf("DS: no memory for page %u/%u at %X - not loaded", group, entry, location);
        return;
    }
    tEntry* e = FindEntry(group, entry);
    // SetEntryLocked books only the entry and its name; the items and their cost are added here.
    for (u32 i = 0; i < count; ++i) e->items[e->itemCount++] = items[i];
    store_.accounted_ += kItemCost * static_cast<i32>(count);
    groups_[group]->currentEntry = currentEntry;
    e->selectedItem = selected;
    e->location = location;
    // SetEntryLocked marked the entry unsaved, but what is in RAM now equals the object just read.
    e->saved = 1;
    u8 key[4];
    PutU16(key, group);
    PutU16(key + 2, entry);
    DeleteLayoutObject(older, kObjectTypeEntry, key, sizeof key);
}

// Works in two passes: the whole list is read and checked in local arrays, then applied. A damaged
// list is dropped before it has changed any group or entry.
void tGroupLayout::LoadGroupListObject(u32 location) {
    tPersistant& image = store_.image_;
    struct tListedEntry {
        u16 id;
        u16 selected;
    };
    struct tListedGroup {
        u16 id;
        u16 entryCount;
        u16 currentEntry;
        tListedEntry entries[kEntries];
    };
    u16 groupCount = 0xFFFF;
    u16 current = 0xFFFF;
    image >> groupCount >> current;
    if (image.ReadShort() || groupCount > kGroups) return;
    tListedGroup listed[kGroups];
    for (u32 gi = 0; gi < groupCount; ++gi) {
        tListedGroup& lg = listed[gi];
        lg.entryCount = 0xFFFF;
        image >> lg.id >> lg.entryCount >> lg.currentEntry;
        // Ids and counts index fixed tables, so both are tested before the entries are read.
        if (image.ReadShort() || lg.id >= kGroups || lg.entryCount > kEntries) return;
        for (u32 ei = 0; ei < lg.entryCount; ++ei) {
            image >> lg.entries[ei].id >> lg.entries[ei].selected;
            if (lg.entries[ei].id >= kEntries) return;
        }
    }
    if (image.ReadShort() || image.ReadPosition() != image.WritePosition()) return;

    currentGroup_ = current;
    for (u32 gi = 0; gi < groupCount; ++gi) {
        const tListedGroup& lg = listed[gi];
        // A listed group may have no object loaded yet, so an empty one is created for it. If that
        // fails, the rest of the list is still applied.
        if (!groups_[lg.id] && CreateGroupLocked(lg.id, tString(), 0xFFFF, 0, 0, false) != kLayoutDone) continue;
        groups_[lg.id]->currentEntry = lg.currentEntry;
        for (u32 ei = 0; ei < lg.entryCount; ++ei) {
            const tListedEntry& le = lg.entries[ei];
            if (!FindEntry(lg.id, le.id) &&
                SetEntryLocked(lg.id, le.id, tString(), 0xFFFF, 0, 0) != kLayoutDone) {
                continue;
            }
            // Cannot be null here: the entry either existed or was just created.
            FindEntry(lg.id, le.id)->selectedItem = le.selected;
        }
    }
    // The scan runs oldest first, so a list loaded before this one is out of date.
    DeleteLayoutObject(groupListLocation_, kObjectTypeGroupList, nullptr, 0);
    groupListLocation_ = location;
}

// Clears references that the loaded data does not back up. An entry with 3 items keeps a selected
// item of 2, while 3 or more is cleared.
void tGroupLayout::FixUp() {
    if (currentGroup_ != kLayoutNone && !FindGroup(currentGroup_)) currentGroup_ = kLayoutNone;
    for (u32 gi = 0; gi < groupCount_; ++gi) {
        tGroup* g = groups_[groupOrder_[gi]];
        // The range test comes first because the stored id may lie outside the entry table.
        if (g->currentEntry != kLayoutNone && (g->currentEntry >= kEntries || !g->entries[g->currentEntry])) {
            g->currentEntry = kLayoutNone;
        }
        for (u32 ei = 0; ei < g->entryCount; ++ei) {
            tEntry* e = g->entries[g->entryOrder[ei]];
            if (e->selectedItem != kNoSelectedItem && e->selectedItem >= e->itemCount) {
                e->selectedItem = kNoSelectedItem;
            }
        }
    }
}

// Follows an object that compaction has moved. True means that the layout now names the new place;
// false means the object was not its live copy.
bool tGroupLayout::OnObjectMoved(u32 newLocation, u8 type, u32 oldLocation, const u8* data, u16 length) {
    if (type == kObjectTypeGroupList) {
        // There is one live list at a time, so its location alone identifies it and no key is
        // read.
        if (groupListLocation_ != oldLocation) return false;
        groupListLocation_ = newLocation;
        return true;
    }
    if (type == kObjectTypeGroup && length >= 2) {
        tGroup* g = FindGroup(GetU16(data));
        // A matching id is not enough: a superseded copy carries the same id, and taking over its
        // place would lose the live one.
        if (!g || g->location != oldLocation) return false;
        g->location = newLocation;
        return true;
    }
    // Entries are keyed by group and entry id, hence the four bytes that must be present before
    // they are read.
    if (type == kObjectTypeEntry && length >= 4) {
        tEntry* e = FindEntry(GetU16(data), GetU16(data + 2));
        if (!e || e->location != oldLocation) return false;
        e->location = newLocation;
        return true;
    }
    return false;
}
