// Open files: write, read, seek, truncate, commit, handles and failures.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

namespace fat_file_test {

using namespace fattest;

namespace {

// Cluster chain of a path, walked straight through the FAT.
std::vector<u32> ChainOf(const char* path) {
    FatWalk w;
    std::vector<u32> chain;
    if (!FatWalkPath(path, false, &w)) return chain;
    FatVolume* v = FatVolumeOf(0);
    for (u32 c = FatEntryCluster(v, w.entry.raw); c && chain.size() < 100000; c = FatNextCluster(v, c))
        chain.push_back(c);
    return chain;
}

u32 EntrySize(const char* path) {
    FatWalk w;
    return FatWalkPath(path, false, &w) ? GetU32(w.entry.raw + 28) : 0xFFFFFFFF;
}

class FatFileTest : public ::testing::Test {
protected:
    FatFileTest() : card(65536) {}
    FormattedCard card; // FAT16, 4 KiB clusters
};

TEST_F(FatFileTest, OneByteAllocatesOneClusterAndWaitsForCommit) {
    i16 h = FatOpen("A:\\ONE.BIN", kFatOpenWrite);
    ASSERT_GE(h, 0);
    u8 b = 0x42;
    ASSERT_EQ(FatWrite(h, &b, 1), 1);
    EXPECT_EQ(EntrySize("A:\\ONE.BIN"), 0u); // the entry is written by commit only
    FatStatus st;
    ASSERT_EQ(FatFileStatus(h, &st), 0);
    EXPECT_EQ(st.size, 1u);
    EXPECT_EQ(st.blocks, 1u);
    EXPECT_EQ(st.mode, 0x0080u | 0x0100u | 0x8000u);
    ASSERT_TRUE(FatCommitFile(h));
    EXPECT_EQ(EntrySize("A:\\ONE.BIN"), 1u);
    EXPECT_EQ(ChainOf("A:\\ONE.BIN").size(), 1u);
    EXPECT_EQ(FatClose(h), 0);
    EXPECT_GT(card.device.flushes, 0);
}

TEST_F(FatFileTest, WritesOfEverySizeReadBack) {
    const u32 bpc = FatGetBytesPerCluster(0);
    struct { u32 size; u32 chunk; } cases[] = {
        {0, 1},          {1, 1},         {511, 511},       {512, 512},      {513, 100},
        {bpc - 1, 7},    {bpc, bpc},     {bpc + 1, 333},   {3 * bpc, 4096}, {100000, 65536},
        {1 << 20, 1000}, {1 << 20, 1 << 20},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "/" << c.chunk);
        std::vector<u8> data = Pattern(c.size, c.size + c.chunk);
        ASSERT_TRUE(PutFile("A:\\DATA.BIN", data, c.chunk));
        std::vector<u8> back;
        ASSERT_TRUE(GetFile("A:\\DATA.BIN", &back));
        EXPECT_TRUE(back == data);
        EXPECT_EQ(ChainOf("A:\\DATA.BIN").size(), (c.size + bpc - 1) / bpc);
    }
}

TEST_F(FatFileTest, ClusterBoundaryWriteLinksTheNextCluster) {
    const u32 bpc = FatGetBytesPerCluster(0);
    ASSERT_TRUE(PutFile("A:\\FILLER", Pattern(bpc, 9))); // something to sit between
    i16 h = FatOpen("A:\\B.BIN", kFatOpenWrite);
    std::vector<u8> a = Pattern(bpc, 1);
    ASSERT_EQ(FatWrite(h, a.data(), bpc), i32(bpc));
    ASSERT_EQ(ChainOf("A:\\B.BIN").size(), 0u); // entry not committed yet
    ASSERT_TRUE(FatCommitFile(h));
    EXPECT_EQ(ChainOf("A:\\B.BIN").size(), 1u);
    ASSERT_TRUE(PutFile("A:\\FILLER2", Pattern(10, 9)));
    ASSERT_EQ(FatWrite(h, a.data(), 10), 10);
    FatClose(h);
    EXPECT_EQ(ChainOf("A:\\B.BIN").size(), 2u);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\B.BIN", &back));
    EXPECT_EQ(back.size(), bpc + 10);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 10, back.begin() + bpc));
}

