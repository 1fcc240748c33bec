// Host-backed devices in the Flash package's slots: files written and read through the
// streams, exact lengths on the host, and a removable drive that stays while it is there.
#include "tests/support/flash_test_support.h"

#include "host/files/drives.h"
#include "kernel/mailbox.h"
#include "kernel/scheduler.h"
#include "storage/devices/device_kinds.h"
#include "storage/devices/directory_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_write.h"

#include <csignal>
#include <sys/resource.h>

namespace devices_flash_test {

using namespace flashtest;

namespace {

class DevicesFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        RegisterStorageDeviceKinds();
        ResetDeviceInstanceCounters();
        SetDirectoryNextDriveLetter('D');
        sources_.mountInfo = scratch_.root + "/no-mountinfo";
        sources_.sysfs = scratch_.root + "/no-sys";
        SetDriveSources(&sources_);
        std::filesystem::create_directories(scratch_.bin + "/Maps0");
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        SetDriveSources(nullptr);
        ::unsetenv("FISHFINDER_REMOVABLE");
    }
    u32 FindByName(i16 slot, const std::string& hostPath) {
        tDeviceRef d = FlashServer().DeviceAt(slot);
        tString name;
        char text[4096];
        for (u16 h = 0; d && h < d->fileHandleCount; ++h) {
            d->GetFileName(h, name).ToUtf8(text, sizeof text);
            if (std::string(text) == hostPath) return d->GetFileId(h);
        }
        return 0xFFFFFFFF;
    }
    tScratch scratch_;
    tDriveSources sources_;
};

TEST_F(DevicesFlashTest, FolderAndSingleFileSlotsWriteExactFilesThroughTheStreams) {
    std::string single = scratch_.root + "/one.slg";
    SetSlotSpecOverride(("folder,file:" + single).c_str());
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    ASSERT_EQ(FlashServer().SlotCount(), 2);

    std::vector<u8> data = Pattern(20000, 5);
    {
        tFileWrite out;
        ASSERT_EQ(out.Create(0, tString("LOG.SLG"), tCreateAttributes{u32(data.size()), 0, 0}), 0);
        out.Write(data.data(), i32(data.size()));
        EXPECT_EQ(out.Close(), 0);
    }
    std::string host = scratch_.bin + "/Maps0/LOG.SLG";
    EXPECT_EQ(tScratch::Read(host), data);
    u32 id = FindByName(0, host);
    ASSERT_NE(id, 0xFFFFFFFF);
    tFileRead in;
    ASSERT_EQ(in.Open(id, false), 1);
    EXPECT_EQ(in.Length(), 20000);
    std::vector<u8> back(20000);
    EXPECT_EQ(in.Read(back.data(), 20000), 20000);
    EXPECT_EQ(back, data);
    in.Close();

    {
        tFileWrite out;
        ASSERT_EQ(out.Create(1, tString("anything"), tCreateAttributes{100, 0, 0}), 0);
        out.Write(data.data(), 100);
        EXPECT_EQ(out.Close(), 0);
    }
    EXPECT_EQ(tScratch::Read(single), std::vector<u8>(data.begin(), data.begin() + 100));
}

TEST_F(DevicesFlashTest, RemovableDriveStaysAcrossPingsAndGoesWithItsFolder) {
    std::string stick = scratch_.root + "/stick";
    tScratch::Write(stick + "/MAP.NV2", Pattern(3000, 1));
    ::setenv("FISHFINDER_REMOVABLE", stick.c_str(), 1);
    SetSlotSpecOverride("folder,drive");
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    u32 id = FindByName(1, stick + "/MAP.NV2");
    for (int ping = 0; ping < 3; ++ping) {
        FlashServer().CheckDevices();
        tDeviceRef d = FlashServer().DeviceAt(1);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->present, 1) << ping;
        EXPECT_EQ(FindByName(1, stick + "/MAP.NV2"), id) << ping; // same file, not listed again
    }
    i16 slot;
    u16 handle;
    u8 open;
    EXPECT_TRUE(FlashServer().FindFile(id, &slot, &handle, &open));
    std::filesystem::remove_all(stick);
    FlashServer().CheckDevices();
    EXPECT_FALSE(FlashServer().FindFile(id, &slot, &handle, &open));
}

// Writes `data` as a new file of the slot: the stream's Close result.
i32 WriteThrough(i16 slot, const char* name, const std::vector<u8>& data, size_t piece) {
    tFileWrite out;
    if (out.Create(slot, tString(name), tCreateAttributes{u32(data.size()), 0, 0}) != 0) return -1;
    for (size_t at = 0; at < data.size(); at += piece)
        out.Write(data.data() + at, i32(std::min(piece, data.size() - at)));
    return out.Close();
}

