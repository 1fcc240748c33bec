/*
 * Holds settings records in a fixed RAM table and mirrors them to a flash image that grows by
 * appending. Record calls first make sure the image is loaded, then take the mutex and work
 * through helpers that expect it to be held. Each slot remembers where its stored copy lies;
 * saving, loading and compaction all have to keep that location current. Record ids also stand in
 * an ascending order list, and one running total of accounted bytes, shared with the page layout,
 * is what budget checks compare against.
 */
#include "storage/settings/data_store.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"

#include "kernel/heap.h"
#include "kernel/trace.h"

#include <cstring>

namespace {

// Record purged by the demo-mode switch and its companion survive a purge.
constexpr u32 kDemoModeRecord = 85;
constexpr u32 kDemoModeCompanion = 86;
constexpr u16 kPurgeAll = 127;

// Stores the low byte first whatever the host's byte order: 300 (0x012C) becomes 2C 01. Image keys
// depend on this layout.
void PutU16(u8* p, u32 v) {
    p[0] = static_cast<u8>(v);
    p[1] = static_cast<u8>(v >> 8);
}

u16 GetU16(const u8* p) { return static_cast<u16>(p[0] | (p[1] << 8)); }

} // namespace

tDataStore::tDataStore(tPersistant& image) : image_(image) {}

tDataStore::~tDataStore() {
    // Content blocks are the only memory the records own outside the fixed table.
    for (tRecord& r : records_) {
        for (tItem& item : r.items) {
            if (item.content) MemFree(item.content);
        }
    }
}

void tDataStore::SetImage(tImageFileSystem& fileSystem, const char* path) {
    tServerLockGuard guard(mutex_);
    // Only the address is kept, so the file system must outlive the store; the path is copied.
    fileSystem_ = &fileSystem;
    path_ = path;
}

void tDataStore::EnsureLoaded() {
    tServerLockGuard guard(mutex_);
    // The mutex is re-entrant, so a nested call made during the load would pass the guard;
    // loading_ turns it back. Another task waits at the guard and then finds loaded_ set. While
    // loading_ is set, OverBudget also refuses nothing.
    if (loaded_ || loading_) return;
    loading_ = true;
    Load();
    loading_ = false;
    // Set even when Load returned early, so an image that is absent or does not open is not tried
    // again.
    loaded_ = true;
}

void tDataStore::Load() {
    if (fileSystem_ == nullptr) {
        DbgPrintf("DS: no settings image configured - settings will not be kept");
        return;
    }
    if (!image_.Open(*fileSystem_, path_.c_str())) return;
    if (purgeFlags_ != 0) image_.Purge(purgeFlags_);
    image_.Scan(this);
    // Has to wait for the whole scan: a group list may select an item of an entry whose newer
    // object comes later in the log.
    layout_.FixUp();
    events_.Set(kImageChangedEvent);
}

// ---------------------------------------------------------------------------------------
// Loading and compaction reports

void tDataStore::OnImageObject(u32 location, u8 type, const u8* cached) {
    if (type == kObjectTypeRecord) {
        LoadRecordObject(location, cached);
    } else if (type == kObjectTypeGroup || type == kObjectTypeEntry || type == kObjectTypeGroupList) {
        layout_.LoadObject(location, type, cached);
    }
}

// Rebuilds one slot from its stored object. An object that fails a check is passed over: it is
// neither loaded nor deleted.
void tDataStore::LoadRecordObject(u32 location, const u8* cached) {
    u32 type = 0;
    u16 objectLength = 0;
    if (image_.ReadObject(location, &type, &objectLength, cached) != 0) return;
    if (objectLength < kRecordObjectHeader) return;
    const u8* data = image_.ObjectData();
    const u32 record = GetU16(data);
    const u32 instance = GetU16(data + 2);
    const u32 length = GetU16(data + 4);
    // Lengths come from the medium: the content must fill the object exactly.
    if (record >= kRecordIds || instance >= kInstances || length + kRecordObjectHeader != objectLength) {
        return;
    }
    u8 content[kMaxContent];
    std::memcpy(content, data + kRecordObjectHeader, length);
    // The scan goes oldest first: a copy met now supersedes the one loaded before, which
    // goes from the image once this one is in its place.
    const tRecord& r = records_[record];
    // Taken before the slot's location is overwritten below. With no earlier copy it is
    // kNoLocation, which DeleteImageObject ignores.
    const u32 older = r.present && instance < r.instanceCount ? r.items[instance].location : kNoLocation;
    if (WriteLocked(record, instance, content, length) != kWriteItemDone) {
        DbgPrintf("DS: no memory for record %u/%u at %X - not loaded", record, instance, location);
        return;
    }
    // WriteLocked marks changed content as unsaved, but these bytes came from the image, so the
    // slot is set to saved again.
    tItem& item = records_[record].items[instance];
    item.location = location;
    item.saved = 1;
    DeleteImageObject(record, instance, older);
}