TEST_F(FatFileTest, MidSectorWriteSpanningThreeSectors) {
    ASSERT_TRUE(PutFile("A:\\M.BIN", Pattern(4096, 2)));
    i16 h = FatOpen("A:\\M.BIN", kFatOpenReadWrite);
    u16 failed;
    ASSERT_EQ(FatSeek(h, 300, 0, &failed), 300);
    std::vector<u8> patch = Pattern(212 + 512 + 100, 7);
    i64 writesBefore = card.device.writes;
    i64 readsBefore = card.device.reads;
    ASSERT_EQ(FatWrite(h, patch.data(), u32(patch.size())), i32(patch.size()));
    EXPECT_EQ(card.device.writes - writesBefore, 3); // head, one whole sector, tail
    EXPECT_LE(card.device.reads - readsBefore, 2);   // only the partial sectors are read
    FatClose(h);
    std::vector<u8> back, want = Pattern(4096, 2);
    std::copy(patch.begin(), patch.end(), want.begin() + 300);
    ASSERT_TRUE(GetFile("A:\\M.BIN", &back));
    EXPECT_TRUE(back == want);
}

TEST_F(FatFileTest, SeekTable) {
    ASSERT_TRUE(PutFile("A:\\S.BIN", Pattern(100, 5)));
    i16 h = FatOpen("A:\\S.BIN", kFatOpenRead);
    struct { i64 offset; u32 whence; i64 result; } cases[] = {
        {10, 2, 100}, {-10, 2, 90}, {5, 1, 95}, {0, 0, 0},   {1000, 0, 100},
        {-1, 0, -1},  {50, 0, 50},  {-60, 1, -1}, {0, 3, -1}, {0, 1, 50},
    };
    for (auto& c : cases) {
        u16 failed = 0;
        EXPECT_EQ(FatSeek(h, c.offset, c.whence, &failed), c.result) << c.offset << "/" << c.whence;
        EXPECT_EQ(failed, c.result < 0 ? 1 : 0);
        if (c.result < 0) {
            EXPECT_EQ(FatGetLastError(), kFatErrBadSeek);
        }
    }
    u8 b;
    FatSeek(h, 99, 0, nullptr);
    EXPECT_EQ(FatRead(h, &b, 1), 1);
    EXPECT_EQ(b, Pattern(100, 5)[99]);
    EXPECT_EQ(FatRead(h, &b, 1), 0);
    FatClose(h);
}

TEST_F(FatFileTest, TruncateTable) {
    const u32 bpc = FatGetBytesPerCluster(0);
    struct { u32 size; u32 length; bool ok; u16 error; size_t clusters; } cases[] = {
        {3 * bpc, 3 * bpc, false, kFatErrBadSeek, 3},
        {3 * bpc, 4 * bpc, false, kFatErrBadSeek, 3},
        {3 * bpc, 2 * bpc, true, 0, 2},
        {3 * bpc, 2 * bpc + 1, true, 0, 3},
        {3 * bpc, 1, true, 0, 1},
        {3 * bpc, 0, true, 0, 0},
        {100, 0, true, 0, 0},
    };
    u64 free0 = FatGetFreeBytes(0);
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << "->" << c.length);
        std::vector<u8> data = Pattern(c.size, 11);
        ASSERT_TRUE(PutFile("A:\\T.BIN", data));
        i16 h = FatOpen("A:\\T.BIN", kFatOpenReadWrite);
        ASSERT_GE(h, 0);
        EXPECT_EQ(FatTruncate(h, c.length), c.ok);
        if (!c.ok) {
            EXPECT_EQ(FatGetLastError(), c.error);
        }
        FatClose(h);
        EXPECT_EQ(ChainOf("A:\\T.BIN").size(), c.clusters);
        std::vector<u8> back;
        ASSERT_TRUE(GetFile("A:\\T.BIN", &back));
        data.resize(c.ok ? c.length : c.size);
        EXPECT_TRUE(back == data);
        if (c.ok && c.length == 0) {
            FatWalk w;
            ASSERT_TRUE(FatWalkPath("A:\\T.BIN", false, &w));
            EXPECT_EQ(FatEntryCluster(FatVolumeOf(0), w.entry.raw), 0u);
        }
        ASSERT_TRUE(FatDelete("A:\\T.BIN"));
        EXPECT_EQ(FatGetFreeBytes(0), free0);
    }
}

