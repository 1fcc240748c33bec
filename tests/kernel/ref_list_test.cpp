/*
 * Tests that tRefList links its nodes correctly and holds one reference to each node in it. The
 * nodes are tItem objects whose destructor writes their value to gGone, so a test can see which
 * nodes were freed, and in what order. Most tests also compare the heap's use before and after,
 * which catches a node that was never released.
 */
#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"
#include "kernel/ref_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Shared by the tests, so a test that checks it clears it first.
std::vector<int> gGone;

class tItem : public tRefNode {
public:
    explicit tItem(int v) : value(v) {}
    ~tItem() override { gGone.push_back(value); }
    int value;
};

std::vector<int> Values(const tRefList& list) {
    std::vector<int> out;
    // Next(nullptr) yields the first node. The cast is unchecked, so the list may hold tItem nodes
    // only.
    for (tRefNode* n = list.Next(nullptr); n; n = list.Next(n)) out.push_back(static_cast<tItem*>(n)->value);
    return out;
}

} // namespace

TEST(RefList, RemovingTheMiddleOfThreeLinksTheEnds) {
    gGone.clear();
    u32 start = HeapBytesInUse();
    {
        tRefList list;
        tItem* a = new tItem(1);
        tItem* b = new tItem(2);
        tItem* c = new tItem(3);
        list.Append(a);
        list.Append(b);
        list.Append(c);
        EXPECT_EQ(list.Count(), 3);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3}));

        EXPECT_TRUE(list.Remove(b)); // only the list held it: freed now
        EXPECT_EQ(gGone, (std::vector<int>{2}));
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.First(), a);
        EXPECT_EQ(list.Last(), c);
        EXPECT_EQ(a->NextNode(), c);
        EXPECT_EQ(c->PreviousNode(), a);
        // The condition is false, so the argument is c->NextNode(), which is null because c is now
        // the last node.
        EXPECT_FALSE(list.Remove(b == nullptr ? nullptr : c->NextNode())); // null: refused
    }
    // The list's end freed the rest.
    EXPECT_EQ(gGone.size(), 3u);
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(RefList, InsertBeforeAndAHolderKeepsARemovedNode) {
    gGone.clear();
    u32 start = HeapBytesInUse();
    tRefList list;
    tItem* second = new tItem(2);
    list.Append(second);
    list.InsertBefore(second, new tItem(1));
    // Null as the position means the end: the list is 1, 2, 4 after this line, and the next one
    // puts 3 in front of 4.
    list.InsertBefore(nullptr, new tItem(4));
    list.InsertBefore(list.Last(), new tItem(3));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 4);

    tRefNode* held = nullptr;
    // Must come before Remove: with the list as the only holder, second would be freed there and
    // the checks below would read a dead node.
    tRefNode::Assign(held, second); // our own reference
    list.Remove(second);
    EXPECT_TRUE(gGone.empty());
    EXPECT_EQ(second->NextNode(), nullptr);
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 4}));

    list.Append(second); // a removed node can go back in
    list.Append(second); // but not twice
    EXPECT_EQ(list.Count(), 4);
    // Leaves the list as the only holder of second, so that Clear frees all four nodes.
    tRefNode::Assign(held, nullptr);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.First(), nullptr);
    EXPECT_EQ(gGone.size(), 4u);
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(RefList, ANodeOfAnotherListIsNotRemoved) {
    tRefList one, two;
    tItem* a = new tItem(1);
    tItem* b = new tItem(2);
    one.Append(a);
    two.Append(b);
    EXPECT_FALSE(one.Remove(b));
    EXPECT_EQ(two.Count(), 1);
    EXPECT_EQ(one.Count(), 1);
}

// The list's end drops every link: nodes held elsewhere stay (unlinked), the rest go.
TEST(RefList, EndingTheListKeepsNodesHeldElsewhere) {
    gGone.clear();
    u32 start = HeapBytesInUse();
    tRefNode* holder = nullptr;
    tRefNode* keep = nullptr;
    tItem* a = new tItem(1);
    tItem* c = new tItem(3);
    // These references are taken before the list exists, so a and c have a second holder when it
    // ends.
    tRefNode::Assign(holder, a);
    tRefNode::Assign(keep, c);
    {
        tRefList list;
        list.Append(a);
        list.Append(new tItem(2));
        list.Append(c);
        EXPECT_EQ(list.Count(), 3);
    }
    EXPECT_EQ(gGone, (std::vector<int>{2}));
    EXPECT_EQ(a->NextNode(), nullptr);
    EXPECT_EQ(c->PreviousNode(), nullptr);
    tRefNode::Assign(holder, nullptr);
    tRefNode::Assign(keep, nullptr);
    // 2 went with the list, then 1 and 3 in the order in which their holders let go.
    EXPECT_EQ(gGone, (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(HeapBytesInUse(), start);
}