// Returns true only when a slot or a layout object has taken over the new location. Superseded
// copies and malformed objects give false.
bool tDataStore::OnObjectMoved(u32 newLocation, u8 type, u32 oldLocation, const u8* data, u16 length) {
    if (type == kObjectTypeGroup || type == kObjectTypeEntry || type == kObjectTypeGroupList) {
        return layout_.OnObjectMoved(newLocation, type, oldLocation, data, length);
    }
    if (type != kObjectTypeRecord || length < kRecordObjectHeader) return false;
    const u32 record = GetU16(data);
    const u32 instance = GetU16(data + 2);
    if (record >= kRecordIds || instance >= kInstances) return false;
    tRecord& r = records_[record];
    // Take the new place only when the slot still names the copy that moved.
    if (!r.present || instance >= r.instanceCount || r.items[instance].location != oldLocation) {
        return false;
    }
    r.items[instance].location = newLocation;
    return true;
}

// ---------------------------------------------------------------------------------------
// Record operations

u32 tDataStore::WriteItem(u32 record, u32 instance, const u8* content, u32 length) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    return WriteLocked(record, instance, content, length);
}

bool tDataStore::OverBudget(i32 growth, i32 limit) const {
    // What the image holds was acknowledged: it loads whole, whatever its order and size.
    if (loading_ || growth <= 0) return false;
    // Reaching the limit exactly is still allowed: 0x8FFF0 accounted bytes plus 16 make 0x90000
    // and pass, one byte more is refused.
    return accounted_ + growth > limit;
}

// Changes RAM only and expects the mutex to be held. The three branches below check the budget for
// a new record, for added slots and for a slot that exists; the common tail then stores the
// content.
u32 tDataStore::WriteLocked(u32 record, u32 instance, const u8* content, u32 length) {
    if (record >= kRecordIds) return kWriteItemBadRecord;
    if (instance >= kInstances) return kWriteItemBadInstance;
    // Content that an image object cannot carry would be saved cut short: refuse it.
    if (length > kMaxSavedContent) return kWriteItemOverBudget;

    tRecord& r = records_[record];
    if (!r.present) {
        // Slots up to the instance are all paid for: a new record written at instance 2 with 10
        // bytes costs 28 + 28 * 3 + 10 = 122. Of this, 112 is booked here and the 10 content bytes
        // when their block is allocated.
        const i32 cost = kRecordCost + kSlotCost * static_cast<i32>(instance + 1) + static_cast<i32>(length);
        if (OverBudget(cost, kBudgetBytes)) return kWriteItemOverBudget;
        r = tRecord{};
        r.present = true;
        r.instanceCount = static_cast<u16>(instance + 1);
        InsertInOrder(record);
        accounted_ += kRecordCost + kSlotCost * static_cast<i32>(instance + 1);
    } else if (instance >= r.instanceCount) {
        const i32 added = static_cast<i32>(instance + 1 - r.instanceCount);
        if (OverBudget(kSlotCost * added + static_cast<i32>(length), kBudgetBytes)) {
            return kWriteItemOverBudget;
        }
        r.instanceCount = static_cast<u16>(instance + 1);
        accounted_ += kSlotCost * added;
    } else {
        const tItem& old = r.items[instance];
        // Growth is measured against the block, which is never shrunk. Writing 60 bytes into a
        // 100-byte block gives -40, is accepted even over budget, and leaves 100 bytes accounted.
        if (OverBudget(static_cast<i32>(length) - old.capacity, kBudgetBytes)) return kWriteItemOverBudget;
        if (old.length == length && length > 0 && std::memcmp(old.content, content, length) == 0) {
            return kWriteItemDone; // unchanged: the saved state stays
        }
    }

    tItem& item = r.items[instance];
    if (length > item.capacity) {
        // The new block is obtained before the old one is freed, so a failed allocation leaves the
        // slot's content as it was.
        u8* block = static_cast<u8*>(MemAlloc(length));
        if (block == nullptr) return kWriteItemOverBudget;
        if (item.content) MemFree(item.content);
        accounted_ += static_cast<i32>(length) - item.capacity;
        item.content = block;
        item.capacity = static_cast<u16>(length);
    }
    if (length > 0) std::memcpy(item.content, content, length);
    item.length = static_cast<u16>(length);
    item.saved = 0;
    // Loading comes through here as well, so a stored non-zero byte in this record raises the
    // flags again after a restart.
    if (record == kDemoModeRecord && length == 1 && content[0] != 0) purgeFlags_ = kPurgeAll;
    return kWriteItemDone;
}

