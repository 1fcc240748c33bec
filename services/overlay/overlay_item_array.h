// tOverlayItemArray: the overlay items of one window instance, over a shared counted
// buffer of items (kernel/array.h), with the array's layout rectangle and draw state.
//
// Growth: Append grows a full array to count + count / 2 + 1 items; Item(i) grows it to
// i + i / 2 + 2 when i reaches the capacity and raises the count to i + 1. A failed
// allocation leaves the array as it was. Assign shares the other array's buffer, so that
// a window's set and its view see the same items.
#pragma once

#include "kernel/array.h"
#include "services/overlay/overlay_item.h"
#include "services/overlay/overlay_rect.h"

inline constexpr tOverlayRect kOverlayScreenRect{0, 0, 479, 479};

class tOverlayItemArray {
public:
    i32 Count() const { return count_; }
    i32 Capacity() const { return capacity_; }

    // Appends a copy; false (nothing changed) when the array could not grow.
    bool Append(const tOverlayItem& item);
    // The item at index, growing the array (and its count) to reach it; null for a
    // negative index or when it could not grow.
    tOverlayItem* Item(i32 index);
    // The item at index below the count, or null; never grows.
    tOverlayItem* At(i32 index) const;
    // A new buffer of `capacity` blank items holding the first count items (the count is
    // cut to the capacity); the old buffer goes with its last reference. False (nothing
    // changed) when the heap cannot serve it.
    bool Reserve(i32 capacity);
    // Later items move down one; false for an index outside the count.
    bool RemoveAt(i32 index);
    // Releases the buffer; count and capacity 0.
    void Clear();
    // Shares the other's buffer and takes its count and capacity.
    void Assign(const tOverlayItemArray& other);
    // True when both share one buffer (or both have none).
    bool SharesItemsWith(const tOverlayItemArray& other) const { return items_.Data() == other.items_.Data(); }

    u16 instance = 0;
    tOverlayRect layout = kOverlayScreenRect;
    u32 drawCount = 0;
    u32 lastRefreshMs = 0;
    u32 spare = 1;

private:
    i32 count_ = 0;
    i32 capacity_ = 0;
    tArray<tOverlayItem> items_;
};
