// The cells of one list-view column: appended only, kept in blocks of 128 cells that are
// allocated on first use (cell i lives in block i / 128 at slot i mod 128), the blocks
// held by a counted table of counted references that grows by half again. Any cell is
// reached in constant time, so drawing a row far down a long list costs no walk.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

inline constexpr i32 kCellsPerBlock = 128;

template <class tCell>
class tCellStore {
public:
    tCellStore() = default;
    tCellStore(const tCellStore&) = delete;
    tCellStore& operator=(const tCellStore&) = delete;

    i32 Count() const { return count_; }

    // Cell i, or null outside 0..count - 1.
    tCell* At(i32 i) const {
        if (i < 0 || i >= count_) return nullptr;
        tBlock* block = table_.At(u32(i / kCellsPerBlock))->Get();
        return block ? &block->cells[i % kCellsPerBlock] : nullptr;
    }

    // The cell at the end; null, changing nothing, when the heap cannot hold it.
    tCell* Append(const tCell& cell) {
        if (count_ == 0x7FFFFFFF) return nullptr;
        const i32 block = count_ / kCellsPerBlock;
        if (block >= capacity_ && !Grow(i32(i64(capacity_) / 2 + capacity_ + 1))) return nullptr;
        tBlockRef& ref = *table_.At(u32(block));
        if (!ref) {
            ref.Assign(new tBlock);
            if (!ref) return nullptr;
        }
        tCell* at = &ref->cells[count_ % kCellsPerBlock];
        *at = cell;
        ++count_;
        return at;
    }

    // Every cell and block given back.
    void Clear() {
        table_.Reset();
        capacity_ = 0;
        count_ = 0;
    }

private:
    struct tBlock : tHeapObject {
        tCell cells[kCellsPerBlock];
    };
    using tBlockRef = tCountedRef<tBlock, &DeleteObject<tBlock>>;

    bool Grow(i32 slots) {
        tArray<tBlockRef> grown;
        if (!grown.Allocate(u32(slots))) return false;
        for (i32 b = 0; b < capacity_; ++b) *grown.At(u32(b)) = *table_.At(u32(b));
        table_ = grown;
        capacity_ = slots;
        return true;
    }

    tArray<tBlockRef> table_;
    i32 capacity_ = 0;
    i32 count_ = 0;
};
