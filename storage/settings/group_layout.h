// tGroupLayout: the page layout kept by DataStorage beside the numbered records.
//
// Up to 15 groups (a set of pages), each with up to 25 entries (one page: a name and
// settings), each entry with up to 30 items (one window on the page: identities,
// position, size and a parameter block). It shares the store's mutex, byte budget and
// flash image; it is saved as group (5), entry (6) and group-list (8) objects.
//
// Results: 0 done, 1 refused, 2 missing or no room, 3 bad group id, 4 bad entry id,
// 5 entry full. Out-parameters are zeroed (names emptied) on failure.
#pragma once

#include "kernel/heap_object.h"
#include "lib/settings/device_ident.h"
#include "lib/serialize/serialize.h"
#include "lib/text/string.h"

class tDataStore;

enum : u32 {
    kLayoutDone = 0,
    kLayoutRefused = 1,
    kLayoutMissing = 2,
    kLayoutBadGroup = 3,
    kLayoutBadEntry = 4,
    kLayoutEntryFull = 5,
};

inline constexpr u32 kLayoutNone = 1000;   // no current group or entry
inline constexpr u16 kNoSelectedItem = 0xFFFF;

struct tLayoutPoint {
    u16 x = 0;
    u16 y = 0;
};

class tGroupLayout {
public:
    static constexpr u32 kGroups = 15;
    static constexpr u32 kEntries = 25;
    static constexpr u32 kItems = 30;
    // Layout changes stop a little below the record limit.
    static constexpr i32 kBudgetBytes = 0x8F000;
    static constexpr i32 kGroupCost = 72;
    static constexpr i32 kEntryCost = 172;
    static constexpr i32 kItemCost = 52;

    explicit tGroupLayout(tDataStore& store);
    ~tGroupLayout();
    tGroupLayout(const tGroupLayout&) = delete;
    tGroupLayout& operator=(const tGroupLayout&) = delete;

    u32 GetCurrentGroup(u32* group);
    u32 SetCurrentGroup(u32 group);
    u32 GetGroupCount(u16* count);
    u32 GetGroupIdAt(u32 index, u32* group);
    u32 GetGroupPosition(u32 group, u16* position);

    u32 CreateGroup(u32* group, const tString& name, u16 word, u8 byte1, u8 byte2);
    u32 GetGroupInfo(u32 group, tString* name, u16* word, u8* byte1, u8* byte2);
    u32 DeleteGroup(u32 group);
    u32 DeleteAllGroups();
    u32 GetGroupValue(u32 group, u32* currentEntry);
    u32 SetGroupValue(u32 group, u32 currentEntry);

    u32 GetGroupEntryCount(u32 group, u16* count);
    u32 GetGroupEntryAt(u32 group, u32 index, u32* entry);
    u32 GetEntryPosition(u32 group, u32 entry, u16* position);
    u32 SetEntry(u32 group, u32 entry, const tString& name, u16 word, u8 byte1, u8 byte2);
    u32 GetEntryDescription(u32 group, u32 entry, tString* name, u16* word, u8* byte1, u8* byte2);
    u32 DeleteEntry(u32 group, u32 entry);
    u32 GetGroupEntryValue(u32 group, u32 entry, u16* selectedItem);
    u32 SetGroupEntryValue(u32 group, u32 entry, u16 selectedItem);
    u32 GetGroupEntryExtra(u32 group, u32 entry, u16* itemCount);

    u32 AddEntryItem(u32 group, u32 entry, u32 ident1, u32 ident2, tLayoutPoint position,
                     tLayoutPoint size, const tDeviceDataIdent& params, u16* index);
    u32 GetEntryItem(u32 group, u32 entry, u32 index, u32* ident1, u32* ident2,
                     tLayoutPoint* position, tLayoutPoint* size, tDeviceDataIdent* params);
    // Replaces item `index` in its place: the other items keep their order.
    u32 UpdateEntryItem(u32 group, u32 entry, u32 index, u32 ident1, u32 ident2, tLayoutPoint position,
                        tLayoutPoint size, const tDeviceDataIdent& params);
    u32 RemoveEntryItem(u32 group, u32 entry, u32 index);
    u32 CommitEntry(u32 group, u32 entry);

    bool IsEntrySaved(u32 group, u32 entry);

    // Called by the store, under its mutex.
    void CommitAllEntries();
    void SaveGroupList();
    void LoadObject(u32 location, u8 type, const u8* cached);
    void FixUp();
    bool OnObjectMoved(u32 newLocation, u8 type, u32 oldLocation, const u8* data, u16 length);

private:
    struct tItem {
        u32 ident1 = 0;
        u32 ident2 = 0;
        tLayoutPoint position;
        tLayoutPoint size;
        tDeviceDataIdent params;
    };
    struct tEntry : tHeapObject {
        i16 position = 0;
        u16 selectedItem = kNoSelectedItem;
        u16 itemCount = 0;
        tItem items[kItems];
        u8 byte1 = 0;
        u8 byte2 = 0;
        tString name;
        u16 word = 0xFFFF;
        u32 location = 0xFFFFFFFFu;
        u8 saved = 0;
    };
    struct tGroup : tHeapObject {
        i16 position = 0;
        u32 currentEntry = kLayoutNone;
        u16 entryCount = 0;
        tEntry* entries[kEntries] = {};
        u16 entryOrder[kEntries] = {};
        tString name;
        u16 word = 0xFFFF;
        u8 byte1 = 0;
        u8 byte2 = 0;
        u32 location = 0xFFFFFFFFu;
    };

    tGroup* FindGroup(u32 group) const { return group < kGroups ? groups_[group] : nullptr; }
    tEntry* FindEntry(u32 group, u32 entry) const;
    bool Fits(i32 extra) const;
    u32 CreateGroupLocked(u32 group, const tString& name, u16 word, u8 byte1, u8 byte2, bool append);
    u32 SetEntryLocked(u32 group, u32 entry, const tString& name, u16 word, u8 byte1, u8 byte2);
    u32 CommitEntryLocked(u32 group, u32 entry);
    // Removes from RAM, writes a new group list when one is saved (rewriteList), then
    // zeroes the image objects.
    void DeleteEntryLocked(u32 group, u32 entry, bool rewriteList);
    void DeleteGroupLocked(u32 group, bool rewriteList);
    // Removes an entry from RAM and gives its budget back.
    void ForgetEntry(u32 group, u32 entry);
    void DeleteLayoutObject(u32 location, u8 type, const u8* key, u32 keyBytes);
    void LoadGroupObject(u32 location);
    void LoadEntryObject(u32 location);
    void LoadGroupListObject(u32 location);

    tDataStore& store_;
    u32 groupListLocation_ = 0xFFFFFFFFu;
    u32 currentGroup_ = kLayoutNone;
    u16 groupCount_ = 0;
    tGroup* groups_[kGroups] = {};
    u16 groupOrder_[kGroups] = {};
};
