// The chart-library adapter: seek, tell and read over a file stream, and its mutex.
#include "lib/serialize/byte_buffer_block.h"
#include "storage/chartlib/nav_file.h"
#include "storage/chartlib/nav_mutex.h"
#include "storage/storage_globals.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

namespace {

// Checks the chart-library adapter through its public calls. The fixture opens a NavFile over a
// 3000-byte memory block in which byte i holds i modulo 256, so data read back can be checked from
// its offset alone. The fixture tests seek, tell and read on that stream, while the plain tests
// take a NavFile with nothing open and a NavMutex on one thread.
class ChartLibFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        u8* block = lib::NewCountedBlock(kLength);
        for (int i = 0; i < kLength; ++i) block[i] = u8(i);
        ASSERT_NE(file_.GetImpl(), nullptr);
        ASSERT_EQ(file_.GetImpl()->stream.OpenMemory(block, kLength), 1);
        // Drops the fixture's own reference, so the later reads rely on the stream keeping the
        // block alive.
        lib::ReleaseCountedBlock(block);
    }
    static constexpr int kLength = 3000;
    ChartLib::NavFile file_;
};

TEST_F(ChartLibFileTest, SeekHonoursWhenceAndRefusesBadTargets) {
    // Order matters: each step starts where the last one left the position. From 150, -20 with
    // whence 1 gives 130; -3001 with whence 2 would land at -1, so it is refused and the position
    // stays at 3000. Going past the end, to 4000, is allowed.
    struct {
        long offset;
        int whence;
        int result;
        long tell;
    } steps[] = {
        {100, 0, 0, 100},  {50, 1, 0, 150},   {-20, 1, 0, 130},  {-10, 2, 0, 2990}, {0, 2, 0, 3000},
        {-3001, 2, -1, 3000}, {-1, 0, -1, 3000}, {5, 3, -1, 3000}, {0, -1, -1, 3000}, {4000, 0, 0, 4000},
        {0, 0, 0, 0},
        // Offsets far outside any file are refused, whatever they are added to.
        {100, 0, 0, 100}, {LONG_MAX, 1, -1, 100}, {LONG_MAX, 2, -1, 100}, {LONG_MIN, 1, -1, 100},
        {LONG_MIN, 0, -1, 100}, {0x80000000L, 0, -1, 100},
    };
    for (auto& s : steps) {
        EXPECT_EQ(file_.Seek(s.offset, s.whence), s.result) << s.offset << "," << s.whence;
        EXPECT_EQ(file_.Tell(), s.tell) << s.offset << "," << s.whence;
    }
}

TEST_F(ChartLibFileTest, ReadReturnsTheBytesActuallyRead) {
    struct {
        long seek;
        long count;
        long got;
    } reads[] = {{0, 10, 10}, {2990, 100, 10}, {3000, 5, 0}, {1024, 2000, 1976}, {500, 0, 0}, {4000, 5, 0}};
    for (auto& r : reads) {
        // The spare 0xEE byte shows that nothing is written beyond the count returned, even when
        // that is 0.
        std::vector<u8> buffer(size_t(r.count) + 1, 0xEE);
        ASSERT_EQ(file_.Seek(r.seek, 0), 0);
        EXPECT_EQ(file_.Read(buffer.data(), r.count), r.got) << r.seek;
        for (long i = 0; i < r.got; ++i) ASSERT_EQ(buffer[size_t(i)], u8(r.seek + i)) << r.seek << "+" << i;
        EXPECT_EQ(buffer[size_t(r.got)], 0xEE);
        if (r.seek <= kLength) {
            EXPECT_EQ(file_.Tell(), r.seek + r.got);
        }
    }
}

TEST(ChartLibFile, ClosedFileOpenByNameWriteAndRemove) {
    BuildFlashServer(); // files are found through it
    ChartLib::NavFile f;
    char buffer[4];
    EXPECT_FALSE(f.IsOpen());
    // With nothing open, a valid whence gives 1, but a bad one still gives -1.
    EXPECT_EQ(f.Seek(0, 0), 1);
    EXPECT_EQ(f.Seek(0, 7), -1);
    EXPECT_EQ(f.Read(buffer, 4), 0);
    for (int mode : {1, 2, 4, 8, 3, 0}) EXPECT_FALSE(f.Open("A:\\chart.nv2", mode));
    EXPECT_EQ(f.GetName(), "");
    EXPECT_EQ(f.Write("abc", 3), 0);
    EXPECT_FALSE(f.Remove());
    EXPECT_FALSE(ChartLib::NavFile::CanRemove());
    EXPECT_FALSE(f.OpenById(12345)); // no such file in the Flash table
}

TEST(ChartLibMutex, LocksReentrantlyForItsOwner) {
    ChartLib::NavMutex m;
    ASSERT_NE(m.GetImpl(), nullptr);
    m.Lock();
    // A successful TryLock by the owner adds a level, hence the two unlocks.
    EXPECT_TRUE(m.TryLock());
    m.Unlock();
    m.Unlock();
    EXPECT_TRUE(m.TryLock());
    m.Unlock();
}

} // namespace
