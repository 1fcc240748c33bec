// Overlay items and arrays: building items, the array's growth rules, removal, sharing
// by assignment, and the rectangle overlap test.
#include "services/overlay/overlay_item_array.h"

#include <gtest/gtest.h>

namespace {

// Marks an otherwise blank item through its x, so that tests can follow items through growth,
// removal and sharing.
tOverlayItem Numbered(i32 n) {
    tOverlayItem item;
    item.x = i16(n);
    return item;
}

// An ident whose data type differs from the 9 of a blank one, so a test can see that the
// constructor took it over.
tDeviceDataIdent Depth() {
    tDeviceDataIdent ident;
    ident.data.datatype = 5;
    return ident;
}

} // namespace

TEST(OverlayItem, BlankItemHasNoSourceAndFlagsFour) {
    const tOverlayItem item;
    EXPECT_EQ(item.ident, tDeviceDataIdent());
    EXPECT_EQ(item.ident.data.datatype, 9u);
    EXPECT_EQ(item.ident.device.deviceclass, 4u);
    EXPECT_EQ(item.overlayflags, 0x0004);
    // The OR of the four is zero just when each of them is zero.
    EXPECT_EQ(item.x | item.y | item.width | item.height, 0);
    EXPECT_EQ(item.reserved, 0u);
}

TEST(OverlayItem, OptionsGiveFlagsAndFollowAnySetsOrClearsTheDataFlag) {
    struct Case {
        bool option2, option8, followAny;
        u8 flagsIn;
        u16 flags;
        u8 dataFlags;
    };
    // The options add up in the flags: 0x0002 and 0x0008 give 0x000A, and the blank item's 0x0004
    // is not among them. followAny governs bit 0x10 of the data flags and leaves the rest: 0x11
    // without it becomes 0x01, and 0x01 with it becomes 0x11.
    const Case cases[] = {
        {false, false, false, 0x10, 0x0000, 0x00}, {true, false, true, 0x00, 0x0002, 0x10},
        {false, true, false, 0x11, 0x0008, 0x01},  {true, true, true, 0x01, 0x000A, 0x11},
    };
    for (const Case& c : cases) {
        tDeviceDataIdent ident = Depth();
        ident.data.dataflags = c.flagsIn;
        const tOverlayItem item(ident, 3, 7, c.option2, c.option8, c.followAny);
        EXPECT_EQ(item.overlayflags, c.flags);
        EXPECT_EQ(item.ident.data.dataflags, c.dataFlags);
        EXPECT_EQ(item.overlaysize, 3);
        EXPECT_EQ(item.overlaystyle, 7);
        EXPECT_EQ(item.ident.data.datatype, 5u);
    }
}

TEST(OverlayItemArray, AppendGrowsToCountPlusHalfPlusOne) {
    tOverlayItemArray a;
    // A full array grows to count + count / 2 + 1, rounded down: 0 gives 1, 1 gives 2, 2 gives 4,
    // 4 gives 7 and 7 gives 11. Between these steps an append leaves the capacity alone.
    const i32 expected[] = {1, 2, 4, 4, 7, 7, 7, 11};
    for (i32 i = 0; i < 8; ++i) {
        ASSERT_TRUE(a.Append(Numbered(i)));
        EXPECT_EQ(a.Count(), i + 1);
        EXPECT_EQ(a.Capacity(), expected[i]) << i;
    }
    for (i32 i = 0; i < 8; ++i) EXPECT_EQ(a.At(i)->x, i);
    // The bound is the count, not the capacity: slot 8 exists in a buffer of 11 but holds no item
    // yet.
    EXPECT_EQ(a.At(8), nullptr);
    EXPECT_EQ(a.At(-1), nullptr);
}

