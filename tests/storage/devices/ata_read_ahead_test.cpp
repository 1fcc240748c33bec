// The ATA read-ahead task on a live kernel (virtual clock): a drive image read through a
// tATAWin32Device that notes every drive read, who made it and whether the sectors were
// the right ones.
#include "host/startup/executable_name.h"
#include "tests/support/kernel_fixture.h"
#include "kernel/mutex.h"
#include "storage/devices/ata_drive_device.h"
#include "storage/flash/file_system_lock.h"
#include "tests/support/fat_test_support.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr u32 kImageSectors = 4096;
constexpr const char* kReadAheadTaskName = "ATA read-ahead";

// What happened to a drive; it outlives the drive.
struct tDriveLog {
    struct tRead {
        u32 lba;
        u32 count;
        bool byReadAhead;
    };
    std::mutex lock;
    std::vector<tRead> reads;
    std::vector<std::string> events;
    bool destroyed = false;
    int readsAfterDestroyed = 0;
    int wrongSectors = 0;
    // A read-ahead read first waits this long (holding its locks), 0: not at all.
    u32 slowReadAheadMs = 0;

    void Note(const std::string& event) {
        std::lock_guard<std::mutex> g(lock);
        events.push_back(event);
    }
    std::vector<tRead> ReadAheadReadsFrom(size_t mark) {
        std::lock_guard<std::mutex> g(lock);
        std::vector<tRead> out;
        for (size_t i = mark; i < reads.size(); ++i)
            if (reads[i].byReadAhead) out.push_back(reads[i]);
        return out;
    }
    size_t Mark() {
        std::lock_guard<std::mutex> g(lock);
        return reads.size();
    }
};

// The drive image beside the executable, read through the real device; each sector holds
// its own number in its first four bytes.
class tLoggingDrive : public tATAWin32Device {
public:
    explicit tLoggingDrive(tDriveLog* log) : tATAWin32Device(0), log_(log) {}
    ~tLoggingDrive() override {
        Detach();
        std::lock_guard<std::mutex> g(log_->lock);
        log_->destroyed = true;
        log_->events.push_back("destroyed");
    }

    bool ReadDrive(u32 lba, u32 count, u8* out) override {
        bool ahead = std::strcmp(CurrentContextName(), kReadAheadTaskName) == 0;
        {
            std::lock_guard<std::mutex> g(log_->lock);
            if (log_->destroyed) ++log_->readsAfterDestroyed;
        }
        bool slow = ahead && log_->slowReadAheadMs;
        if (slow) {
            log_->Note("read-ahead begins at " + std::to_string(lba));
            TaskDelay(log_->slowReadAheadMs);
        }
        bool ok = tATAWin32Device::ReadDrive(lba, count, out);
        std::lock_guard<std::mutex> g(log_->lock);
        for (u32 i = 0; ok && i < count; ++i)
            if (fattest::Get32(std::vector<u8>(out + u64(i) * 512, out + u64(i) * 512 + 4), 0) != lba + i)
                ++log_->wrongSectors;
        log_->reads.push_back({lba, count, ahead});
        if (slow) log_->events.push_back("read-ahead ends at " + std::to_string(lba));
        return ok;
    }

private:
    tDriveLog* log_;
};

class AtaReadAheadTask : public KernelFixture {
protected:
    void SetUp() override {
        KernelFixture::SetUp();
        FileSystemLockResetForTests();
        AtaReadAheadResetForTests();
        SetExecutablePath((dir_ / "fishfinder").c_str());
        std::vector<u8> image(u64(kImageSectors) * 512, 0);
        for (u32 s = 0; s < kImageSectors; ++s) fattest::Put32(image, u64(s) * 512, s);
        fattest::WriteFile(dir_ / "DriveImage.bin", image);
    }
    void TearDown() override {
        KernelFixture::TearDown();
        FileSystemLockResetForTests();
        AtaReadAheadResetForTests();
    }

    // Runs `body` on a task of `priority`, moving the clock on until it has finished and
    // everything is idle again.
    void Run(u8 priority, std::function<void()> body) {
        tTask* task = Spawn(priority, "Reader", [this, body] {
            body();
            done_ = true;
        });
        Start(task);
        for (int i = 0; i < 200 && !done_; ++i) ASSERT_TRUE(AdvanceVirtualTime(100)) << "the system never idled";
        ASSERT_TRUE(done_) << "the task finished";
        ASSERT_TRUE(RunUntilIdle());
    }

    static bool Pending(u32* next, u32* left, const tATADevice** device) {
        return AtaReadAheadPending(next, left, device);
    }

    fattest::TempDir dir_;
    std::atomic<bool> done_{false};
};