// Units are gathered before they reach the host; what a reader or the host sees must not
// depend on it: two files written in turns, one read back while the other is still open,
// and both exact on the host.
TEST_F(DevicesFlashTest, GatheredUnitsReachTheHostBeforeAnyoneLooks) {
    SetSlotSpecOverride("folder");
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    std::vector<u8> a = Pattern(700000, 1), b = Pattern(300001, 2);
    {
        tFileWrite outA, outB;
        ASSERT_EQ(outA.Create(0, tString("A.SLG"), tCreateAttributes{u32(a.size()), 0, 0}), 0);
        ASSERT_EQ(outB.Create(0, tString("B.SLG"), tCreateAttributes{u32(b.size()), 0, 0}), 0);
        for (size_t at = 0; at < a.size(); at += 50000) {
            outA.Write(a.data() + at, i32(std::min<size_t>(50000, a.size() - at)));
            if (at < b.size()) outB.Write(b.data() + at, i32(std::min<size_t>(50000, b.size() - at)));
        }
        EXPECT_EQ(outA.Close(), 0);
        // B is still open: A reads back whole from the device and from the host.
        std::string hostA = scratch_.bin + "/Maps0/A.SLG";
        EXPECT_EQ(tScratch::Read(hostA), a);
        tFileRead in;
        ASSERT_EQ(in.Open(FindByName(0, hostA), false), 1);
        std::vector<u8> back(a.size());
        EXPECT_EQ(in.Read(back.data(), i32(back.size())), i32(back.size()));
        EXPECT_EQ(back, a);
        EXPECT_EQ(outB.Close(), 0);
    }
    EXPECT_EQ(tScratch::Read(scratch_.bin + "/Maps0/B.SLG"), b);
}

// A host that refuses part of a file (here a file-size limit, as a full disk would): the
// stream reports the failure, and the file and its listed length hold exactly what
// reached the host, for the folder and for the single-file device alike.
TEST_F(DevicesFlashTest, AHostWriteFailureIsReportedAndKeepsWhatReachedTheHost) {
    std::string single = scratch_.root + "/one.slg";
    SetSlotSpecOverride(("folder,file:" + single).c_str());
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
    struct rlimit limit = saved;
    limit.rlim_cur = 600000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    std::vector<u8> data = Pattern(1000000, 3);
    struct {
        i16 slot;
        std::string host;
    } cases[] = {{0, scratch_.bin + "/Maps0/BIG.SLG"}, {1, single}};
    for (auto& c : cases) {
        EXPECT_EQ(WriteThrough(c.slot, "BIG.SLG", data, 65536), 1) << c.host;
        std::vector<u8> onHost = tScratch::Read(c.host);
        EXPECT_LT(onHost.size(), data.size()) << c.host;
        EXPECT_EQ(onHost, std::vector<u8>(data.begin(), data.begin() + onHost.size())) << c.host;
        tDeviceRef d = FlashServer().DeviceAt(c.slot);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->GetFileSize(c.slot == 0 ? u16(d->fileHandleCount - 1) : 0), i32(onHost.size())) << c.host;
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // With room again, appending to the single file works: the failure did not stick.
    size_t kept = tScratch::Read(single).size();
    tFileWrite again;
    ASSERT_TRUE(again.OpenForAppend(FlashServer().DeviceAt(1)->GetFileId(0)));
    again.Write(data.data() + kept, 1000);
    EXPECT_EQ(again.Close(), 0);
    EXPECT_EQ(tScratch::Read(single), std::vector<u8>(data.begin(), data.begin() + kept + 1000));
}

// The single-file device tells the Flash server's subscribers that its file changed when
// it is written anew.
TEST_F(DevicesFlashTest, SingleFileDeviceAnnouncesANewFile) {
    std::string single = scratch_.root + "/one.slg";
    SetSlotSpecOverride(("file:" + single).c_str());
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    tMailbox box;
    FlashServer().SubscribeFilesChanged(5, box.Id());
    u16 before = box.Count(); // the change of the start-up is told at once
    EXPECT_EQ(WriteThrough(0, "x", Pattern(10, 1), 10), 0);
    EXPECT_EQ(box.Count(), before + 1);
    tMessageRef<> m;
    while (box.Count() > 0) {
        ASSERT_EQ(box.Poll(m), 0);
        EXPECT_EQ(m->messageId, kMsgFLFlashFilesChanged);
    }
}

} // namespace

} // namespace devices_flash_test