TEST(OverlayItemArray, ItemAtTheCapacityGrowsAndRaisesTheCount) {
    tOverlayItemArray a;
    // Unlike At, Item makes room for the index it is asked for, growing to index + index / 2 + 2.
    // Index 0 on an empty array therefore gives a capacity of 2, not the 1 that Append would give.
    tOverlayItem* item = a.Item(0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(item->overlayflags, 0x0004); // blank
    // Index 1 fits the capacity of 2, so just the count rises.
    a.Item(1)->x = 11;
    EXPECT_EQ(a.Capacity(), 2);
    EXPECT_EQ(a.Count(), 2);
    a.Item(6)->x = 66; // 6 + 3 + 2
    EXPECT_EQ(a.Capacity(), 11);
    EXPECT_EQ(a.Count(), 7);
    EXPECT_EQ(a.At(1)->x, 11);
    EXPECT_EQ(a.At(6)->x, 66);
    // Raising the count from 2 to 7 takes in slots 2 to 5, which nobody wrote; they must read as
    // blank items.
    EXPECT_EQ(a.At(3)->overlayflags, 0x0004);
    // An index below the count changes neither.
    a.Item(2);
    EXPECT_EQ(a.Count(), 7);
    EXPECT_EQ(a.Item(-1), nullptr);
}

TEST(OverlayItemArray, ReserveKeepsItemsAndCutsTheCount) {
    tOverlayItemArray a;
    for (i32 i = 0; i < 5; ++i) a.Append(Numbered(i));
    // Reserve sets the exact capacity, with none of the spare room that Append and Item add.
    ASSERT_TRUE(a.Reserve(20));
    EXPECT_EQ(a.Capacity(), 20);
    EXPECT_EQ(a.Count(), 5);
    EXPECT_EQ(a.At(4)->x, 4);
    // Going below the count drops the items at the end: of 0 to 4, the first three stay. A
    // negative size is refused and changes nothing.
    ASSERT_TRUE(a.Reserve(3));
    EXPECT_EQ(a.Count(), 3);
    EXPECT_EQ(a.At(2)->x, 2);
    EXPECT_FALSE(a.Reserve(-1));
    EXPECT_EQ(a.Count(), 3);
}

TEST(OverlayItemArray, RemoveMovesLaterItemsDown) {
    struct Case {
        i32 index;
        bool removed;
        std::vector<i32> left;
    };
    // Four items numbered 0 to 3. Removing index 2 moves item 3 into its place, while an index of
    // 4 or -1 returns false and leaves the array as it was.
    const Case cases[] = {
        {0, true, {1, 2, 3}}, {2, true, {0, 1, 3}}, {3, true, {0, 1, 2}}, {4, false, {0, 1, 2, 3}}, {-1, false, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        tOverlayItemArray a;
        for (i32 i = 0; i < 4; ++i) a.Append(Numbered(i));
        EXPECT_EQ(a.RemoveAt(c.index), c.removed) << c.index;
        ASSERT_EQ(a.Count(), i32(c.left.size()));
        for (size_t k = 0; k < c.left.size(); ++k) EXPECT_EQ(a.At(i32(k))->x, c.left[k]);
        // Four appends gave a capacity of 4, and removal does not shrink it.
        EXPECT_EQ(a.Capacity(), 4);
    }
}

TEST(OverlayItemArray, ClearReleasesAndAssignShares) {
    tOverlayItemArray a;
    for (i32 i = 0; i < 3; ++i) a.Append(Numbered(i));
    tOverlayItemArray b;
    // Assign copies no items: both arrays now refer to the same buffer, with equal count and
    // capacity.
    b.Assign(a);
    EXPECT_TRUE(b.SharesItemsWith(a));
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(b.Capacity(), a.Capacity());
    // One buffer: a change through one array shows in the other.
    a.At(1)->x = 42;
    EXPECT_EQ(b.At(1)->x, 42);
    // Clearing one keeps the other's items (its reference keeps the buffer).
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Capacity(), 0);
    EXPECT_EQ(b.At(2)->x, 2);
    // A grown array has a buffer of its own again.
    b.Append(Numbered(9));
    tOverlayItemArray c;
    c.Assign(b);
    // This is the step that parts the two: c moves its items to a larger buffer and b stays with
    // the old one, so the 77 written below must not show in b.
    c.Reserve(50);
    EXPECT_FALSE(c.SharesItemsWith(b));
    c.At(0)->x = 77;
    EXPECT_EQ(b.At(0)->x, 0);
}

TEST(OverlayRect, TouchingRectanglesOverlap) {
    struct Case {
        tOverlayRect a, b;
        bool overlap;
    };
    // The numbers are left, top, right and bottom, and the right and bottom edges belong to the
    // rectangle. So 0 to 10 meets 10 to 20, but not 11 to 20, nor -20 to -1.
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true},   // a shared right/left edge
        {{0, 0, 10, 10}, {0, 10, 10, 20}, true},   // a shared bottom/top edge
        {{0, 0, 10, 10}, {10, 10, 20, 20}, true},  // one corner pixel
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false},  // one unit apart
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false},
        {{0, 0, 100, 100}, {40, 40, 50, 50}, true}, // inside
        {{40, 40, 50, 50}, {0, 0, 100, 100}, true},
        {{0, 0, 10, 10}, {-20, -20, -1, -1}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OverlayRectsOverlap(c.a, c.b), c.overlap);
        // Swapping the two must not change the answer.
        EXPECT_EQ(OverlayRectsOverlap(c.b, c.a), c.overlap);
    }
}
