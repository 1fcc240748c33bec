/*
 * Passes a client's record and query calls straight to the one settings store, so they run in the
 * calling task and, where the store returns a result code, hand it back unchanged. Content crosses
 * this boundary as a packed option stream: a write hands over the bytes before the write position,
 * a read goes through a stack buffer and is loaded into the caller's stream. A port object offers
 * the same store to the runtime library once it has been installed.
 */
#include "storage/interface_data_storage.h"

#include "lib/settings_record.h"
#include "storage/data_store.h"

namespace {

// Answers for three of the GetMax queries below; the record and instance limits are taken from the
// store's own constants instead.
constexpr u16 kMaxGroups = 15;
constexpr u16 kMaxEntries = 25;
constexpr u16 kMaxItems = 30;

} // namespace

u32 tInterfaceDataStorage::WriteItem(u32* recordId, u32 instance, tPackedOptions& options) {
    // Content that overflowed its stream is not what its owner meant to store.
    if (options.Overflowed()) return kWriteItemOverBudget;
    // A negative length must become 0 before the cast, which would otherwise turn -1 into
    // 4294967295.
    const i32 length = options.ContentLength();
    return SettingsStore().WriteItem(*recordId, instance, options.Content(),
                                     length > 0 ? static_cast<u32>(length) : 0);
}

u32 tInterfaceDataStorage::ReadItem(u32* recordId, i16 instance, tPackedOptions& out) {
    // As large as the biggest content an instance may hold, so a stored item is not turned away
    // for lack of room.
    u8 buffer[tDataStore::kMaxContent];
    u32 length = 0;
    const u32 result = SettingsStore().ReadItem(*recordId, instance, buffer, sizeof buffer, &length);
    // Bytes that were found but cannot be loaded into the stream count as a missing instance.
    // Either failure empties the stream, so no stale content remains beside an error code.
    if (result != kReadItemFound || !out.Load(buffer, static_cast<i32>(length))) {
        out.Empty();
        return result != kReadItemFound ? result : kReadItemNoInstance;
    }
    return kReadItemFound;
}

u32 tInterfaceDataStorage::SaveItem(u32* recordId, u32 instance) {
    return SettingsStore().SaveItem(*recordId, instance);
}

u32 tInterfaceDataStorage::SaveAll() { return SettingsStore().SaveAll(); }

void tInterfaceDataStorage::DeleteRecord(u32* recordId) { SettingsStore().DeleteRecord(*recordId); }

void tInterfaceDataStorage::DeleteAllRecords() { SettingsStore().DeleteAllRecords(); }

u32 tInterfaceDataStorage::GetRecordCount(u16* count) {
    *count = SettingsStore().GetRecordCount();
    return 0;
}

u32 tInterfaceDataStorage::GetRecordIdAt(u32 index, u32* recordId) {
    return SettingsStore().GetRecordIdAt(index, recordId);
}

u32 tInterfaceDataStorage::GetRecordPosition(u32 recordId, u16* position) {
    return SettingsStore().GetRecordPosition(recordId, position);
}

u32 tInterfaceDataStorage::GetInstanceCount(u32 recordId, u16* count) {
    return SettingsStore().GetInstanceCount(recordId, count);
}

u32 tInterfaceDataStorage::IsStorageLow(u8* low) {
    *low = SettingsStore().IsStorageLow() ? 1 : 0;
    return 0;
}

u32 tInterfaceDataStorage::GetStorageUsage(f32* usage) {
    *usage = SettingsStore().GetStorageUsage();
    return 0;
}

u32 tInterfaceDataStorage::GetMaxGroups(u16* out) {
    *out = kMaxGroups;
    return 0;
}

u32 tInterfaceDataStorage::GetMaxEntries(u16* out) {
    *out = kMaxEntries;
    return 0;
}

u32 tInterfaceDataStorage::GetMaxItems(u16* out) {
    *out = kMaxItems;
    return 0;
}

u32 tInterfaceDataStorage::GetMaxRecords(u16* out) {
    *out = static_cast<u16>(tDataStore::kRecordIds);
    return 0;
}

u32 tInterfaceDataStorage::GetMaxInstances(u16* out) {
    *out = static_cast<u16>(tDataStore::kInstances);
    return 0;
}

// ---------------------------------------------------------------------------------------
// The runtime library's settings-record port, served by the store.

namespace {

class tDataStoragePort final : public tSettingsRecordPort {
public:
    u32 WriteItem(u32 recordId, u32 instance, const tPackedOptions& content) override {
        if (content.Overflowed()) return kWriteItemOverBudget;
        const i32 length = content.ContentLength();
        return SettingsStore().WriteItem(recordId, instance, content.Content(),
                                         length > 0 ? static_cast<u32>(length) : 0);
    }
    u32 ReadItem(u32 recordId, i16 instance, tPackedOptions& out) override {
        // Goes through the client object to share its buffer handling and its emptying of the
        // stream on failure.
        tInterfaceDataStorage storage;
        return storage.ReadItem(&recordId, instance, out);
    }
    u32 SaveItem(u32 recordId, u32 instance) override {
        return SettingsStore().SaveItem(recordId, instance);
    }
};

} // namespace

void InstallDataStorageSettingsPort() {
    // Static storage keeps the installed pointer valid after this function returns; a repeated
    // call installs the same object.
    static tDataStoragePort port;
    InstallSettingsRecordPort(&port);
}
