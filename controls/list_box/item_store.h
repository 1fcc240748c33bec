// The item store of list boxes and drop-down lists: items in blocks of 128, each block
// allocated on first use (item i lives in block i / 128 at slot i mod 128), the blocks held
// by a counted table of counted references.
//
// The table grows when an item would fall past it: an append to count / 256 + count / 128
// + 1 slots, an insert to capacity / 2 + capacity + 1; the block references are copied.
// Growth that the heap cannot serve leaves the store as it was and the add fails.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"

// Image ids from this one up name an image to show with the item (alias ids).
inline constexpr u32 kListItemFirstImageId = 10000;

struct tListItem {
    tString text;
    // 0: the text is drawn engraved.
    u8 itemEnabled = 1;
    u32 imageGroup = 0;
    u32 imageId = 0;

    bool HasImage() const { return imageId >= kListItemFirstImageId; }
};

inline constexpr i32 kItemsPerBlock = 128;

struct tListItemBlock : tHeapObject {
    tListItem items[kItemsPerBlock];
};

using tListItemBlockRef = tCountedRef<tListItemBlock, &DeleteObject<tListItemBlock>>;

class tItemStore {
public:
    tItemStore() = default;
    tItemStore(const tItemStore&) = delete;
    tItemStore& operator=(const tItemStore&) = delete;

    i32 Count() const { return count_; }
    i32 BlockCapacity() const { return blockCapacity_; }

    // Item i, or null outside 0..count - 1.
    tListItem* At(i32 i) const;

    // Makes sure one more item can be added (the table slot and the block it will use):
    // after it, Append and Insert cannot fail. False when the heap cannot serve it.
    bool MakeRoomForOne(bool forInsert);
    // The item at the end; false when there is no room.
    bool Append(const tListItem& item);
    // Items p..count - 1 move up one place and the item goes to p (0..count); false when
    // p is outside that or there is no room.
    bool Insert(i32 p, const tListItem& item);
    // Every item and block given back.
    void Clear();

private:
    bool GrowTable(i32 slots);

    tArray<tListItemBlockRef> table_;
    i32 blockCapacity_ = 0;
    i32 count_ = 0;
};
