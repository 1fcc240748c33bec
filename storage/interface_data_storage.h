// tInterfaceDataStorage: the DataStorage client object (package id 6), built on the
// caller's stack. Its operations run directly in the caller's task under the store mutex;
// no message is posted. Result codes differ per operation (see lib/settings_record.h for
// the record operations). Every failing operation zeroes its out-parameters.
#pragma once

#include "kernel/package.h"
#include "lib/packed_options.h"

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

    u32 GetMaxGroups(u16* out);
    u32 GetMaxEntries(u16* out);
    u32 GetMaxItems(u16* out);
    u32 GetMaxRecords(u16* out);
    u32 GetMaxInstances(u16* out);
};

// Makes the runtime library's settings owners (time, units) use DataStorage.
void InstallDataStorageSettingsPort();
