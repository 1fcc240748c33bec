/*
 * Grows and edits a counted buffer of items that several arrays may share. Reserve does the
 * reallocation for both Append and Item, building the new buffer fully before swapping it in, so a
 * failure leaves the members untouched. The count and capacity belong to each array even while the
 * buffer is shared.
 */
#include "services/overlay/overlay_item_array.h"

bool tOverlayItemArray::Append(const tOverlayItem& item) {
    // From empty, the capacity grows 1, 2, 4, 7.
    if (count_ >= capacity_ && !Reserve(count_ + count_ / 2 + 1)) return false;
    *items_.At(u32(count_)) = item;
    ++count_;
    return true;
}

tOverlayItem* tOverlayItemArray::Item(i32 index) {
    if (index < 0) return nullptr;
    if (index >= capacity_) {
        // The index limit keeps index + index / 2 + 2 within an i32. Item(5) on an empty array
        // reserves 9 slots and makes the count 6.
        if (index > 0x3FFFFFFF || !Reserve(index + index / 2 + 2)) return nullptr;
    }
    if (index >= count_) count_ = index + 1;
    return items_.At(u32(index));
}

tOverlayItem* tOverlayItemArray::At(i32 index) const {
    return index >= 0 && index < count_ ? items_.At(u32(index)) : nullptr;
}

bool tOverlayItemArray::Reserve(i32 capacity) {
    if (capacity < 0) return false;
    tArray<tOverlayItem> fresh;
    if (capacity > 0 && !fresh.Allocate(u32(capacity))) return false;
    const i32 keep = count_ < capacity ? count_ : capacity;
    for (i32 i = 0; i < keep; ++i) *fresh.At(u32(i)) = *items_.At(u32(i));
    // An array that shared the old buffer keeps it, so the two no longer see each other's changes.
    items_ = fresh;
    count_ = keep;
    capacity_ = capacity;
    return true;
}

bool tOverlayItemArray::RemoveAt(i32 index) {
    if (index < 0 || index >= count_) return false;
    for (i32 i = index; i + 1 < count_; ++i) *items_.At(u32(i)) = *items_.At(u32(i + 1));
    --count_;
    *items_.At(u32(count_)) = tOverlayItem(); // the vacated slot holds no stale copy
    return true;
}

void tOverlayItemArray::Clear() {
    items_.Reset();
    count_ = 0;
    capacity_ = 0;
}

// The instance, layout rectangle and draw state stay this array's own.
void tOverlayItemArray::Assign(const tOverlayItemArray& other) {
    if (&other == this) return;
    items_ = other.items_;
    count_ = other.count_;
    capacity_ = other.capacity_;
}
