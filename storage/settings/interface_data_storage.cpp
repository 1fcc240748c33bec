/*
 * Forwards settings calls to the one store returned by SettingsStore(): numbered records go to the
 * store itself, page-layout calls to its Layout() object. This layer keeps no state and takes no
 * lock, so a count followed by a lookup is two separate calls and the lookup's result still has to
 * be checked. Its own work is at the edges: refusing overflowed content, bounding lengths, turning
 * raw bytes back into tPackedOptions and reporting capacities. A second route, the port class near
 * the end, lets the runtime library reach the same store once ConfigureSettingsStorage has set the
 * image and installed it.
 */
#include "storage/settings/interface_data_storage.h"

#include "kernel/global_object.h"

#include "lib/settings/settings_record.h"
#include "storage/settings/data_store.h"

namespace {

// These three repeat tGroupLayout::kGroups, kEntries and kItems, which size the layout's arrays.
// They are only reported to callers by the GetMax methods and enforce nothing, so a change to
// either set must be made in both.
constexpr u16 kMaxGroups = 15;
constexpr u16 kMaxEntries = 25;
constexpr u16 kMaxItems = 30;

} // namespace

// The record id comes by pointer but is only read here; the caller's variable is never changed.
// Overflowed content is turned away before the store is called, so whatever the store held for
// this instance stays as it was.
u32 tInterfaceDataStorage::WriteItem(u32* recordId, u32 instance, tPackedOptions& options) {
    // Content that overflowed its stream is not what its owner meant to store.
    if (options.Overflowed()) return kWriteItemOverBudget;
    // ContentLength() is signed. Without the clamp below, a length of -1 would reach the store as
    // 4294967295; zero and negative lengths are both passed as 0.
    const i32 length = options.ContentLength();
    return SettingsStore().WriteItem(*recordId, instance, options.Content(),
                                     length > 0 ? static_cast<u32>(length) : 0);
}