// Tells a missing record apart from a missing or empty instance. The length is 0 for each failure.
u32 tDataStore::ReadItem(u32 record, i32 instance, u8* out, u32 capacity, u32* length) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    *length = 0;
    if (record >= kRecordIds || !records_[record].present) return kReadItemNoRecord;
    const tRecord& r = records_[record];
    if (instance < 0 || instance >= r.instanceCount || r.items[instance].length == 0) {
        return kReadItemNoInstance;
    }
    const tItem& item = r.items[instance];
    // A buffer that is too small gets nothing rather than a cut-off copy, and the result is the
    // one for a missing instance.
    if (item.length > capacity) return kReadItemNoInstance;
    std::memcpy(out, item.content, item.length);
    *length = item.length;
    return kReadItemFound;
}

u32 tDataStore::SaveItem(u32 record, u32 instance) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    return SaveLocked(record, instance);
}

// Appends the slot as a new object and removes the old one only after the commit succeeded, so a
// failed save still leaves the earlier copy stored. An instance that is saved already writes
// nothing.
u32 tDataStore::SaveLocked(u32 record, u32 instance) {
    if (record >= kRecordIds || !records_[record].present) return kSaveItemNoRecord;
    tRecord& r = records_[record];
    if (instance >= r.instanceCount || r.items[instance].length == 0) return kSaveItemNoInstance;
    tItem& item = r.items[instance];
    if (item.saved) return kSaveItemDone;
    if (item.length > kMaxSavedContent) return kSaveItemWriteFailed;

    image_.BeginObject(kObjectTypeRecord);
    image_ << static_cast<u16>(record) << static_cast<u16>(instance) << item.length;
    image_.Write(item.content, item.length);
    u32 location = kNoLocation;
    if (image_.CommitObject(&location, this) != 0) return kSaveItemWriteFailed;
    // Must be read after the commit. The commit is given this store as its move report, so
    // OnObjectMoved may have changed item.location meanwhile; a value taken earlier could name a
    // place the old copy has left.
    const u32 previous = item.location;
    item.location = location;
    item.saved = 1;
    DeleteImageObject(record, instance, previous);
    events_.Set(kImageChangedEvent);
    return kSaveItemDone;
}

// The key repeats the first four bytes of the stored object, id and instance. The event is raised
// only when the image reports that it deleted something.
void tDataStore::DeleteImageObject(u32 record, u32 instance, u32 location) {
    if (location == kNoLocation) return;
    u8 key[4];
    PutU16(key, record);
    PutU16(key + 2, instance);
    if (image_.DeleteObject(location, kObjectTypeRecord, key, sizeof key)) events_.Set(kImageChangedEvent);
}

u32 tDataStore::SaveAll() {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    layout_.CommitAllEntries();
    for (i16 i = 0; i < recordCount_; ++i) {
        const u32 record = order_[i];
        for (u32 instance = 0; instance < records_[record].instanceCount; ++instance) {
            // A failed save is not reported, but the slot stays unsaved, so the next SaveAll tries
            // it again.
            if (records_[record].items[instance].length != 0) SaveLocked(record, instance);
        }
    }
    layout_.SaveGroupList();
    return 0;
}

void tDataStore::DeleteRecord(u32 record) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    DeleteRecordLocked(record);
}

