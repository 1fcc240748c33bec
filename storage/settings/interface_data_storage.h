// tInterfaceDataStorage: the DataStorage client object (package id 6), built on the
// caller's stack. Its operations run directly in the caller's task under the store mutex;
// no message is posted. Result codes differ per operation (see lib/settings/settings_record.h for
// the record operations). Every failing operation zeroes its out-parameters.
#pragma once

#include "kernel/package.h"
#include "lib/settings/device_ident.h"
#include "lib/settings/packed_options.h"
#include "lib/text/string.h"
#include "storage/settings/group_layout.h"

inline constexpr u32 kPackageDataStorage = 6;

class tInterfaceDataStorage : public tPackage {
public:
    tInterfaceDataStorage() : tPackage(kPackageDataStorage) {}

    // Stores the stream's content (the bytes before its write position).
    u32 WriteItem(u32* recordId, u32 instance, tPackedOptions& options);
    // On success the content becomes a copy of the stored bytes (read position kept);
    // on failure it is emptied.
    u32 ReadItem(u32* recordId, i16 instance, tPackedOptions& out);
    // Appends the instance to the flash image unless it is saved already.
    u32 SaveItem(u32* recordId, u32 instance);
    // Saves every unsaved record instance; always 0.
    u32 SaveAll();
    void DeleteRecord(u32* recordId);
    // Deletes every record except 85 and 86.
    void DeleteAllRecords();

    u32 GetRecordCount(u16* count);
    u32 GetRecordIdAt(u32 index, u32* recordId);
    u32 GetRecordPosition(u32 recordId, u16* position);
    u32 GetInstanceCount(u32 recordId, u16* count);
    u32 IsStorageLow(u8* low);
    u32 GetStorageUsage(f32* usage);

    // Page layout (results: 0 done, 1 refused, 2 missing or no room, 3 bad group,
    // 4 bad entry, 5 entry full).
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
    // The item changed in its place (the entry's other items and its selected item stay).
    u32 UpdateEntryItem(u32 group, u32 entry, u32 index, u32 ident1, u32 ident2, tLayoutPoint position,
                        tLayoutPoint size, const tDeviceDataIdent& params);
    u32 RemoveEntryItem(u32 group, u32 entry, u32 index);
    u32 CommitEntry(u32 group, u32 entry);

    u32 GetMaxGroups(u16* out);
    u32 GetMaxEntries(u16* out);
    u32 GetMaxItems(u16* out);
    u32 GetMaxRecords(u16* out);
    u32 GetMaxInstances(u16* out);
};

// Makes the runtime library's settings owners (time, units) use DataStorage.
void InstallDataStorageSettingsPort();

// Start-up: the store's image is the host file at imagePath (the executable's name with
// ".dat"), and the library's settings go to the store. The store loads on first use.
void ConfigureSettingsStorage(const char* imagePath);