TEST_F(FatFileTest, SharedEntriesAndHandleLimits) {
    ASSERT_TRUE(PutFile("A:\\SH.BIN", Pattern(10000, 1)));
    i16 a = FatOpen("A:\\SH.BIN", kFatOpenReadWrite);
    i16 b = FatOpen("A:\\SH.BIN", kFatOpenRead);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    EXPECT_FALSE(FatTruncate(a, 10));
    EXPECT_EQ(FatGetLastError(), kFatErrShared);
    EXPECT_EQ(FatOpen("A:\\SH.BIN", kFatOpenWrite), -1); // would cut an open file
    // Both handles see one entry: a write through one grows the size seen by the other.
    u16 failed;
    FatSeek(a, 0, 2, &failed);
    ASSERT_EQ(FatWrite(a, "xyz", 3), 3);
    FatStatus st;
    FatFileStatus(b, &st);
    EXPECT_EQ(st.size, 10003u);
    EXPECT_EQ(FatWrite(b, "x", 1), -1); // read-only handle
    EXPECT_EQ(FatGetLastError(), kFatErrBadHandle);
    FatClose(b);
    FatClose(a);
    for (i16 bad : {i16(-1), i16(20), i16(5)}) {
        EXPECT_EQ(FatWrite(bad, "x", 1), -1);
        EXPECT_EQ(FatGetLastError(), kFatErrBadHandle);
        EXPECT_FALSE(FatCommitFile(bad));
        FatStatus s;
        EXPECT_EQ(FatFileStatus(bad, &s), -1);
        EXPECT_EQ(FatClose(bad), -1);
    }
    std::vector<i16> handles;
    for (int i = 0; i < kFatMaxOpenFiles; ++i) {
        char n[20];
        std::snprintf(n, sizeof n, "A:\\H%d", i);
        handles.push_back(FatOpen(n, kFatOpenWrite));
        ASSERT_GE(handles.back(), 0);
    }
    EXPECT_EQ(FatOpen("A:\\ONEMORE", kFatOpenWrite), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrTooManyFiles);
    EXPECT_EQ(EntrySize("A:\\ONEMORE"), 0xFFFFFFFFu); // nothing was created
    for (i16 h : handles) FatClose(h);
}