TEST_F(AtaReadAheadTask, ReadsOfTwoOrMoreSectorsAreFollowedByTheNextSectors) {
    struct tCase {
        u32 first, count;
        bool posts;
        u32 aheadFrom, aheadSteps;
    };
    const tCase cases[] = {
        {100, 10, false, 0, 0},   // exactly ten: nothing
        {100, 1, false, 0, 0},    // one sector: nothing
        {200, 2, true, 202, 103}, // 1024 sectors, ten at a time
        {300, 256, true, 556, 103},
        {4000, 2, true, 4002, 9}, // stops before the end of the drive
    };
    struct tSeen {
        bool posted = false;
        u32 next = 0, left = 0;
        bool mine = false;
        std::vector<tDriveLog::tRead> ahead;
        bool drained = false;
    };
    std::vector<tSeen> seen(std::size(cases));
    tDriveLog log;
    bool mounted = false, readOk = true;
    Run(100, [&] {
        tLoggingDrive drive(&log);
        mounted = drive.Mount() && drive.IsImageMode() && drive.GetSectorCount() == kImageSectors;
        std::vector<u8> buffer(256 * 512);
        for (size_t i = 0; i < std::size(cases); ++i) {
            size_t mark = log.Mark();
            readOk = drive.ReadSectors(cases[i].first, cases[i].count, buffer.data()) && readOk;
            const tATADevice* who = nullptr;
            seen[i].posted = Pending(&seen[i].next, &seen[i].left, &who);
            seen[i].mine = who == &drive;
            TaskDelay(200); // the read-ahead task (85) runs only while this task (100) waits
            seen[i].ahead = log.ReadAheadReadsFrom(mark);
            u32 n, l;
            seen[i].drained = !Pending(&n, &l, &who);
        }
    });
    ASSERT_TRUE(mounted);
    EXPECT_TRUE(readOk);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const tCase& c = cases[i];
        SCOPED_TRACE("read of " + std::to_string(c.count) + " at " + std::to_string(c.first));
        EXPECT_EQ(seen[i].posted, c.posts);
        if (c.posts) {
            EXPECT_EQ(seen[i].next, c.first + c.count);
            EXPECT_EQ(seen[i].left, 1024u);
            EXPECT_TRUE(seen[i].mine);
        }
        ASSERT_EQ(seen[i].ahead.size(), c.aheadSteps);
        for (u32 k = 0; k < c.aheadSteps; ++k) {
            EXPECT_EQ(seen[i].ahead[k].lba, c.aheadFrom + 10 * k);
            EXPECT_EQ(seen[i].ahead[k].count, 10u);
        }
        EXPECT_TRUE(seen[i].drained);
    }
    EXPECT_EQ(log.wrongSectors, 0);
}

TEST_F(AtaReadAheadTask, DeviceGoneWithARequestPendingIsNeverReadAgain) {
    // Destroyed before the read-ahead task got to run.
    tDriveLog early;
    // Destroyed while the read-ahead task is in the middle of a read through it.
    tDriveLog midway;
    midway.slowReadAheadMs = 300;
    bool earlyPendingBefore = false, earlyPendingAfter = true, midwayPendingAfter = true;
    Run(100, [&] {
        std::vector<u8> buffer(2 * 512);
        u32 next, left;
        const tATADevice* who;
        auto drive = std::make_unique<tLoggingDrive>(&early);
        drive->Mount();
        drive->ReadSectors(0, 2, buffer.data());
        earlyPendingBefore = Pending(&next, &left, &who);
        drive.reset();
        earlyPendingAfter = Pending(&next, &left, &who);
        TaskDelay(200);

        drive = std::make_unique<tLoggingDrive>(&midway);
        drive->Mount();
        drive->ReadSectors(0, 2, buffer.data());
        TaskDelay(100); // the read-ahead task starts its first read and waits inside it
        drive.reset();  // waits for that read to end
        midwayPendingAfter = Pending(&next, &left, &who);
        TaskDelay(500);
    });
    EXPECT_TRUE(earlyPendingBefore);
    EXPECT_FALSE(earlyPendingAfter);
    EXPECT_TRUE(early.ReadAheadReadsFrom(0).empty());
    EXPECT_EQ(early.readsAfterDestroyed, 0);

    EXPECT_FALSE(midwayPendingAfter);
    EXPECT_EQ(midway.ReadAheadReadsFrom(0).size(), 1u);
    EXPECT_EQ(midway.events,
              (std::vector<std::string>{"read-ahead begins at 2", "read-ahead ends at 2", "destroyed"}));
    EXPECT_EQ(midway.readsAfterDestroyed, 0);
}

// A task below the read-ahead task holds the ATA lock while the read-ahead task waits for
// it, and reads (posting requests) meanwhile: it inherits the waiter's priority, and once
// it lets go the read-ahead task reads the latest request through.
TEST_F(AtaReadAheadTask, ALowerTaskHoldingTheAtaLockDelaysButNeverDeadlocksTheReadAhead) {
    tDriveLog log;
    u8 priorityWhileWaitedFor = 0, priorityAfter = 0;
    size_t aheadWhileHeld = 99;
    u32 next = 0, left = 0;
    std::vector<tDriveLog::tRead> ahead;
    Run(50, [&] {
        std::vector<u8> buffer(3 * 512);
        tLoggingDrive drive(&log); // the read-ahead task starts and waits for work
        drive.Mount();
        size_t mark = log.Mark();
        {
            tMutexGuard held(AtaLock());
            drive.ReadSectors(0, 2, buffer.data()); // wakes the read-ahead task, which waits for the lock
            priorityWhileWaitedFor = ThisThreadTask()->priority;
            drive.ReadSectors(500, 3, buffer.data()); // a newer request, posted while it waits
            TaskDelay(100);
            aheadWhileHeld = log.ReadAheadReadsFrom(mark).size();
            const tATADevice* who;
            Pending(&next, &left, &who);
        }
        priorityAfter = ThisThreadTask()->priority;
        ahead = log.ReadAheadReadsFrom(mark);
    });
    EXPECT_EQ(priorityWhileWaitedFor, kAtaReadAheadPriority);
    EXPECT_EQ(aheadWhileHeld, 0u);
    EXPECT_EQ(next, 503u);
    EXPECT_EQ(left, 1024u);
    EXPECT_EQ(priorityAfter, 50);
    ASSERT_EQ(ahead.size(), 103u);
    EXPECT_EQ(ahead.front().lba, 503u);
    EXPECT_EQ(ahead.back().lba, 503u + 1020);
    EXPECT_EQ(log.wrongSectors, 0);
}

} // namespace
