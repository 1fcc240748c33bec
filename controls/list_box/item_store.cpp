/*
 * Keeps list items in fixed blocks reached through a growable table, so growth copies block
 * references and leaves the items where they are. Append is an Insert at the end, and Insert first
 * lets MakeRoomForOne secure the table slot and the block before it changes anything.
 */
#include "controls/list_box/item_store.h"

#include "kernel/interrupt.h"

#include <utility>

namespace {

// Items moved between preemption points while an insert shifts a long list.
constexpr i32 kMovesPerPreemption = 4096;

} // namespace

// Item 300 is slot 44 of block 2.
tListItem* tItemStore::At(i32 i) const {
    if (i < 0 || i >= count_) return nullptr;
    tListItemBlock* block = table_.At(u32(i / kItemsPerBlock))->Get();
    return block ? &block->items[i % kItemsPerBlock] : nullptr;
}

bool tItemStore::GrowTable(i32 slots) {
    tArray<tListItemBlockRef> grown;
    if (!grown.Allocate(u32(slots))) return false;
    // The old table is replaced only after the new one is allocated and filled, so a failed
    // allocation changes nothing.
    for (i32 b = 0; b < blockCapacity_; ++b) *grown.At(u32(b)) = *table_.At(u32(b));
    table_ = grown;
    blockCapacity_ = slots;
    return true;
}

bool tItemStore::MakeRoomForOne(bool forInsert) {
    if (count_ == 0x7FFFFFFF) return false;
    const i32 block = count_ / kItemsPerBlock;
    if (block >= blockCapacity_) {
        // With 1,280 items in 10 full blocks both rules give 16 slots: 5 + 10 + 1.
        const i64 slots = forInsert ? i64(blockCapacity_) / 2 + blockCapacity_ + 1
                                    : i64(count_) / 256 + count_ / kItemsPerBlock + 1;
        if (slots <= block || !GrowTable(i32(slots))) return false;
    }
    tListItemBlockRef& ref = *table_.At(u32(block));
    if (!ref) {
        ref.Assign(new tListItemBlock);
        if (!ref) return false;
    }
    return true;
}

bool tItemStore::Append(const tListItem& item) { return Insert(count_, item); }

bool tItemStore::Insert(i32 p, const tListItem& item) {
    if (p < 0 || p > count_ || !MakeRoomForOne(p < count_)) return false;
    const tListItem copy = item; // `item` may be one of ours
    ++count_;
    // Runs from the end down so that each item is moved on before its place is overwritten. The
    // count is raised first because At refuses an index outside it.
    for (i32 i = count_ - 1; i > p; --i) {
        tListItem& to = *At(i);
        tListItem& from = *At(i - 1);
        to.text = std::move(from.text);
        to.itemEnabled = from.itemEnabled;
        to.imageGroup = from.imageGroup;
        to.imageId = from.imageId;
        if ((i & (kMovesPerPreemption - 1)) == 0) PreemptionPoint();
    }
    *At(p) = copy;
    return true;
}

void tItemStore::Clear() {
    table_.Reset();
    blockCapacity_ = 0;
    count_ = 0;
}
