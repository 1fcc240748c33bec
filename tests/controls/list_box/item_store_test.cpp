// The item store against a std::vector: appends and inserts at the start, the middle and
// the end across the 128- and 256-item block edges, the table's growth rules, and the
// heap given back by Clear.
#include "controls/list_box/item_store.h"
#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All three fields derive from n, so a misplaced or half-copied item shows up in a comparison:
// Item(7) has the text "7", imageId 7 and itemEnabled 1.
tListItem Item(i32 n) {
    tListItem item;
    item.text = tString(std::to_string(n).c_str());
    item.imageId = u32(n);
    item.itemEnabled = u8(n & 1);
    return item;
}

// The ASSERT macros return from this helper only, so the calling test goes on after a mismatch.
void ExpectSame(const tItemStore& store, const std::vector<i32>& model) {
    ASSERT_EQ(store.Count(), i32(model.size()));
    for (i32 i = 0; i < store.Count(); ++i) {
        const tListItem* item = store.At(i);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->imageId, u32(model[size_t(i)])) << i;
        ASSERT_EQ(item->text, tString(std::to_string(model[size_t(i)]).c_str())) << i;
        ASSERT_EQ(item->itemEnabled, u8(model[size_t(i)] & 1)) << i;
    }
    // One position before the first item and one past the last give null; for an empty store the
    // second is At(0).
    EXPECT_EQ(store.At(-1), nullptr);
    EXPECT_EQ(store.At(store.Count()), nullptr);
}

TEST(ItemStore, InsertsAndAppendsAcrossBlockEdgesMatchAVector) {
    const u32 baseline = HeapBytesInUse();
    for (i32 total : {128, 129, 256, 257}) {
        SCOPED_TRACE(total);
        for (const char* where : {"start", "middle", "end"}) {
            SCOPED_TRACE(where);
            tItemStore store;
            std::vector<i32> model;
            for (i32 n = 0; n < total; ++n) {
                const std::string w = where;
                // The middle is rounded down, so with 5 items p is 2; a position equal to the size
                // appends.
                const i32 p = w == "start" ? 0 : w == "end" ? i32(model.size()) : i32(model.size()) / 2;
                ASSERT_TRUE(store.Insert(p, Item(n)));
                model.insert(model.begin() + p, n);
            }
            ExpectSame(store, model);
            // And a few more of each kind on the full store.
            for (i32 p : {0, store.Count() / 2, store.Count()}) {
                // The positions are fixed before the loop's first insert. From 128 items they are
                // 0, 64 and 128, so the third item goes in when the store already holds 130 and
                // lands two places before the end.
                ASSERT_TRUE(store.Insert(p, Item(1000 + p)));
                model.insert(model.begin() + p, 1000 + p);
            }
            ASSERT_TRUE(store.Append(Item(7)));
            model.push_back(7);
            ExpectSame(store, model);
            // Positions 0 to Count() are valid, both included; those on either side are refused
            // with false.
            EXPECT_FALSE(store.Insert(-1, Item(1)));
            EXPECT_FALSE(store.Insert(store.Count() + 1, Item(1)));
            store.Clear();
            EXPECT_EQ(store.Count(), 0);
            // Clear drops the block table as well as the items.
            EXPECT_EQ(store.BlockCapacity(), 0);
        }
    }
    EXPECT_EQ(HeapBytesInUse(), baseline);
}

TEST(ItemStore, TheTableGrowsByTheAppendAndInsertRules) {
    tItemStore appended;
    std::vector<i32> capacities;
    for (i32 n = 0; n < 1025; ++n) {
        // Only changes of capacity are recorded. The table is full at counts 0, 128, 256, 512 and
        // 896, and at 256 the rule gives 1 + 2 + 1 = 4.
        ASSERT_TRUE(appended.Append(Item(n)));
        if (capacities.empty() || capacities.back() != appended.BlockCapacity())
            capacities.push_back(appended.BlockCapacity());
    }
    // count / 256 + count / 128 + 1 at counts 0, 128, 512 and 896... : 1, 2, 4, 7, 11.
    EXPECT_EQ(capacities, (std::vector<i32>{1, 2, 4, 7, 11}));

    tItemStore inserted;
    capacities.clear();
    for (i32 n = 0; n < 1025; ++n) {
        // Starting from no table, the insert rule gives 0 + 0 + 1 = 1, then 0 + 1 + 1 = 2, 1 + 2 +
        // 1 = 4, 2 + 4 + 1 = 7 and 3 + 7 + 1 = 11.
        ASSERT_TRUE(inserted.Insert(0, Item(n)));
        if (capacities.empty() || capacities.back() != inserted.BlockCapacity())
            capacities.push_back(inserted.BlockCapacity());
    }
    // capacity / 2 + capacity + 1 once an insert (the first is one too) needs a block more.
    EXPECT_EQ(capacities, (std::vector<i32>{1, 2, 4, 7, 11}));
}

TEST(ItemStore, AnItemOfTheStoreCanBeInsertedIntoIt) {
    tItemStore store;
    for (i32 n = 0; n < 3; ++n) ASSERT_TRUE(store.Append(Item(n)));
    // The argument refers to an item inside the store, which this insert moves from position 2 to
    // 3. The result must be 2, 0, 1, 2, with the text intact in both places.
    ASSERT_TRUE(store.Insert(0, *store.At(2)));
    EXPECT_EQ(store.At(0)->text, tString("2"));
    EXPECT_EQ(store.At(3)->text, tString("2"));
}

} // namespace