TEST_F(FatFileTest, OpenModes) {
    EXPECT_EQ(FatOpen("A:\\MISSING", kFatOpenRead), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrNotFound);
    EXPECT_EQ(FatOpen("A:\\MISSING", kFatOpenReadWrite), -1);
    i16 h = FatOpen("A:\\MISSING", kFatOpenReadWrite | kFatOpenCreate);
    ASSERT_GE(h, 0);
    FatClose(h);
    ASSERT_TRUE(PutFile("A:\\KEEP", Pattern(50, 1)));
    h = FatOpen("A:\\KEEP", kFatOpenReadWrite | kFatOpenCreate);
    FatStatus st;
    FatFileStatus(h, &st);
    EXPECT_EQ(st.size, 50u); // an existing file is kept
    FatClose(h);
    h = FatOpen("A:\\KEEP", kFatOpenWrite);
    FatFileStatus(h, &st);
    EXPECT_EQ(st.size, 0u); // write mode truncates
    FatClose(h);
    EXPECT_EQ(ChainOf("A:\\KEEP").size(), 0u);
    ASSERT_TRUE(FatMakeDirectory("A:\\DIR"));
    EXPECT_EQ(FatOpen("A:\\DIR", kFatOpenRead), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
}

TEST_F(FatFileTest, FullCardFailsTheWriteAndGivesTheClustersBack) {
    u64 free0 = FatGetFreeBytes(0);
    ASSERT_TRUE(PutFile("A:\\SMALL", Pattern(1000, 1)));
    i16 h = FatOpen("A:\\SMALL", kFatOpenReadWrite);
    u16 failed;
    FatSeek(h, 0, 2, &failed);
    std::vector<u8> huge(size_t(free0) + 4096, 0x77);
    EXPECT_EQ(FatWrite(h, huge.data(), u32(huge.size())), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    EXPECT_EQ(FatTell(h), 1000);
    FatClose(h);
    EXPECT_EQ(ChainOf("A:\\SMALL").size(), 1u);
    EXPECT_EQ(FatGetFreeBytes(0), free0 - FatGetBytesPerCluster(0));
    // Filling to the last cluster works; then a new file gets no space.
    ASSERT_TRUE(PutFile("A:\\FILL", std::vector<u8>(size_t(free0) - FatGetBytesPerCluster(0), 1), 1 << 20));
    EXPECT_EQ(FatGetFreeBytes(0), 0u);
    EXPECT_FALSE(PutFile("A:\\MORE", Pattern(1, 1)));
    ASSERT_TRUE(FatDelete("A:\\FILL"));
    EXPECT_TRUE(PutFile("A:\\MORE", Pattern(1, 1)));
}

TEST_F(FatFileTest, DeviceFaultsDuringWrites) {
    ASSERT_TRUE(PutFile("A:\\BASE", Pattern(3000, 1)));
    struct { const char* what; int after; } cases[] = {{"first write", 0}, {"second", 1}, {"third", 2}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        i16 h = FatOpen("A:\\BASE", kFatOpenReadWrite);
        ASSERT_GE(h, 0);
        u16 failed;
        FatSeek(h, 0, 2, &failed);
        card.device.failAfterWrites = card.device.writes + c.after;
        std::vector<u8> more = Pattern(20000, 2);
        EXPECT_EQ(FatWrite(h, more.data(), u32(more.size())), -1);
        EXPECT_EQ(FatTell(h), 3000);
        FatClose(h);
        card.device.failAfterWrites = -1;
        card.device.ClearErrorLatch();
        FatUnmountDrive(0);
        ASSERT_TRUE(FatMountDrive(0));
        EXPECT_EQ(EntrySize("A:\\BASE"), 3000u);
    }
}

TEST_F(FatFileTest, ReserveContiguous) {
    i16 h = FatOpen("A:\\RES", kFatOpenWrite);
    ASSERT_GE(h, 0);
    EXPECT_EQ(FatReserveContiguous(h, 4, 100), 4u);
    FatClose(h);
    std::vector<u32> chain = ChainOf("A:\\RES");
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[3], chain[0] + 3);
    EXPECT_EQ(EntrySize("A:\\RES"), 4 * FatGetBytesPerCluster(0));
    h = FatOpen("A:\\RES", kFatOpenReadWrite);
    u32 longest = FatReserveContiguous(h, 100000, 2);
    EXPECT_GT(longest, 0u);
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    FatClose(h);
    EXPECT_EQ(ChainOf("A:\\RES").size(), 4u);
}

TEST_F(FatFileTest, DetachCommitsOpenFiles) {
    i16 h = FatOpen("A:\\OPEN.BIN", kFatOpenWrite);
    ASSERT_EQ(FatWrite(h, Pattern(7000, 3).data(), 7000), 7000);
    FatDetachDrive(0);
    EXPECT_EQ(FatOpenFileCount(), 0);
    ASSERT_TRUE(FatMountDrive(0));
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\OPEN.BIN", &back));
    EXPECT_TRUE(back == Pattern(7000, 3));
    // A forced unmount (card pulled) drops what was not committed.
    h = FatOpen("A:\\GONE.BIN", kFatOpenWrite);
    ASSERT_EQ(FatWrite(h, Pattern(100, 3).data(), 100), 100);
    FatUnmountDrive(0);
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_EQ(EntrySize("A:\\GONE.BIN"), 0u);
}

// --- A volume of 512-byte clusters, where a chain walk costs the most ---

class FatSmallClusterTest : public ::testing::Test {
protected:
    FatSmallClusterTest()
        : device(kFatDeviceTypeMmc, BuildVolume({8192, 1, 1, 2, 512, 32, false})) { // FAT16, 4 MiB
        mounted = Attach(&device);
    }
    tFatTestDevice device;
    DetachOnExit detach;
    bool mounted = false;
};

// Writing a block, then stepping back to write the next one a cluster further on (as a
// device writing whole blocks one cluster apart did) never walks the chain from its first
// cluster: the handle keeps its place and the stretch of consecutive clusters before it.
TEST_F(FatSmallClusterTest, SteppingBackWhileWritingDoesNotWalkTheChain) {
    ASSERT_TRUE(mounted);
    constexpr u32 kClusters = 2048, kBlock = 8192;
    const std::vector<u8> data = Pattern((kClusters - 1) * 512 + kBlock, 21);
    i16 h = FatOpen("A:\\STEP.BIN", kFatOpenWrite);
    ASSERT_GE(h, 0);
    const i64 readsBefore = device.reads;
    for (u32 k = 0; k < kClusters; ++k) {
        ASSERT_EQ(FatSeek(h, i64(k) * 512, 0, nullptr), i64(k) * 512);
        ASSERT_EQ(FatWrite(h, data.data() + k * 512, kBlock), i32(kBlock)) << k;
    }
    // The chain's 2048 entries span 8 FAT sectors. A walk from the first cluster per block
    // reads about 9,000 sectors; keeping the place costs a few reads where a block
    // straddles two FAT sectors, under one read per 4 clusters.
    EXPECT_LT(device.reads - readsBefore, i64(kClusters / 4));
    ASSERT_EQ(FatClose(h), 0);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\STEP.BIN", &back));
    EXPECT_TRUE(back == data);
}

// Seeks both ways across cluster boundaries, reads, writes after seeks, truncation and
// appends on a file whose clusters alternate with another file's, against a model.
TEST_F(FatSmallClusterTest, RandomSeeksWritesAndCutsMatchAModel) {
    ASSERT_TRUE(mounted);
    i16 h = FatOpen("A:\\MODEL.BIN", kFatOpenReadWrite | kFatOpenCreate);
    i16 other = FatOpen("A:\\OTHER.BIN", kFatOpenWrite);
    ASSERT_GE(h, 0);
    ASSERT_GE(other, 0);
    std::vector<u8> model;
    u32 pos = 0;
    u32 x = 77;
    auto next = [&](u32 n) { return ((x = x * 1103515245u + 12345u) >> 8) % n; };
    const std::vector<u8> bytes = Pattern(4096, 22);
    for (int step = 0; step < 3000; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " pos " << pos << " size " << model.size());
        u32 op = next(100);
        if (op < 35) {
            // Seek: to a cluster boundary or near one, either way, from any base.
            u32 whence = next(3);
            i64 base = whence == 0 ? 0 : whence == 1 ? pos : i64(model.size());
            i64 target = i64(next(u32(model.size()) + 1));
            if (next(2)) target = target / 512 * 512 + i64(next(3)) - 1;
            if (target < 0) target = 0;
            i64 want = target > i64(model.size()) ? i64(model.size()) : target;
            ASSERT_EQ(FatSeek(h, target - base, whence, nullptr), want);
            pos = u32(want);
        } else if (op < 60) {
            u32 n = 1 + next(1500);
            std::vector<u8> got(n);
            u32 expect = pos < model.size() ? std::min<u32>(n, u32(model.size()) - pos) : 0;
            ASSERT_EQ(FatRead(h, got.data(), n), i32(expect));
            ASSERT_TRUE(std::equal(got.begin(), got.begin() + expect, model.begin() + pos));
            pos += expect;
        } else if (op < 92) {
            u32 n = 1 + next(3000);
            u32 from = next(u32(bytes.size()) - n);
            ASSERT_EQ(FatWrite(h, bytes.data() + from, n), i32(n));
            if (pos + n > model.size()) model.resize(pos + n);
            std::copy(bytes.begin() + from, bytes.begin() + from + n, model.begin() + pos);
            pos += n;
            // The other file takes the next clusters, so this file's chain is broken up.
            ASSERT_EQ(FatWrite(other, bytes.data(), 512), 512);
        } else if (op < 96 && !model.empty()) {
            u32 length = next(u32(model.size()));
            ASSERT_TRUE(FatTruncate(h, length));
            model.resize(length);
            pos = length;
        } else {
            ASSERT_TRUE(FatCommitFile(h));
        }
        ASSERT_EQ(FatTell(h), i64(pos));
    }
    ASSERT_EQ(FatClose(h), 0);
    ASSERT_EQ(FatClose(other), 0);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\MODEL.BIN", &back));
    EXPECT_TRUE(back == model);
    EXPECT_EQ(ChainOf("A:\\MODEL.BIN").size(), (model.size() + 511) / 512);
}

