/*
 * Keeps settings in a fixed table of records and instances, each filled slot owning a heap block
 * of exactly its content's length. The kernel lock guards the table. WriteItem replaces a slot's
 * block and drops its saved mark, SaveItem sets the mark, and ReadItem hands out a copy, so no
 * pointer into the table leaves the class. The shared store has to be built by
 * BuildRamSettingsRecords before RamSettingsRecords is used.
 */
#include "lib/settings/settings_record_ram.h"

#include <cstring>

#include "kernel/global_object.h"
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "lib/lib_globals.h"
#include "lib/settings/packed_options.h"

tRamSettingsRecords::~tRamSettingsRecords() { Clear(); }

u32 tRamSettingsRecords::WriteItem(u32 recordId, u32 instance, const tPackedOptions& content) {
    if (recordId >= kSettingsRecordCount) return kWriteItemBadRecord;
    if (instance >= kSettingsInstanceCount) return kWriteItemBadInstance;
    const i32 n = content.ContentLength();
    if (content.Overflowed() || n < 0 || n > tPackedOptions::kMaxBytes) return kWriteItemOverBudget;

    tKernelLockGuard lock;
    tRecord& r = records_[recordId];
    tItem& item = r.items[instance];
    // An empty slot has no data, so memcmp is skipped for length 0. The instance test matters for
    // empty content: a first empty write to instance 2 equals the blank slot, yet must go on to
    // raise instanceCount to 3.
    if (item.length == n && (n == 0 || std::memcmp(item.data, content.Content(), static_cast<size_t>(n)) == 0) &&
        static_cast<i32>(instance) < r.instanceCount) {
        return kWriteItemDone; // unchanged: the saved state stays
    }
    // The new block is filled before the old one is freed, so a failed allocation leaves the
    // stored content as it was. Empty content is stored as a null pointer.
    u8* data = nullptr;
    if (n > 0) {
        data = static_cast<u8*>(MemAlloc(static_cast<size_t>(n)));
        if (!data) return kWriteItemOverBudget;
        std::memcpy(data, content.Content(), static_cast<size_t>(n));
    }
    if (item.data) MemFree(item.data);
    item.data = data;
    item.length = n;
    item.saved = false;
    // The count is the highest instance written plus one; slots below it may still be empty.
    if (r.instanceCount <= static_cast<i32>(instance)) r.instanceCount = static_cast<i32>(instance) + 1;
    return kWriteItemDone;
}

u32 tRamSettingsRecords::ReadItem(u32 recordId, i16 instance, tPackedOptions& out) {
    // Large enough for any item, as WriteItem refuses longer content. It takes 4096 bytes of the
    // caller's stack.
    u8 copy[tPackedOptions::kMaxBytes];
    i32 n = 0;
    {
        tKernelLockGuard lock;
        const tRecord* r = recordId < kSettingsRecordCount ? &records_[recordId] : nullptr;
        if (!r || r->instanceCount == 0) {
            out.Empty();
            return kReadItemNoRecord;
        }
        // The instance is signed here, so a negative one must be caught before it is used as an
        // index.
        const tItem* item = (instance >= 0 && instance < r->instanceCount) ? &r->items[instance] : nullptr;
        if (!item || item->length == 0) {
            out.Empty();
            return kReadItemNoInstance;
        }
        n = item->length;
        std::memcpy(copy, item->data, static_cast<size_t>(n));
    }
    // The copy is loaded outside the lock: loading allocates and may free.
    if (!out.Load(copy, n)) return kReadItemNoInstance;
    return kReadItemFound;
}

u32 tRamSettingsRecords::SaveItem(u32 recordId, u32 instance) {
    tKernelLockGuard lock;
    if (recordId >= kSettingsRecordCount || records_[recordId].instanceCount == 0) return kSaveItemNoRecord;
    tRecord& r = records_[recordId];
    // instanceCount is at most 16, so this check also keeps the index inside the array.
    if (instance >= static_cast<u32>(r.instanceCount) || r.items[instance].length == 0) return kSaveItemNoInstance;
    // Sets a mark only; the bytes stay in memory.
    r.items[instance].saved = true;
    return kSaveItemDone;
}

bool tRamSettingsRecords::IsSaved(u32 recordId, u32 instance) const {
    if (recordId >= kSettingsRecordCount || instance >= kSettingsInstanceCount) return false;
    tKernelLockGuard lock;
    // instanceCount need not be checked, since slots beyond it have length 0.
    const tItem& item = records_[recordId].items[instance];
    return item.length > 0 && item.saved;
}

void tRamSettingsRecords::Clear() {
    tKernelLockGuard lock;
    for (tRecord& r : records_) {
        for (tItem& item : r.items) {
            if (item.data) MemFree(item.data);
            // Forgets the freed pointer, so a second Clear, or the destructor after one, does not
            // free it again.
            item = tItem{};
        }
        r.instanceCount = 0;
    }
}

namespace {
constinit tGlobal<tRamSettingsRecords> gRamRecords{"settings records in memory"};
} // namespace

void BuildRamSettingsRecords() { gRamRecords.Build(); }

tRamSettingsRecords& RamSettingsRecords() { return *gRamRecords; }
