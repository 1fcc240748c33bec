// File streams over a fake device, a host file slot and memory.
#include "tests/support/flash_test_support.h"

#include "host/files/host_file.h"
#include "kernel/scheduler.h"
#include "lib/serialize/byte_buffer_block.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_write.h"

#include <cstring>

namespace flash_stream_test {

using namespace flashtest;

namespace {

// Drives the read and write streams by direct calls, with no tasks, and checks results against the
// fake device's own files. Before each test, the fixture gives the fake three files of known
// length and content, which the server then picks up in CheckDevices. Tests open them by id and
// look them up again by handle, their index in the device's table. The last test needs no device:
// it reads a host file slot and a counted memory block through the same stream type.
class FlashStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        RegisterFakeKind();
        SetSlotSpecOverride("fake");
        FlashServerResetForTests();
        fake = NextFake();
        ASSERT_NE(fake, nullptr);
        // Handles follow the order of adding: 0 has 5000 bytes, 1 exactly one unit, 2 one unit and
        // five bytes. Tests rely on these numbers, so a new file belongs after them.
        fake->AddFile("existing.txt", Pattern(5000, 9));
        fake->AddFile("unit.txt", Pattern(tFakeDevice::kUnit, 1));
        fake->AddFile("unit5.txt", Pattern(tFakeDevice::kUnit + 5, 2));
        FlashServer().CheckDevices();
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests(); // frees the fake device
    }

    u32 IdOf(u16 handle) { return fake->files[handle].id; }

    // Not owned here: valid from SetUp until the server reset in TearDown.
    tFakeDevice* fake = nullptr;
};

// The result is cut to the count Read returns, so a short read fails the comparison by its size
// instead of leaving zeros that look like data.
std::vector<u8> ReadAll(tFileRead& in, i32 n) {
    std::vector<u8> out(size_t(n > 0 ? n : 0));
    i32 got = in.Read(out.data(), n);
    out.resize(size_t(got));
    return out;
}

TEST_F(FlashStreamTest, ReadsWithAndWithoutTheCacheAndPastTheEnd) {
    std::vector<u8> content = Pattern(5000, 9);
    for (bool cache : {false, true}) {
        SCOPED_TRACE(cache ? "cache" : "no cache");
        fake->cached = cache;
        tFileRead in;
        ASSERT_EQ(in.Open(IdOf(0), cache), 1);
        EXPECT_EQ(in.Length(), 5000);
        EXPECT_EQ(ReadAll(in, 5000), content);
        // Reading exactly Length() bytes does not yet count as the end; the stream first hands out
        // zeros beyond it.
        EXPECT_FALSE(in.AtEnd());
        u32 tail = 0xFFFFFFFF;
        in >> tail; // past the end: zero bytes
        EXPECT_EQ(tail, 0u);
        // Bounds the loop, so a stream that never reports its end fails the test instead of
        // hanging it.
        int reads = 0;
        while (!in.AtEnd() && reads++ < 1000) in >> tail;
        EXPECT_TRUE(in.AtEnd());
        // The end may show only from position 5462 on. The first tail read leaves the position at
        // 5004, so that takes at least 115 more reads of four bytes.
        EXPECT_GE(in.Position(), 5000 + 512 - 50);

        // Reaching the end is not final: a seek back inside must deliver file bytes again.
        in.Seek(4321);
        u8 b = 0;
        in >> b;
        EXPECT_EQ(b, content[4321]);
        in.Seek(10);
        std::vector<u8> some = ReadAll(in, 700);
        EXPECT_EQ(some, std::vector<u8>(content.begin() + 10, content.begin() + 710));
        EXPECT_EQ(in.GetDeviceId(), 0);
    }
    tFileRead missing;
    EXPECT_EQ(missing.Open(4242, false), 0);
    EXPECT_EQ(missing.GetDeviceId(), -1);
    EXPECT_TRUE(missing.AtEnd());
}

TEST_F(FlashStreamTest, FailedDeviceReadClosesWithZeros) {
    tFileRead in;
    ASSERT_EQ(in.Open(IdOf(0), false), 1);
    // Set only after Open has succeeded, so that the failure strikes the read.
    fake->failReads = true;
    std::vector<u8> got(8, 0xAA);
    i32 n = in.Read(got.data(), 8);
    EXPECT_EQ(n, 0);
    EXPECT_FALSE(in.IsOpen());
    EXPECT_TRUE(in.AtEnd());
}

TEST_F(FlashStreamTest, AppendStartsAtTheLastPartialUnit) {
    // Here position is where the last unit to be written starts, and buffered is how many bytes of
    // it are already loaded. Handle 2 gives WritePosition 5 and length kUnit + 5; handle 1 ends on
    // a unit boundary and starts with an empty buffer.
    struct tCase {
        u16 handle;
        i32 position;
        i32 buffered;
    };
    for (tCase c : {tCase{1, i32(tFakeDevice::kUnit), 0}, tCase{2, i32(tFakeDevice::kUnit), 5}}) {
        SCOPED_TRACE(c.handle);
        tFileWrite out;
        ASSERT_TRUE(out.OpenForAppend(IdOf(c.handle)));
        EXPECT_EQ(out.WritePosition(), c.buffered);
        EXPECT_EQ(out.Length(), c.position + c.buffered);
        tFileWrite second;
        EXPECT_FALSE(second.OpenForAppend(IdOf(c.handle))) << "already open for write";
        out << u8(0x77);
        EXPECT_EQ(out.Close(), 0);
        EXPECT_EQ(fake->files[c.handle].length, u32(c.position + c.buffered + 1));
        EXPECT_EQ(fake->files[c.handle].bytes.back(), 0x77);
    }
}

