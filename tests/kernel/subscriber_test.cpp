/*
 * Checks a bounded list of subscribers, each a code with a mailbox and perhaps a payload, and
 * above all who frees the payload. The tests hand over payloads that hold one reference, and a
 * counting release function shows when the list lets go of them. The fixture also compares heap
 * use before and after each test, so a block that is never released fails the test even where no
 * count is checked.
 */
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"
#include "kernel/subscriber_list.h"

#include <gtest/gtest.h>

namespace {

int gPayloadsFreed = 0;
void FreePayload(void* p) {
    ++gPayloadsFreed;
    MemFree(p);
}

// A payload block as a caller hands it over: one reference held.
void* NewPayload() {
    void* p = MemAlloc(8);
    KernelLock();
    AddRef(p);
    KernelUnlock();
    return p;
}

// Both fields differ from slot to slot. The cast is needed because slot + 100 is an int, which
// braces do not narrow to u16.
tMailboxId Box(u16 slot) { return tMailboxId{slot, u16(slot + 100)}; }

class SubscriberListTest : public ::testing::Test {
protected:
    void SetUp() override {
        gPayloadsFreed = 0;
        heapStart_ = HeapBytesInUse();
    }
    void TearDown() override { EXPECT_EQ(HeapBytesInUse(), heapStart_); }
    u32 heapStart_ = 0;
};

TEST_F(SubscriberListTest, FullListRefusesAndReleasesThePayload) {
    {
        // The inner scope destroys the list before the last count, so the payload it still holds
        // is seen to go.
        tSubscriberList list(2);
        EXPECT_TRUE(list.Add(1, Box(1), NewPayload(), FreePayload));
        EXPECT_TRUE(list.AddAny(Box(2)));
        EXPECT_FALSE(list.Add(3, Box(3), NewPayload(), FreePayload));
        EXPECT_EQ(gPayloadsFreed, 1); // the refused one
        EXPECT_FALSE(list.AddAny(Box(4)));
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(list.At(1).code, kAnySubscriberCode);
        EXPECT_EQ(list.At(1).payload, nullptr);
    }
    EXPECT_EQ(gPayloadsFreed, 2); // the kept one went with the list
}

TEST_F(SubscriberListTest, RemovalMovesTheLastEntryIntoTheGap) {
    tSubscriberList list(5);
    list.Add(10, Box(0), NewPayload(), FreePayload);
    list.Add(11, Box(1));
    void* lastPayload = NewPayload();
    list.Add(12, Box(2), lastPayload, FreePayload);

    u16 index = 0;
    list.RemoveAt(index);
    EXPECT_EQ(index, 0xFFFF); // stepped back: the loop's ++ looks at position 0 again
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.At(0).code, 12u);
    EXPECT_EQ(list.At(0).mailbox, Box(2));
    EXPECT_EQ(list.At(0).payload, lastPayload);
    EXPECT_EQ(gPayloadsFreed, 1); // only entry 0's payload went

    u16 beyond = 7;
    list.RemoveAt(beyond); // past the end: nothing
    EXPECT_EQ(beyond, 7);
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(SubscriberListTest, RemoveMatchesCodeAndMailbox) {
    tSubscriberList list(5);
    list.Add(7, Box(1));
    // Same mailbox as the entry before, so each remove call has to tell the two kinds of entry
    // apart.
    list.AddAny(Box(1));
    list.Add(7, Box(2));
    EXPECT_FALSE(list.Remove(8, Box(1)));  // right mailbox, other code
    EXPECT_FALSE(list.Remove(7, Box(3)));
    EXPECT_TRUE(list.RemoveAny(Box(1)));
    EXPECT_FALSE(list.RemoveAny(Box(1)));
    EXPECT_TRUE(list.Remove(7, Box(1)));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).mailbox, Box(2));
}

TEST_F(SubscriberListTest, LoopRemovingEveryEntryOfAMailbox) {
    tSubscriberList list(6);
    // Even codes get Box(0). When entry 2 is removed and the last entry fills its gap, that entry
    // is code 4, also of Box(0), so a loop that moved straight on would miss it.
    for (u16 i = 0; i < 6; ++i) list.Add(i, Box(i % 2), NewPayload(), FreePayload);
    EXPECT_EQ(list.RemoveMailbox(Box(0)), 3);
    ASSERT_EQ(list.Count(), 3);
    for (i16 i = 0; i < list.Count(); ++i) EXPECT_EQ(list.At(i).mailbox, Box(1));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(gPayloadsFreed, 6);
}

} // namespace
