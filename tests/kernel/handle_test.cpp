/*
 * Checks that counted handles call an object's Destroy once, when its last counted use goes, and
 * delete it only with the last reference. Probe objects bump one counter in Destroy and another in
 * the destructor, so the tests can tell the two events apart. The fixture compares heap usage
 * before and after each test body, so every handle or array a body makes has to be gone when it
 * returns. The last test writes records of u16 values to a byte stream and reads them back.
 */
#include "kernel/handle.h"
#include "kernel/array.h"
#include "kernel/heap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The counters live outside the probe because they are read after its destructor has run.
struct tProbe : tResourceObject {
    explicit tProbe(int* destroys, int* deletes) : destroys(destroys), deletes(deletes) {}
    ~tProbe() override { ++*deletes; }
    void Destroy() override { ++*destroys; }
    int* destroys;
    int* deletes;
};

class HandleTest : public ::testing::Test {
protected:
    void SetUp() override { heapStart_ = HeapBytesInUse(); }
    void TearDown() override { EXPECT_EQ(HeapBytesInUse(), heapStart_); }
    tProbe* NewProbe() { return new tProbe(&destroys_, &deletes_); }
    u32 heapStart_ = 0;
    int destroys_ = 0, deletes_ = 0;
};

TEST_F(HandleTest, DestroyRunsOnceWhenTheLastCopyGoes) {
    {
        tHandle a;
        ASSERT_EQ(tResourceHandle::Attach(NewProbe(), a), 0);
        {
            tHandle b(a);
            EXPECT_EQ(a.Uses(), 2);
            EXPECT_TRUE(a == b);
        }
        EXPECT_EQ(destroys_, 0); // the first release does not destroy
        EXPECT_EQ(a.Uses(), 1);
    }
    EXPECT_EQ(destroys_, 1);
    EXPECT_EQ(deletes_, 1); // and with the last reference the memory went
}

TEST_F(HandleTest, AssignToACopyOfItselfChangesNothing) {
    tHandle a;
    tResourceHandle::Attach(NewProbe(), a);
    tHandle b(a);
    b = a;
    a.Assign(a);
    // A use taken without dropping the old one would leave 3 here, and the reverse would leave 1.
    EXPECT_EQ(a.Uses(), 2);
    EXPECT_EQ(destroys_, 0);
}

TEST_F(HandleTest, AssignOverTheLastUserDestroysTheOldObject) {
    int otherDestroys = 0, otherDeletes = 0;
    tHandle a, b;
    tResourceHandle::Attach(NewProbe(), a);
    tResourceHandle::Attach(new tProbe(&otherDestroys, &otherDeletes), b);
    // The first probe's uses fall from 1 to 0, the other's rise from 1 to 2.
    a = b;
    EXPECT_EQ(destroys_, 1);
    EXPECT_EQ(deletes_, 1);
    EXPECT_EQ(otherDestroys, 0);
    EXPECT_EQ(b.Uses(), 2); // sharing B's count, one higher
    EXPECT_TRUE(a == b);
    // Released by hand, since the counter must be read before the scope ends.
    a.Release();
    b.Release();
    EXPECT_EQ(otherDestroys, 1);
}

TEST_F(HandleTest, DestroyRunsWhileOtherReferencesKeepTheMemory) {
    tProbe* probe = NewProbe();
    tHandle keeper; // a plain object reference, no use
    tHandle user;
    tResourceHandle::Attach(probe, user);
    // This adds a reference but no use, so the memory outlives Destroy until keeper lets go.
    tResourceHandle::Assign(keeper, user);
    EXPECT_EQ(keeper.Uses(), 0);
    user.Release();
    EXPECT_EQ(destroys_, 1);
    EXPECT_EQ(deletes_, 0);
    keeper.Release();
    EXPECT_EQ(deletes_, 1);
    EXPECT_EQ(destroys_, 1);
}

TEST_F(HandleTest, EmptyHandles) {
    tHandle a, b;
    EXPECT_FALSE(a == b); // no object: never equal
    EXPECT_TRUE(a != b);
    ASSERT_TRUE(a.Make());
    EXPECT_EQ(a.Uses(), 1);
    tHandle c(a);
    EXPECT_EQ(a.Uses(), 2);
}

TEST_F(HandleTest, CountedArrayOfHandlesReleasesElementByElement) {
    {
        tArray<tHandle> handles;
        ASSERT_TRUE(handles.Allocate(3));
        EXPECT_EQ(handles.At(1)->Uses(), 0); // built empty
        // Slots 0 and 2 share one probe and slot 1 stays empty, so freeing the array takes the
        // uses 2, 1, 0 and destroys once.
        tResourceHandle::Attach(NewProbe(), *handles.At(0));
        *handles.At(2) = *handles.At(0);
        EXPECT_EQ(handles.At(0)->Uses(), 2);
    }
    EXPECT_EQ(destroys_, 1);
    EXPECT_EQ(deletes_, 1);
}

// A byte stream with the typed operators the handle list uses.
struct tByteStream {
    std::vector<u8> bytes;
    size_t pos = 0;
    tByteStream& operator<<(u16 v) {
        bytes.push_back(u8(v));
        bytes.push_back(u8(v >> 8));
        return *this;
    }
    tByteStream& operator<<(i16 v) { return *this << u16(v); }
    tByteStream& operator>>(u16& v) {
        // Low byte first, as written. Past the end the value is 0, but pos still advances.
        v = pos + 1 < bytes.size() ? u16(bytes[pos] | bytes[pos + 1] << 8) : 0;
        pos += 2;
        return *this;
    }
    tByteStream& operator>>(i16& v) {
        u16 u;
        *this >> u;
        v = i16(u);
        return *this;
    }
};

TEST_F(HandleTest, HandleListStreamsBothWays) {
    tByteStream s;
    {
        tHandleListRecord empty;
        empty.first = 0x1234;
        empty.second = 0xBEEF;
        WriteHandleList(s, empty);
        EXPECT_EQ(s.bytes.size(), 6u);
        // The zero count sits between first and second, with no values after it.
        EXPECT_EQ(s.bytes, (std::vector<u8>{0x34, 0x12, 0, 0, 0xEF, 0xBE}));

        tHandleListRecord three;
        three.count = 3;
        ASSERT_TRUE(three.values.Allocate(3));
        for (u16 i = 0; i < 3; ++i) *three.values.At(i) = u16(100 + i);
        WriteHandleList(s, three);
    }
    tHandleListRecord back;
    ASSERT_TRUE(back.values.Allocate(2)); // released by the empty record
    ReadHandleList(s, back);
    EXPECT_EQ(back.first, 0x1234);
    EXPECT_EQ(back.second, 0xBEEF);
    EXPECT_TRUE(back.values.IsNull());
    // Reading continues at byte 6, where the record with three values starts.
    ReadHandleList(s, back);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(*back.values.At(2), 102);
}

} // namespace