// Filling a volume whose free clusters lie in holes below a file's end, one cluster a write,
// never searches the FAT from its start for each new cluster: the search goes on from the
// file's last cluster and the next-free place.
TEST_F(FatSmallClusterTest, FillingHolesClusterByClusterKeepsTheFreeSearchShort) {
    ASSERT_TRUE(mounted);
    const std::vector<u8> cluster = Pattern(512, 23);
    // Two files take turns, one cluster each, over the lower half; then one goes.
    i16 a = FatOpen("A:\\A.BIN", kFatOpenWrite), b = FatOpen("A:\\B.BIN", kFatOpenWrite);
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(FatWrite(a, cluster.data(), 512), 512);
        ASSERT_EQ(FatWrite(b, cluster.data(), 512), 512);
    }
    ASSERT_EQ(FatClose(a), 0);
    ASSERT_EQ(FatClose(b), 0);
    ASSERT_TRUE(FatDelete("A:\\B.BIN"));
    const u32 freeClusters = u32(FatGetFreeBytes(0) / 512);
    i16 c = FatOpen("A:\\C.BIN", kFatOpenWrite);
    const i64 readsBefore = device.reads;
    for (u32 i = 0; i < freeClusters; ++i) ASSERT_EQ(FatWrite(c, cluster.data(), 512), 512) << i;
    EXPECT_EQ(FatWrite(c, cluster.data(), 512), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    // 8,000 clusters: 32 FAT sectors, read a few times each, not once per cluster.
    EXPECT_LT(device.reads - readsBefore, 300) << freeClusters;
    ASSERT_EQ(FatClose(c), 0);
    EXPECT_EQ(ChainOf("A:\\C.BIN").size(), freeClusters);
    EXPECT_EQ(FatGetFreeBytes(0), 0u);
}

} // namespace

} // namespace fat_file_test
