// ATA devices: read-ahead requests, write pieces, partition entries, the drive image, the
// NAND image, and a raw loop device when the test may make one.
#include "host/startup/executable_name.h"
#include "storage/devices/ata_drive_device.h"
#include "storage/devices/device_kinds.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <unistd.h>
#include <vector>

namespace devices_ata_test {

using namespace fattest;

namespace {

// A drive in memory that records its transfers.
class tMemoryAta : public tATADevice {
public:
    // The sector count is widened to u64 before the multiplication, so a large drive does not
    // overflow u32. The vector starts as zeros, so a new drive has no partition entry until
    // SetEntry writes one.
    tMemoryAta(u16 instance, u32 sectors) : tATADevice(instance), data(u64(sectors) * 512) { driveSectors = sectors; }
    bool InitializeDevice() override {
        // The full drive size goes in before ApplyPartitionEntry, which narrows it to the chosen
        // entry or leaves it as the whole drive.
        sizeSectors_ = driveSectors;
        BuildIdentify("Memory drive", "SERIAL-0123456789", "2.1");
        ApplyPartitionEntry();
        return true;
    }
    bool ReadDrive(u32 lba, u32 count, u8* out) override {
        // Logged before the range check, so a refused request counts as well.
        reads.push_back(count);
        if (u64(lba + count) * 512 > data.size()) return false;
        std::memcpy(out, data.data() + u64(lba) * 512, u64(count) * 512);
        return true;
    }
    bool WriteDrive(u32 lba, u32 count, const u8* in) override {
        writes.push_back(count);
        if (u64(lba + count) * 512 > data.size()) return false;
        std::memcpy(data.data() + u64(lba) * 512, in, u64(count) * 512);
        return true;
    }
    // Writes one 16-byte entry of the partition table at byte 446: type at +4, first sector at +8,
    // sector count at +12. Entry 1 therefore starts at byte 462. It has to be called before Mount,
    // which is when the table is applied.
    void SetEntry(int entry, u32 start, u32 count) {
        u8* e = data.data() + 446 + 16 * entry;
        e[4] = 0x06;
        std::memcpy(e + 8, &start, 4);
        std::memcpy(e + 12, &count, 4);
        data[510] = 0x55;
        data[511] = 0xAA;
    }
    std::vector<u8> data;
    // Sector counts in call order, without addresses; enough to check how a transfer was cut up.
    std::vector<u32> reads, writes;
    u32 driveSectors;
};

TEST(AtaDevice, ReadAheadRequestsAndWritePieces) {
    tMemoryAta d(0, 8192);
    ASSERT_TRUE(d.Mount());
    std::vector<u8> buffer(256 * 512);
    u32 next = 0, left = 0;
    const tATADevice* who = nullptr;
    ASSERT_TRUE(d.ReadSectors(100, 10, buffer.data()));
    EXPECT_FALSE(AtaReadAheadPending(&next, &left, &who));
    ASSERT_TRUE(d.ReadSectors(100, 1, buffer.data()));
    EXPECT_FALSE(AtaReadAheadPending(&next, &left, &who));
    ASSERT_TRUE(d.ReadSectors(200, 2, buffer.data()));
    ASSERT_TRUE(AtaReadAheadPending(&next, &left, &who));
    // The request starts right behind the sectors just read: 200 + 2.
    EXPECT_EQ(next, 202u);
    EXPECT_EQ(left, 1024u);
    EXPECT_EQ(who, &d);
    // Drops the counts of the mount and of the direct reads, so that the size checked below comes
    // from the read-ahead steps alone.
    d.reads.clear();
    int steps = 0;
    while (AtaReadAheadStep()) ++steps;
    EXPECT_EQ(steps, 103); // 1024 sectors, ten at a time
    // One drive read for each step: 102 of ten sectors make 1020, and the last takes the remaining
    // four.
    EXPECT_EQ(d.reads.size(), 103u);
    // One sector above the limit of 256. The refusal has to come before any copying, because the
    // buffer holds exactly 256 sectors.
    EXPECT_FALSE(d.ReadSectors(0, 257, buffer.data()));

    // A device that goes away takes its request with it.
    {
        tMemoryAta gone(0, 8192);
        ASSERT_TRUE(gone.Mount());
        ASSERT_TRUE(gone.ReadSectors(0, 4, buffer.data()));
        ASSERT_TRUE(AtaReadAheadPending(&next, &left, &who));
    }
    EXPECT_FALSE(AtaReadAheadPending(&next, &left, &who));
    // A step after the owner's destruction must find nothing to do, since the request held a
    // pointer to that device.
    EXPECT_FALSE(AtaReadAheadStep());

    std::vector<u8> big(600 * 512, 0x77);
    EXPECT_EQ(d.WriteSectors(1000, 600, big.data()), 600u);
    // 600 sectors go out as 255 + 255 + 90, so no single drive write exceeds 255.
    EXPECT_EQ(d.writes, (std::vector<u32>{255, 255, 90}));
    // Sector 1599 is the last of the 600 that start at 1000, which shows that the final piece
    // landed at its own place.
    EXPECT_EQ(d.data[u64(1599) * 512], 0x77);
    EXPECT_EQ(d.WriteSectors(8000, 600, big.data()), 0u); // past the drive

    // The identity folds the serial number; the model reads back from IDENTIFY.
    EXPECT_NE(d.DetectMedia(), 0u);
    // The model text starts at IDENTIFY word 27, which is byte 54. With the bytes swapped within
    // each word, the first letter is at 55 and the second at 54.
    EXPECT_EQ(d.Identify()[55], 'M'); // first character in the word's high byte
    EXPECT_EQ(d.Identify()[54], 'e');
}

TEST(AtaDevice, PartitionEntriesMustLieWithinTheDrive) {
    struct {
        u16 instance;
        // A count1 of zero leaves entry 1 unwritten.
        u32 start0, count0, start1, count1;
        // Expected volume size and expected hidden sectors. Hidden sectors are the start of the
        // entry taken, or 0 when the whole drive is used: 5000 + 4000 = 9000 lies beyond 8192, so
        // that case gives 8192 and 0.
        u32 size, hidden;
    } cases[] = {
        {0, 63, 4000, 0, 0, 4000, 63},
        {1, 63, 4000, 0, 0, 4000, 63},      // instance 1 with an empty entry 1 takes entry 0
        {1, 63, 1000, 2000, 3000, 3000, 2000},
        {0, 5000, 4000, 0, 0, 8192, 0},     // start + count beyond the drive: whole drive
        {0, 9000, 10, 0, 0, 8192, 0},
        {2, 63, 100, 200, 300, 8192, 0},    // no entry 2 and not instance 1
    };
    for (auto& c : cases) {
        tMemoryAta d(c.instance, 8192);
        d.SetEntry(0, c.start0, c.count0);
        if (c.count1) d.SetEntry(1, c.start1, c.count1);
        ASSERT_TRUE(d.Mount());
        EXPECT_EQ(d.GetSectorCount(), c.size) << c.instance << " " << c.start0;
        EXPECT_EQ(d.HiddenSectors(), c.hidden) << c.instance << " " << c.start0;
    }
    tMemoryAta d(0, 8192);
    d.SetEntry(0, 100, 50);
    ASSERT_TRUE(d.Mount());
    // Volume sector 0 is drive sector 100, so the mark goes to the drive address and is read back
    // through the volume address.
    d.data[u64(100) * 512] = 0xAB;
    std::vector<u8> sector(512);
    ASSERT_TRUE(d.ReadSectors(0, 1, sector.data()));
    EXPECT_EQ(sector[0], 0xAB);
    // Sector 50 is the first behind the 50-sector volume. The drive does have a sector 150, but
    // the volume's bound is what counts.
    EXPECT_FALSE(d.ReadSectors(50, 1, sector.data()));
}

class AtaImageTest : public ::testing::Test {
protected:
    // The devices look for their images beside the executable, so its path has to point into the
    // temporary folder before a device is mounted.
    void SetUp() override { SetExecutablePath((dir_ / "fishfinder").c_str()); }
    TempDir dir_;
};

TEST_F(AtaImageTest, DriveImageIsReadOnlyAndNandImageTakesAVolume) {
    std::string image = dir_ / "DriveImage.bin";
    ASSERT_TRUE(MakeSparse(image, 8192));
    // One sector per cluster keeps the count above the 4085 clusters FAT16 needs; four per cluster
    // would leave about 2000 of the 8192 sectors' worth.
    ASSERT_EQ(Shell("mkfs.fat -F 16 -s 1 " + image), 0);
    {
        tATAWin32Device d(0);
        ASSERT_TRUE(d.Mount());
        EXPECT_TRUE(d.IsImageMode());
        EXPECT_EQ(d.GetSectorCount(), 8192u);
        // Filled with ones, so the 0x55 of the boot signature can come only from the read.
        std::vector<u8> sector(512, 1);
        ASSERT_TRUE(d.ReadSectors(0, 1, sector.data()));
        EXPECT_EQ(sector[510], 0x55);
        EXPECT_EQ(d.WriteSectors(1, 1, sector.data()), 0u);
        EXPECT_EQ(d.Format(), 1);
    }

    // The NAND image is never created; a mkfs.fat one lists what mtools put in.
    std::unique_ptr<tFatBlockDevice> missing(MakeCardSectorDeviceFromWord(0, "ata:nand"));
    ASSERT_TRUE(missing);
    std::vector<u8> sector(512);
    // With no image file the device object still exists, but its reads fail, and the attempt
    // leaves no file behind.
    EXPECT_FALSE(missing->ReadSectors(0, 1, sector.data()));
    EXPECT_NE(access((dir_ / "NAND_Flash_File_System.bin").c_str(), F_OK), 0);
    std::string nand = dir_ / "NAND_Flash_File_System.bin";
    ASSERT_TRUE(MakeSparse(nand, kNandSectors));
    ASSERT_EQ(Shell("mkfs.fat -F 12 " + nand), 0);
    ASSERT_EQ(Shell("mmd -i " + nand + " ::/Maps0 ::/Maps1"), 0);
    WriteFile(dir_ / "chart.nv2", Pattern(5000, 3));
    ASSERT_EQ(Shell("mcopy -i " + nand + " " + (dir_ / "chart.nv2") + " ::/Maps0/"), 0);
    tATANANDDevice d(0);
    ASSERT_TRUE(d.Mount());
    // Refused with its own code, 6. The listing further down still finds the folders, so the
    // volume was left as it was.
    EXPECT_EQ(d.Format(), 6);
    // Declared after the device, so its destructor runs first, while the device bound to drive 0
    // still exists.
    DetachOnExit detach;
    FatBindDevice(0, &d);
    ASSERT_TRUE(FatMountDrive(0));
    std::vector<std::string> names = List("A:\\*.*");
    EXPECT_EQ(names, (std::vector<std::string>{"Maps0", "Maps1"}));
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\Maps0\\chart.nv2", &back));
    EXPECT_EQ(back, Pattern(5000, 3));
}

TEST_F(AtaImageTest, RawLoopDeviceListsAndReadsWhenRoot) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for losetup";
    std::string image = dir_ / "raw.img";
    ASSERT_TRUE(MakeSparse(image, 65536));
    ASSERT_EQ(Shell("mkfs.fat -F 16 " + image), 0);
    WriteFile(dir_ / "LOG.SLG", Pattern(3000, 9));
    ASSERT_EQ(Shell("mcopy -i " + image + " " + (dir_ / "LOG.SLG") + " ::/"), 0);
    std::string loop;
    // The output must name a loop device too, because it becomes the path to open. Where loop
    // devices are not available the test is skipped, not failed.
    if (Shell("losetup -f --show -r " + image, &loop) != 0 || loop.find("/dev/loop") != 0)
        GTEST_SKIP() << "losetup does not work here: " << loop;
    while (!loop.empty() && loop.back() == '\n') loop.pop_back();
    // Detached whatever becomes of the test.
    struct tDetachLoop {
        std::string path;
        // Runs on an early return from a failed ASSERT as well. The device below lives in an inner
        // block, so it is gone before the loop is detached.
        ~tDetachLoop() { Shell("losetup -d " + path); }
    } detachLoop{loop};
    {
        std::unique_ptr<tFatBlockDevice> d(MakeCardSectorDeviceFromWord(0, ("ata:raw=" + loop).c_str()));
        ASSERT_TRUE(d);
        // 32 MiB in 512-byte sectors, which here has to be found from the block device.
        EXPECT_EQ(d->GetSectorCount(), 65536u);
        std::vector<u8> sector(512);
        EXPECT_EQ(d->WriteSectors(0, 1, sector.data()), 0u); // read only
        DetachOnExit detach;
        FatBindDevice(0, d.get());
        ASSERT_TRUE(FatMountDrive(0));
        std::vector<u8> back;
        EXPECT_TRUE(GetFile("A:\\LOG.SLG", &back));
        EXPECT_EQ(back, Pattern(3000, 9));
    }
}

} // namespace

} // namespace devices_ata_test
