// Two writers, a reader and the one-second ping on one device at once: every byte
// written arrives, every read sees the file as it is, and no heap block is left over.
#include "tests/support/flash_test_support.h"

#include "kernel/event_flags.h"
#include "kernel/heap.h"
#include "tests/support/kernel_fixture.h"
#include "kernel/virtual_clock.h"
#include "storage/flash/file_read.h"
#include "storage/flash/flash_cache.h"
#include "storage/flash/interface_flash.h"

namespace flash_stress_test {

using namespace flashtest;

namespace {

// Runs the flash task and its programmer task under the test kernel, with two writers and a reader
// as their clients. A controller task measures the heap, releases the clients and waits until each
// has set its bit in the event flags. Meanwhile the test body advances virtual time until the
// controller reports the end. The checks come last, when all is idle, and compare the device's own
// files with the patterns the writers sent.
constexpr int kChunks = 40;
constexpr u32 kChunkBytes = 700;

class FlashStress : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        InstallComponentRegistry();
        ComponentServer().ResetForTests();
        RegisterFakeKind();
        SetSlotSpecOverride("fake");
        FlashServerResetForTests();
        fake = NextFake();
        ASSERT_NE(fake, nullptr);
        fake->cached = true;
        fake->AddFile("chart.txt", Pattern(20000, 11));
    }
    void TearDown() override {
        // The kernel goes down first, while the device its tasks work on still exists.
        KernelFixture::TearDown();
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests(); // frees the fake device
    }
    tFakeDevice* fake = nullptr;
};

TEST_F(FlashStress, WritersReaderAndPing) {
    // The mask joins the bits of the three clients: 1 and 2 for the writers, 4 for the reader.
    tEventFlags finished(0x7);
    std::atomic<bool> allDone{false};
    std::atomic<int> badReads{0};
    u32 ids[2] = {0xFFFFFFFF, 0xFFFFFFFF};
    // These start values, like the 99s below, would fail the checks, so a result that was never
    // stored cannot pass.
    i32 closes[2] = {-1, -1};
    u32 heapBefore = 0, heapAfter = 0;
    u16 openWriters = 99, waiting = 99, queued = 99;

    auto writer = [&](int n) {
        tPackageFlash flash;
        char name[16];
        std::snprintf(name, sizeof name, "w%i.bin", n);
        i32 result = flash.OpenFileForWrite(0, 0, tString(name), 0, 4, 0, &ids[n]);
        if (result == 0) {
            for (int c = 0; c < kChunks; ++c) {
                // Seeds run from 0 to 39 for writer 0 and from 100 to 139 for writer 1, so no two
                // chunks share a seed and a swapped or misplaced one can be told apart.
                std::vector<u8> chunk = Pattern(kChunkBytes, u8(n * 100 + c));
                flash.WriteFileData(ids[n], chunk.data(), kChunkBytes);
            }
            closes[n] = flash.CloseFile(ids[n]);
        }
        // Set even when the open failed; otherwise the controller would wait forever.
        finished.Set(1u << n);
    };
    auto reader = [&] {
        std::vector<u8> content = Pattern(20000, 11);
        tInterfaceFlash flash;
        tFlashFileInfo info;
        flash.GetFileInfo(0, info);
        for (int pass = 0; pass < 20; ++pass) {
            tFileRead in;
            if (in.Open(info.fileId, true) != 1) {
                // Counted rather than asserted: a fatal assertion would return from the lambda
                // before its bit is set.
                ++badReads;
                continue;
            }
            std::vector<u8> got(20000);
            if (in.Read(got.data(), 20000) != 20000 || got != content) ++badReads;
        }
        finished.Set(4);
    };

    tTask* flashTask = Spawn(145, "Flash", [] { FlashTaskEntry(); });
    tTask* worker = Spawn(90, "FlashProgrammer", [] { FlashProgrammerTaskEntry(); });
    // The clients are spawned before the controller, which captures their pointers, but become
    // ready only once it has measured the heap.
    tTask* w0 = Spawn(100, "Writer0", [&] { writer(0); });
    tTask* w1 = Spawn(100, "Writer1", [&] { writer(1); });
    tTask* r = Spawn(95, "Reader", reader);
    tTask* controller = Spawn(200, "Controller", [&] {
        {
            // The file table grows as files come; give it its room before counting.
            tFileSystemLockGuard fs;
            FlashServer().files.Touch(15);
        }
        // Done before both heap readings, so that what the cache holds from the run does not count
        // as a difference.
        BlockCache().Initialize();
        heapBefore = HeapBytesInUse();
        MakeTaskReady(w0);
        MakeTaskReady(w1);
        MakeTaskReady(r);
        finished.Wait();
        queued = FlashServer().WorkQueueCount();
        waiting = FlashServer().WaitQueueCount();
        openWriters = u16(FlashServer().OpenWriterCount());
        // Comes last, because the loop in the test body stops on it and the values above must be
        // in place by then.
        allDone = true;
    });
    MakeTaskReady(worker);
    MakeTaskReady(controller);
    Start(flashTask);
    // At most 120 steps of virtual time, so a stalled task fails the test rather than blocking it.
    for (int second = 0; second < 120 && !allDone; ++second) ASSERT_TRUE(AdvanceVirtualTime(1000));
    ASSERT_TRUE(allDone);
    ASSERT_TRUE(RunUntilIdle()); // the last pings handled
    BlockCache().Initialize();
    heapAfter = HeapBytesInUse();

    EXPECT_EQ(badReads, 0);
    EXPECT_EQ(queued, 0);
    EXPECT_EQ(waiting, 0);
    EXPECT_EQ(openWriters, 0);
    EXPECT_EQ(heapAfter, heapBefore) << "no block left over";
    for (int n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(closes[n], 0);
        // Rebuilds the 28000 bytes, 40 chunks of 700, from the same seeds the writer used.
        std::vector<u8> expected;
        for (int c = 0; c < kChunks; ++c) {
            std::vector<u8> chunk = Pattern(kChunkBytes, u8(n * 100 + c));
            expected.insert(expected.end(), chunk.begin(), chunk.end());
        }
        // Without this flag, a file missing from the device would skip the checks in the loop
        // unnoticed.
        bool found = false;
        for (const tFakeDevice::tFile& f : fake->files) {
            if (!f.used || f.id != ids[n]) continue;
            found = true;
            EXPECT_EQ(f.length, expected.size());
            EXPECT_TRUE(f.bytes == expected) << "every byte arrived in order";
        }
        EXPECT_TRUE(found);
    }
}

} // namespace

} // namespace flash_stress_test
