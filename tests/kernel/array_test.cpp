#include "kernel/array.h"
#include "kernel/growable_array.h"
#include "kernel/heap.h"
#include "kernel/heap_object.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Records the order of constructions and destructions by serial number.
std::vector<int> gBuilt;
std::vector<int> gDestroyed;
int gNextSerial = 0;

struct tTracked {
    tTracked() : serial(gNextSerial++) { gBuilt.push_back(serial); }
    ~tTracked() { gDestroyed.push_back(serial); }
    int serial;
    u8 payload[20] = {};
};

class tShape : public tHeapObject {
public:
    virtual ~tShape() { gDestroyed.push_back(-1); }
};
class tCircle : public tShape {
public:
    ~tCircle() override { gDestroyed.push_back(-2); }
    double radius = 1.0;
};

void ResetTracking() {
    gBuilt.clear();
    gDestroyed.clear();
    gNextSerial = 0;
}

void Release(void* p, tDeleter deleter) {
    KernelLock();
    ReleaseRef(p, deleter);
}

} // namespace

TEST(Array, CountedArrayLayoutAndElementByElementDestruction) {
    ResetTracking();
    u32 start = HeapBytesInUse();
    tTracked* items = NewCountedArray<tTracked>(5);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(items) % 16, 0u);
    EXPECT_EQ(CountedArrayCount(items), 5);
    EXPECT_EQ(reinterpret_cast<const i32*>(items)[-2], -1); // its reference word
    EXPECT_EQ(gBuilt, (std::vector<int>{0, 1, 2, 3, 4}));

    // Shared by two holders; the elements go one by one at the last release.
    {
        tKernelLockGuard lock;
        AddRef(items);
        AddRef(items);
    }
    EXPECT_EQ(ReferenceCount(items), 2);
    Release(items, DeleteObject<tTracked>);
    EXPECT_TRUE(gDestroyed.empty());
    Release(items, DeleteObject<tTracked>);
    EXPECT_EQ(gDestroyed, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(Array, DeleterShapesForObjects) {
    ResetTracking();
    u32 start = HeapBytesInUse();
    // A single object with a virtual destructor: the most derived destructor runs.
    tShape* shape = new tCircle;
    ASSERT_NE(shape, nullptr);
    { tKernelLockGuard lock; AddRef(shape); }
    Release(shape, DeleteObject<tShape>);
    EXPECT_EQ(gDestroyed, (std::vector<int>{-2, -1}));
    // An empty counted array is only freed.
    tTracked* none = NewCountedArray<tTracked>(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(CountedArrayCount(none), 0);
    { tKernelLockGuard lock; AddRef(none); }
    Release(none, DeleteObject<tTracked>);
    EXPECT_EQ(gDestroyed.size(), 2u);
    // Plain data counted arrays go through the plain deleter.
    u32* words = NewCountedArray<u32>(4);
    { tKernelLockGuard lock; AddRef(words); }
    Release(words, DeletePlainBlock);
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(Array, AllocateBuildsReplacesAndShares) {
    ResetTracking();
    u32 start = HeapBytesInUse();
    {
        tArray<tTracked> a;
        EXPECT_TRUE(a.IsNull());
        ASSERT_TRUE(a.Allocate(3));
        EXPECT_EQ(a.At(2)->serial, 2);
        EXPECT_EQ(CountedArrayCount(a.Data()), 3);
        tArray<tTracked> b = a; // shares the storage
        EXPECT_EQ(b.Data(), a.Data());
        EXPECT_EQ(ReferenceCount(a.Data()), 2);

        ASSERT_TRUE(a.Allocate(1)); // a single object, no count header
        EXPECT_TRUE(gDestroyed.empty()); // b still holds the three
        EXPECT_LT(reinterpret_cast<const i32*>(a.Data())[-1], 0);
        b.Reset();
        EXPECT_EQ(gDestroyed, (std::vector<int>{2, 1, 0}));

        ASSERT_TRUE(a.Allocate(0)); // room for one, none built
        EXPECT_EQ(gDestroyed, (std::vector<int>{2, 1, 0, 3}));
        EXPECT_EQ(gBuilt.size(), 4u);
    }
    EXPECT_EQ(gDestroyed.size(), 4u);

    tArray<u16> words;
    ASSERT_TRUE(words.Allocate(10));
    *words.At(9) = 0xBEEF;
    EXPECT_EQ(*words.At(9), 0xBEEF);
    EXPECT_FALSE(words.Allocate(0xFFFFFFFF)); // too big: null storage, old one released
    EXPECT_TRUE(words.IsNull());
    EXPECT_EQ(HeapBytesInUse(), start);
}

TEST(Array, HeapObjectsComeFromTheArenaAndFailToNull) {
    tShape* shape = new tCircle;
    EXPECT_TRUE(IsInHeapArena(shape));
    delete shape;

    struct tHuge : tHeapObject {
        u8 bytes[kHeapArenaBytes];
    };
    tHuge* huge = new tHuge; // does not fit: null, no constructor runs
    EXPECT_EQ(huge, nullptr);
}

TEST(Array, GrowthFollowsTheTwoRules) {
    struct {
        u32 from, append, index;
    } cases[] = {{0, 1, 2}, {1, 2, 3}, {2, 4, 5}, {3, 5, 6}, {10, 16, 17}, {100, 151, 152}};
    for (auto c : cases) {
        EXPECT_EQ(GrowForAppend(c.from), c.append) << c.from;
        EXPECT_EQ(GrowForIndex(c.from), c.index) << c.from;
    }
    EXPECT_EQ(GrowForAppend(0x60000000), 0u); // would pass the largest count
    EXPECT_EQ(GrowForIndex(0xFFFFFFFF), 0u);

    tGrowableArray<u32> list;
    std::vector<u32> capacities;
    for (u32 i = 0; i < 20; ++i) {
        ASSERT_TRUE(list.Append(i * 3));
        if (capacities.empty() || capacities.back() != list.Capacity())
            capacities.push_back(list.Capacity());
    }
    EXPECT_EQ(capacities, (std::vector<u32>{1, 2, 4, 7, 11, 17, 26}));
    for (u32 i = 0; i < 20; ++i) ASSERT_EQ(*list.At(i), i * 3);
    EXPECT_EQ(list.At(20), nullptr);

    tGrowableArray<u32> sparse;
    ASSERT_NE(sparse.Touch(9), nullptr);
    EXPECT_EQ(sparse.Capacity(), 15u); // 9 + 4 + 2
    EXPECT_EQ(sparse.Count(), 10u);
    EXPECT_EQ(*sparse.At(3), 0u);
    ASSERT_NE(sparse.Touch(14), nullptr); // still inside the capacity
    EXPECT_EQ(sparse.Capacity(), 15u);
    ASSERT_NE(sparse.Touch(15), nullptr);
    EXPECT_EQ(sparse.Capacity(), 24u);
    EXPECT_EQ(sparse.Touch(0x7FFFFFFE), nullptr); // cannot grow: unchanged
    EXPECT_EQ(sparse.Count(), 16u);
}