void tDataStore::DeleteRecordLocked(u32 record) {
    if (record >= kRecordIds || !records_[record].present) return;
    tRecord& r = records_[record];
    // Collects what WriteLocked booked: three slots and one 10-byte block give back 28 + 84 + 10 =
    // 122.
    i32 giveBack = kRecordCost + kSlotCost * r.instanceCount;
    for (u32 instance = 0; instance < r.instanceCount; ++instance) {
        tItem& item = r.items[instance];
        if (item.length != 0) DeleteImageObject(record, instance, item.location);
        giveBack += item.capacity;
        if (item.content) MemFree(item.content);
        item = tItem{};
    }
    accounted_ -= giveBack;
    // Has to come before the record is reset, because it reads the record's position.
    RemoveFromOrder(record);
    r = tRecord{};
}

void tDataStore::DeleteAllRecords() {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    // Runs backwards because each deletion moves the later ids down; the indexes still to be
    // visited keep their meaning.
    for (i32 i = recordCount_ - 1; i >= 0; --i) {
        const u32 record = order_[i];
        if (record != kDemoModeRecord && record != kDemoModeCompanion) DeleteRecordLocked(record);
    }
}

// Keeps ids ascending and each record's position equal to its index. Inserting 5 into 3, 9 moves 9
// to index 2 and puts 5 at index 1. The record must not be listed already.
void tDataStore::InsertInOrder(u32 record) {
    i32 at = 0;
    while (at < recordCount_ && order_[at] < record) ++at;
    for (i32 i = recordCount_; i > at; --i) {
        order_[i] = order_[i - 1];
        records_[order_[i]].position = static_cast<i16>(i);
    }
    order_[at] = static_cast<u16>(record);
    records_[record].position = static_cast<i16>(at);
    ++recordCount_;
}

// Closes the gap from the record's own position onward and renumbers the ids that moved.
void tDataStore::RemoveFromOrder(u32 record) {
    const i32 at = records_[record].position;
    for (i32 i = at; i + 1 < recordCount_; ++i) {
        order_[i] = order_[i + 1];
        records_[order_[i]].position = static_cast<i16>(i);
    }
    --recordCount_;
}

// ---------------------------------------------------------------------------------------
// Queries

u16 tDataStore::GetRecordCount() {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    return static_cast<u16>(recordCount_);
}

u32 tDataStore::GetRecordIdAt(u32 index, u32* record) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    *record = 0;
    if (index >= static_cast<u32>(recordCount_)) return 2;
    *record = order_[index];
    return 0;
}

u32 tDataStore::GetRecordPosition(u32 record, u16* position) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    *position = 0;
    if (record >= kRecordIds || !records_[record].present) return 2;
    *position = static_cast<u16>(records_[record].position);
    return 0;
}

u32 tDataStore::GetInstanceCount(u32 record, u16* count) {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    *count = record < kRecordIds && records_[record].present ? records_[record].instanceCount : 0;
    return 0;
}

bool tDataStore::IsStorageLow() {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    // Either side can report low: more than 524288 accounted bytes in RAM, or an image that is
    // running out of room.
    return accounted_ > kLowBytes || image_.HasLittleRoom();
}

f32 tDataStore::GetStorageUsage() {
    EnsureLoaded();
    tServerLockGuard guard(mutex_);
    return image_.GetUsage();
}

// Does not start a load, so before the first load no instance counts as saved. LocationOf behaves
// alike and gives kNoLocation.
bool tDataStore::IsSaved(u32 record, u32 instance) {
    tServerLockGuard guard(mutex_);
    return record < kRecordIds && instance < kInstances && records_[record].present &&
           records_[record].items[instance].saved != 0;
}

u32 tDataStore::LocationOf(u32 record, u32 instance) {
    tServerLockGuard guard(mutex_);
    if (record >= kRecordIds || instance >= kInstances || !records_[record].present) return kNoLocation;
    return records_[record].items[instance].location;
}

namespace {
constinit tGlobal<tDataStore> gSettingsStore{"settings store (tDataStore)"};
} // namespace

// Must run before SettingsStore is first used, as this call constructs the store over the settings
// image.
void BuildSettingsStore() { gSettingsStore.Build(SettingsImage()); }

tDataStore& SettingsStore() { return *gSettingsStore; }
