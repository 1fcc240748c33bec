// Host-backed devices in the Flash package's slots: files written and read through the
// streams, exact lengths on the host, and a removable drive that stays while it is there.
#include "flash_test_support.h"

#include "host/drives.h"
#include "kernel/scheduler.h"
#include "storage/devices/device_kinds.h"
#include "storage/devices/directory_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/file_write.h"

using namespace flashtest;

namespace {

class DevicesFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests(); // direct calls: no kernel runs in these tests
        RegisterStorageDeviceKinds();
        ResetDeviceInstanceCounters();
        SetDirectoryNextDriveLetter('D');
        // Neither path is created, so the drives mounted on the host running the test don't turn
        // up in the slots.
        sources_.mountInfo = scratch_.root + "/no-mountinfo";
        sources_.sysfs = scratch_.root + "/no-sys";
        SetDriveSources(&sources_);
        std::filesystem::create_directories(scratch_.bin + "/Maps0");
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        // The pointer leads into this fixture, so it is taken back before the fixture is
        // destroyed.
        SetDriveSources(nullptr);
        ::unsetenv("FISHFINDER_REMOVABLE");
    }
    // Searches the slot's file handles for a full host path and returns the file id. An empty slot
    // and an unknown path both give 0xFFFFFFFF.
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
    // The commas separate slots: slot 0 is the folder and slot 1 the single file. The override is
    // set before the server is reset and checks its devices, so the slots follow it.
    SetSlotSpecOverride(("folder,file:" + single).c_str());
    FlashServerResetForTests();
    FlashServer().CheckDevices();
    ASSERT_EQ(FlashServer().SlotCount(), 2);

    // 20000 is no multiple of 512 (39 * 512 = 19968, with 32 left over), so a file padded to whole
    // sectors would fail the comparison.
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
    // Open reports success with 1, while Create and Close report it with 0.
    ASSERT_EQ(in.Open(id, false), 1);
    EXPECT_EQ(in.Length(), 20000);
    std::vector<u8> back(20000);
    EXPECT_EQ(in.Read(back.data(), 20000), 20000);
    EXPECT_EQ(back, data);
    in.Close();

    {
        tFileWrite out;
        // The name passed here plays no part: the bytes land in the file named in the slot spec,
        // with a length of exactly 100.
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
    // Repeated checks must leave the drive and its file id alone, since a new id would break a
    // caller that still holds the old one.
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
    // Removing the folder stands for pulling the drive. The id stops resolving after the next
    // CheckDevices.
    std::filesystem::remove_all(stick);
    FlashServer().CheckDevices();
    EXPECT_FALSE(FlashServer().FindFile(id, &slot, &handle, &open));
}

} // namespace