// Copies the stored bytes into a stack buffer of kMaxContent bytes, then has the caller's options
// load them. The caller's thread therefore needs stack room for the whole buffer, whatever the
// size of the item.
u32 tInterfaceDataStorage::ReadItem(u32* recordId, i16 instance, tPackedOptions& out) {
    u8 buffer[tDataStore::kMaxContent];
    u32 length = 0;
    const u32 result = SettingsStore().ReadItem(*recordId, instance, buffer, sizeof buffer, &length);
    // The order of the two tests matters: Load runs only after the store has reported
    // kReadItemFound, so buffer bytes that were never filled are not parsed.
    if (result != kReadItemFound || !out.Load(buffer, static_cast<i32>(length))) {
        out.Empty();
        // A store failure is passed on unchanged. Bytes that were found but would not load are
        // reported as kReadItemNoInstance, so kReadItemFound always means that the options were
        // loaded, and every other result comes with emptied options.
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
    // The count is delivered through the pointer and the result is a constant 0, so there is no
    // failure for a caller to handle. The low-storage, usage and GetMax queries follow the same
    // pattern.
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


// ---------------------------------------------------------------------------------------
// Page layout

u32 tInterfaceDataStorage::GetCurrentGroup(u32* group) {
    return SettingsStore().Layout().GetCurrentGroup(group);
}

u32 tInterfaceDataStorage::SetCurrentGroup(u32 group) {
    return SettingsStore().Layout().SetCurrentGroup(group);
}

u32 tInterfaceDataStorage::GetGroupCount(u16* count) {
    return SettingsStore().Layout().GetGroupCount(count);
}

// An index is a place in the display order, not a group id. The layout finds groups by id in
// groups_ and keeps the order apart in groupOrder_, so the id returned here, not the index,
// belongs in the other group calls.
u32 tInterfaceDataStorage::GetGroupIdAt(u32 index, u32* group) {
    return SettingsStore().Layout().GetGroupIdAt(index, group);
}

u32 tInterfaceDataStorage::GetGroupPosition(u32 group, u16* position) {
    return SettingsStore().Layout().GetGroupPosition(group, position);
}

u32 tInterfaceDataStorage::CreateGroup(u32* group, const tString& name, u16 word, u8 byte1, u8 byte2) {
    return SettingsStore().Layout().CreateGroup(group, name, word, byte1, byte2);
}

u32 tInterfaceDataStorage::GetGroupInfo(u32 group, tString* name, u16* word, u8* byte1, u8* byte2) {
    return SettingsStore().Layout().GetGroupInfo(group, name, word, byte1, byte2);
}

u32 tInterfaceDataStorage::DeleteGroup(u32 group) {
    return SettingsStore().Layout().DeleteGroup(group);
}

u32 tInterfaceDataStorage::DeleteAllGroups() {
    return SettingsStore().Layout().DeleteAllGroups();
}

// The value is the group's current entry; a new tGroup starts with kLayoutNone (1000), which lies
// outside the 25 entry slots, so test for it before using the value as an entry id.
u32 tInterfaceDataStorage::GetGroupValue(u32 group, u32* currentEntry) {
    return SettingsStore().Layout().GetGroupValue(group, currentEntry);
}

u32 tInterfaceDataStorage::SetGroupValue(u32 group, u32 currentEntry) {
    return SettingsStore().Layout().SetGroupValue(group, currentEntry);
}

u32 tInterfaceDataStorage::GetGroupEntryCount(u32 group, u16* count) {
    return SettingsStore().Layout().GetGroupEntryCount(group, count);
}

u32 tInterfaceDataStorage::GetGroupEntryAt(u32 group, u32 index, u32* entry) {
    return SettingsStore().Layout().GetGroupEntryAt(group, index, entry);
}

u32 tInterfaceDataStorage::GetEntryPosition(u32 group, u32 entry, u16* position) {
    return SettingsStore().Layout().GetEntryPosition(group, entry, position);
}

u32 tInterfaceDataStorage::SetEntry(u32 group, u32 entry, const tString& name, u16 word, u8 byte1, u8 byte2) {
    return SettingsStore().Layout().SetEntry(group, entry, name, word, byte1, byte2);
}

u32 tInterfaceDataStorage::GetEntryDescription(u32 group, u32 entry, tString* name, u16* word, u8* byte1, u8* byte2) {
    return SettingsStore().Layout().GetEntryDescription(group, entry, name, word, byte1, byte2);
}

u32 tInterfaceDataStorage::DeleteEntry(u32 group, u32 entry) {
    return SettingsStore().Layout().DeleteEntry(group, entry);
}

// The value is the entry's selected item. It starts as kNoSelectedItem (0xFFFF), which must not be
// used as an item index.
u32 tInterfaceDataStorage::GetGroupEntryValue(u32 group, u32 entry, u16* selectedItem) {
    return SettingsStore().Layout().GetGroupEntryValue(group, entry, selectedItem);
}

u32 tInterfaceDataStorage::SetGroupEntryValue(u32 group, u32 entry, u16 selectedItem) {
    return SettingsStore().Layout().SetGroupEntryValue(group, entry, selectedItem);
}

// Despite its name, this gives the number of items in the entry, the bound for the index passed to
// GetEntryItem.
u32 tInterfaceDataStorage::GetGroupEntryExtra(u32 group, u32 entry, u16* itemCount) {
    return SettingsStore().Layout().GetGroupEntryExtra(group, entry, itemCount);
}

u32 tInterfaceDataStorage::AddEntryItem(u32 group, u32 entry, u32 ident1, u32 ident2, tLayoutPoint position,
                                         tLayoutPoint size, const tDeviceDataIdent& params, u16* index) {
    return SettingsStore().Layout().AddEntryItem(group, entry, ident1, ident2, position, size, params, index);
}

u32 tInterfaceDataStorage::GetEntryItem(u32 group, u32 entry, u32 index, u32* ident1, u32* ident2,
                                         tLayoutPoint* position, tLayoutPoint* size, tDeviceDataIdent* params) {
    return SettingsStore().Layout().GetEntryItem(group, entry, index, ident1, ident2, position, size, params);
}

u32 tInterfaceDataStorage::UpdateEntryItem(u32 group, u32 entry, u32 index, u32 ident1, u32 ident2,
                                           tLayoutPoint position, tLayoutPoint size, const tDeviceDataIdent& params) {
    return SettingsStore().Layout().UpdateEntryItem(group, entry, index, ident1, ident2, position, size, params);
}

u32 tInterfaceDataStorage::RemoveEntryItem(u32 group, u32 entry, u32 index) {
    return SettingsStore().Layout().RemoveEntryItem(group, entry, index);
}

u32 tInterfaceDataStorage::CommitEntry(u32 group, u32 entry) {
    return SettingsStore().Layout().CommitEntry(group, entry);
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

// Unlike the three layout limits, this one and the next are read from tDataStore's own constants
// and follow them by themselves. The cast keeps only 16 bits, so a limit above 65535 would be
// reported wrongly.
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

// Adapts the library's port interface to the store. It has no fields, so one shared object can
// serve every caller.
class tDataStoragePort final : public tSettingsRecordPort {
public:
    // Repeats the overflow test and length clamp of tInterfaceDataStorage::WriteItem, because that
    // method takes a non-const tPackedOptions& and cannot accept this const content. Keep the two
    // in step.
    u32 WriteItem(u32 recordId, u32 instance, const tPackedOptions& content) override {
        if (content.Overflowed()) return kWriteItemOverBudget;
        const i32 length = content.ContentLength();
        return SettingsStore().WriteItem(recordId, instance, content.Content(),
                                         length > 0 ? static_cast<u32>(length) : 0);
    }
    // Goes through the interface object to share its buffer handling and its emptying of the
    // options on failure. The address passed is that of this call's own copy of the id.
    u32 ReadItem(u32 recordId, i16 instance, tPackedOptions& out) override {
        tInterfaceDataStorage storage;
        return storage.ReadItem(&recordId, instance, out);
    }
    u32 SaveItem(u32 recordId, u32 instance) override {
        return SettingsStore().SaveItem(recordId, instance);
    }
};

} // namespace

namespace {
// constinit makes the compiler reject any initialiser that would have to run at start-up, so the
// holder is ready whatever order other files' globals are constructed in. The port is obtained
// from it through Build().
constinit tGlobal<tDataStoragePort> gPort{"DataStorage settings port"};
} // namespace

// The library is handed the address of a file-scope object, not a local one, so the pointer stays
// valid after this function returns.
void InstallDataStorageSettingsPort() { InstallSettingsRecordPort(&gPort.Build()); }

// The image is set before the port is installed, so the library cannot reach the store through the
// port while it still lacks its image.
void ConfigureSettingsStorage(const char* imagePath) {
    SettingsStore().SetImage(HostImageFileSystem(), imagePath);
    InstallDataStorageSettingsPort();
}