TEST_F(FlashStreamTest, CloseWritesWholeAndPartialUnits) {
    // One unit costs two block writes, three bytes more cost a third, and an empty file costs
    // none.
    struct tCase {
        u32 bytes;
        int blockWrites;
    };
    for (tCase c : {tCase{tFakeDevice::kUnit, 2}, tCase{tFakeDevice::kUnit + 3, 3}, tCase{0, 0}}) {
        SCOPED_TRACE(c.bytes);
        fake->writes = 0;
        tFileWrite out;
        ASSERT_EQ(out.Create(0, tString("new.bin"), tCreateAttributes{c.bytes, 4, 0}), 0);
        std::vector<u8> data = Pattern(c.bytes, 3);
        out.Write(data.data(), i32(data.size()));
        u32 id = out.FileId();
        EXPECT_EQ(out.Close(), 0);
        EXPECT_EQ(fake->writes, c.blockWrites);
        i16 slot;
        u16 handle;
        // Starts at 1 so that the 0 expected below can only come from FindFile.
        u8 open = 1;
        ASSERT_TRUE(FlashServer().FindFile(id, &slot, &handle, &open));
        EXPECT_EQ(open, 0);
        EXPECT_EQ(fake->files[handle].length, c.bytes);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), fake->files[handle].bytes.begin()));
        // Clears the entry so that the next case can create new.bin afresh.
        fake->files[handle] = tFakeDevice::tFile{};
    }
}

TEST_F(FlashStreamTest, AFailedUnitKeepsWhatReachedTheDevice) {
    // Units count from zero: 0, 1 and 2 get through and the fourth fails, which leaves a length of
    // three units out of six.
    fake->failAtUnit = 3;
    tFileWrite out;
    ASSERT_EQ(out.Create(0, tString("fail.bin"), tCreateAttributes{}), 0);
    std::vector<u8> data = Pattern(6 * tFakeDevice::kUnit, 5);
    out.Write(data.data(), i32(data.size())); // later bytes are absorbed
    EXPECT_EQ(out.State(), 1);
    EXPECT_EQ(out.Length(), i32(3 * tFakeDevice::kUnit));
    EXPECT_EQ(out.Close(), 1);
    // Entry 3 is the first one free after the three files from SetUp.
    EXPECT_EQ(fake->files[3].length, 3 * tFakeDevice::kUnit);
}

TEST_F(FlashStreamTest, HostAndMemoryStreams) {
    tScratch scratch;
    std::vector<u8> content = Pattern(3000, 6);
    std::string path = scratch.bin + "/host.bin";
    tScratch::Write(path, content);
    i16 slot = HostFileOpen(path.c_str(), 0);
    ASSERT_GE(slot, 0);
    tFileRead host;
    ASSERT_EQ(host.OpenHost(slot), 1);
    EXPECT_EQ(host.Length(), 3000);
    EXPECT_EQ(ReadAll(host, 3000), content);
    host.Seek(2500);
    EXPECT_EQ(ReadAll(host, 10), std::vector<u8>(content.begin() + 2500, content.begin() + 2510));
    host.Close();
    // OpenHost takes over the slot, so closing it a second time has to fail.
    EXPECT_EQ(HostFileClose(slot), -1) << "the stream closed the slot";

    u8* block = lib::NewCountedBlock(64);
    for (int i = 0; i < 64; ++i) block[i] = u8(i);
    tFileRead memory;
    ASSERT_EQ(memory.OpenMemory(block, 64), 1);
    // The stream holds its own reference, so the block stays readable after the test drops its
    // one.
    lib::ReleaseCountedBlock(block);
    u32 first = 0;
    memory >> first;
    // Bytes 00 01 02 03 are read with the lowest first, which gives 0x03020100.
    EXPECT_EQ(first, 0x03020100u);
    memory.Seek(60);
    memory >> first;
    EXPECT_EQ(first, 0x3F3E3D3Cu);
    EXPECT_FALSE(memory.Write());
    // Past the end (read or sought) the stream gives zeros; back inside, the bytes again.
    memory >> first;
    EXPECT_EQ(first, 0u);
    memory.Seek(4);
    memory >> first;
    EXPECT_EQ(first, 0x07060504u);
    memory.Seek(64);
    memory.Seek(8);
    memory >> first;
    EXPECT_EQ(first, 0x0B0A0908u);
    // A position before the start must do no lasting harm either.
    memory.Seek(-4);
    memory.Seek(0);
    memory >> first;
    EXPECT_EQ(first, 0x03020100u);
}

} // namespace

} // namespace flash_stream_test
