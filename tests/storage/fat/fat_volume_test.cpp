// Volume layer: mounting, FAT entries of the three widths, FAT copies, counted mounts,
// free space and FSInfo.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace fat_volume_test {

using namespace fattest;

namespace {

// Mounts volumes held in memory by test devices and checks both what the layer reports and what it
// leaves on the medium. Most tests describe a volume with a VolumeShape, build an image from it,
// put it in a device and attach that to drive 0. Files are then written and read through the
// public calls, while FAT entries are reached through the FatVolume itself. Drives are shared
// between tests, so the fixture detaches after each one, also when an ASSERT ends the body early.
class FatVolumeTest : public ::testing::Test {
protected:
    void TearDown() override { Detach(); }
};

struct CountCase {
    u32 clusters;
    u16 type;
};

// 4084/4085 and 65524/65525 clusters decide the type.
TEST_F(FatVolumeTest, ClusterCountDecidesTheType) {
    // The rows sit on both sides of the two limits, so a limit that is off by one fails here.
    const CountCase cases[] = {
        {4084, kFatType12}, {4085, kFatType16}, {65524, kFatType16}, {65525, kFatType32}};
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.clusters);
        VolumeShape s{};
        s.sectorsPerCluster = 1;
        s.reserved = c.type == kFatType32 ? 32 : 1;
        s.fats = 2;
        s.fat32 = c.type == kFatType32;
        s.rootEntries = s.fat32 ? 0 : 512;
        // The FAT also has entries for the two numbers below the first data cluster, hence
        // clusters + 2. At 1.5 bytes each, 4084 clusters need 4086 * 3 / 2 + 1 = 6130 bytes.
        u32 bytes = c.type == kFatType12 ? (c.clusters + 2) * 3 / 2 + 1
                    : c.type == kFatType16 ? (c.clusters + 2) * 2 : (c.clusters + 2) * 4;
        // A FAT as large as the other type's would do: the count must still decide.
        s.fatSectors = (bytes + 511) / 512 + 3;
        // Adds up the areas so that exactly c.clusters sectors remain for data. A directory entry
        // has 32 bytes, 16 to a sector, so 512 root entries take 32 sectors; the first row gives 1
        // + 30 + 32 + 4084 = 4147.
        s.totalSectors = s.reserved + 2 * s.fatSectors + s.rootEntries / 16 + c.clusters;
        tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
        // TearDown runs after the body's locals are gone. This guard is declared after dev and so
        // is destroyed before it, while the device still exists.
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        EXPECT_EQ(FatGetFatType(0), c.type);
        // FAT32 keeps its root directory in cluster 2.
        u32 used = c.type == kFatType32 ? 1 : 0;
        EXPECT_EQ(FatGetFreeBytes(0), u64(c.clusters - used) * 512);
        Detach();
    }
}

TEST_F(FatVolumeTest, Fat32ShapedBootSectorIsFat32WhateverTheCount) {
    // 20000 sectors less 32 reserved and 2 * 160 for the FATs leave 19648 clusters, which by count
    // alone would be FAT16.
    VolumeShape s{20000, 1, 32, 2, 0, 160, true};
    tFatTestDevice dev(kFatDeviceTypeAta, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    EXPECT_EQ(FatGetFatType(0), kFatType32);
    ASSERT_TRUE(PutFile("A:\\SMALL.BIN", Pattern(3000, 1)));
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\SMALL.BIN", &back));
    EXPECT_EQ(back, Pattern(3000, 1));
}

TEST_F(FatVolumeTest, RefusedVolumes) {
    // Each shape has one fault. "one data cluster" has 1 reserved, 2 FAT and 32 root sectors, and
    // a single sector left. "metadata beyond the volume" needs 1 + 120 + 32 = 153 sectors out of
    // 100.
    struct { const char* what; VolumeShape shape; } cases[] = {
        {"no FATs", {4000, 1, 1, 0, 512, 12, false}},
        {"five FATs", {4000, 1, 1, 5, 512, 12, false}},
        {"one data cluster", {1 + 2 + 32 + 1, 1, 1, 2, 512, 1, false}},
        {"metadata beyond the volume", {100, 1, 1, 2, 512, 60, false}},
        {"3 sectors per cluster", {4000, 3, 1, 2, 512, 12, false}},
        {"no reserved sector", {4000, 1, 0, 2, 512, 12, false}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(c.shape));
        DetachOnExit detachDev;
        EXPECT_FALSE(Attach(&dev));
        // The error seen after Attach is the general one for the drive; asking for the mount
        // directly gives the precise reason.
        EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
        EXPECT_FALSE(FatMount(0));
        EXPECT_EQ(FatGetLastError(), kFatErrNotFat);
        // Looking at a card that is then refused must not change it.
        EXPECT_EQ(dev.writes, 0);
        Detach();
    }
}

// Sector 0 is the volume when it is a FAT boot sector, whatever lies where a partition
// table would be (mformat writes an entry there, with a count beyond the medium); only
// otherwise is it read as a partition table.
TEST_F(FatVolumeTest, SectorZeroIsTheVolumeWhenItIsABootSector) {
    const VolumeShape shape{20000, 1, 1, 2, 512, 80, false};
    constexpr u32 kStart = 64;
    // Fills the first partition entry, at byte 446: the status byte, the type at +4, the first
    // sector at +8 and the sector count at +12. The other bytes of the entry keep what they held.
    auto putEntry = [](std::vector<u8>& img, u8 type, u32 start, u32 count) {
        img[446] = 0x80;
        img[446 + 4] = type;
        Put32(img, 446 + 8, start);
        Put32(img, 446 + 12, count);
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<u8>&)> sector0; // on a copy of the volume's boot sector
        bool bare;                                      // the volume from sector 0, not partitioned
    };
    // The first three rows keep a valid boot sector and add a misleading entry. The others each
    // spoil sector 0 in one way, so that it has to be read as a partition table. Sector count and
    // FAT size each have a 16-bit and a 32-bit field, which is why those rows clear two places.
    const Case cases[] = {
        {"boot sector, entry beyond the medium", [&](auto& s) { putEntry(s, 0x06, 0, 21000); }, true},
        {"boot sector, entry inside the medium", [&](auto& s) { putEntry(s, 0x06, 100, 1000); }, true},
        {"boot sector with a near jump", [&](auto& s) { s[0] = 0xE9; s[1] = 0x3D; s[2] = 0x00; putEntry(s, 0x04, 100, 1000); }, true},
        {"boot code", [&](auto& s) { std::fill(s.begin(), s.begin() + 446, 0); s[0] = 0xFA; s[1] = 0x33; s[2] = 0xC0; }, false},
        {"a short jump without BPB", [&](auto& s) { std::fill(s.begin() + 3, s.begin() + 446, 0); }, false},
        {"jump without 0x90", [&](auto& s) { s[2] = 0x00; }, false},
        {"256 bytes per sector", [&](auto& s) { Put16(s, 11, 256); }, false},
        {"768 bytes per sector", [&](auto& s) { Put16(s, 11, 768); }, false},
        {"8192 bytes per sector", [&](auto& s) { Put16(s, 11, 8192); }, false},
        {"3 sectors per cluster", [&](auto& s) { s[13] = 3; }, false},
        {"no reserved sector", [&](auto& s) { Put16(s, 14, 0); }, false},
        {"no FATs", [&](auto& s) { s[16] = 0; }, false},
        {"media byte 0x12", [&](auto& s) { s[21] = 0x12; }, false},
        {"no sector count", [&](auto& s) { Put16(s, 19, 0); Put32(s, 32, 0); }, false},
        {"no FAT size", [&](auto& s) { Put16(s, 22, 0); Put32(s, 36, 0); }, false},
        {"FATs beyond the sector count", [&](auto& s) { Put16(s, 22, 20000); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> volume = BuildVolume(shape);
        std::vector<u8> image;
        if (c.bare) {
            image = volume;
            c.sector0(image);
        } else {
            // The volume behind a partition table, sector 0 a spoilt copy of its boot sector.
            image.assign(size_t(kStart) * 512, 0);
            image.insert(image.end(), volume.begin(), volume.end());
            std::copy(volume.begin(), volume.begin() + 512, image.begin());
            // Clears the four partition entries, 64 bytes from 446 to 509, and keeps the two
            // signature bytes behind them.
            std::fill(image.begin() + 446, image.begin() + 510, 0);
            c.sector0(image);
            // Sector 0 must still lead to the real volume, so the entry is written after the row's
            // change.
            putEntry(image, 0x06, kStart, shape.totalSectors);
        }
        tFatTestDevice dev(kFatDeviceTypeMmc, image);
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        FatVolume* v = FatVolumeOf(0);
        EXPECT_EQ(v->partitioned, !c.bare);
        EXPECT_EQ(v->partitioned ? v->partitionStart : 0u, c.bare ? 0u : kStart);
        // Has to be 20000 also in the bare rows whose entry claims 1000 or 21000 sectors: the
        // count comes from the boot sector.
        EXPECT_EQ(v->totalSectors, shape.totalSectors);
        // A wrong start could still pass the checks above, so a file is written and read back as
        // well.
        ASSERT_TRUE(PutFile("A:\\CHECK.BIN", Pattern(3000, 1)));
        std::vector<u8> back;
        ASSERT_TRUE(GetFile("A:\\CHECK.BIN", &back));
        EXPECT_EQ(back, Pattern(3000, 1));
        Detach();
    }
}

// Two cards on drives 0 and 4 at once: each has its own volume, files, handles and
// format; an open file on one keeps working while the other is formatted.
TEST_F(FatVolumeTest, TwoDrivesServeTwoCardsAtOnce) {
    // The two sizes differ, which lets the free-space comparison below tell the volumes apart.
    tFatTestDevice a(kFatDeviceTypeMmc, 65536), e(kFatDeviceTypeAta, 20000);
    ASSERT_TRUE(FatBindDevice(0, &a));
    ASSERT_TRUE(FatBindDevice(4, &e));
    ASSERT_TRUE(FatFormatDrive(0));
    ASSERT_TRUE(FatFormatDrive(4));
    ASSERT_TRUE(FatMountDrive(0));
    ASSERT_TRUE(FatMountDrive(4));
    ASSERT_TRUE(PutFile("A:\\ONE.BIN", Pattern(3000, 1)));
    ASSERT_TRUE(PutFile("E:\\TWO.BIN", Pattern(5000, 2)));
    std::vector<u8> data;
    EXPECT_FALSE(GetFile("A:\\TWO.BIN", &data));
    EXPECT_FALSE(GetFile("E:\\ONE.BIN", &data));
    ASSERT_TRUE(GetFile("E:\\TWO.BIN", &data));
    EXPECT_EQ(data, Pattern(5000, 2));
    EXPECT_LT(FatGetFreeBytes(4), FatGetFreeBytes(0));

    // A handle on each drive, used in turn.
    const i16 ha = FatOpen("A:\\ONE.BIN", kFatOpenRead);
    const i16 he = FatOpen("E:\\TWO.BIN", kFatOpenReadWrite);
    ASSERT_GE(ha, 0);
    ASSERT_GE(he, 0);
    // Handles are unique across drives, since FatRead and FatClose get no drive along with the
    // handle.
    EXPECT_NE(ha, he);
    u8 x[4] = {}, y[4] = {};
    EXPECT_EQ(FatRead(ha, x, 4), 4);
    EXPECT_EQ(FatRead(he, y, 4), 4);
    const std::vector<u8> one = Pattern(3000, 1), two = Pattern(5000, 2);
    EXPECT_EQ(std::vector<u8>(x, x + 4), std::vector<u8>(one.begin(), one.begin() + 4));
    EXPECT_EQ(std::vector<u8>(y, y + 4), std::vector<u8>(two.begin(), two.begin() + 4));

    // Formatting drive 0 leaves drive 4's volume and open file as they were.
    EXPECT_EQ(FatClose(ha), 0);
    ASSERT_TRUE(FatFormatDrive(0));
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_FALSE(GetFile("A:\\ONE.BIN", &data));
    // he has read four bytes, so this write starts at offset 4 and replaces bytes 4 to 7.
    EXPECT_EQ(FatWrite(he, "abcd", 4), 4);
    EXPECT_EQ(FatClose(he), 0);
    ASSERT_TRUE(GetFile("E:\\TWO.BIN", &data));
    // The write lay inside the file, so the length stays at 5000.
    ASSERT_EQ(data.size(), 5000u);
    EXPECT_EQ(std::string(data.begin() + 4, data.begin() + 8), "abcd");
    EXPECT_EQ(FatSetCurrentDrive(4), true);
    EXPECT_TRUE(GetFile("TWO.BIN", &data)); // no letter: the current drive
    EXPECT_TRUE(FatSetCurrentDrive(0));

    // A rename stays on its drive.
    EXPECT_FALSE(FatRename("E:\\TWO.BIN", "A:\\TWO.BIN"));
    // Drive 4 is let go here, before e is destroyed at the end of the body.
    FatDetachDrive(4);
    FatBindDevice(4, nullptr);
}

TEST_F(FatVolumeTest, OnlyTheLayersDrivesAndFatCapableKinds) {
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    // Drive 1 has no device; F: is past the last drive.
    EXPECT_FALSE(FatMountDrive(1));
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
    // For the same drive without a device, FatOpen reports a transfer error where FatMountDrive
    // reports a bad drive. Past the last drive, both report a bad drive.
    EXPECT_EQ(FatOpen("B:\\X.TXT", kFatOpenWrite), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrTransfer);
    EXPECT_FALSE(FatMountDrive(kFatDriveCount));
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
    EXPECT_EQ(FatOpen("F:\\X.TXT", kFatOpenWrite), -1);
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
    EXPECT_FALSE(FatBindDevice(-1, &dev));
    Detach();
    // One device with an unchanged, valid volume takes four types in turn, so the type alone
    // decides. Type 3 comes last so that dev is left with an accepted type for the sector-size
    // check below.
    for (u16 type : {u16(2), u16(5), u16(7), u16(3)}) {
        dev.type_ = type;
        EXPECT_EQ(Attach(&dev), type == 3 || type == 7) << type;
        Detach();
    }
    dev.sectorSize = 1024; // an MMC card with 1024-byte blocks
    EXPECT_FALSE(Attach(&dev));
}

TEST_F(FatVolumeTest, CountedMountsAndRelease) {
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    // Bound directly, so that the mounts being counted are the FatMount calls written out here.
    FatBindDevice(0, &dev);
    ASSERT_TRUE(FatMount(0));
    i64 reads = dev.reads;
    ASSERT_TRUE(FatMount(0)); // counted, nothing read
    EXPECT_EQ(dev.reads, reads);
    // Two mounts need two releases: the first leaves the volume mounted, the second ends it.
    FatRelease(0, false);
    EXPECT_TRUE(FatIsMounted(0));
    FatRelease(0, false);
    EXPECT_FALSE(FatIsMounted(0));
    ASSERT_TRUE(FatMount(0));
    ASSERT_TRUE(FatMount(0));
    // Two mounts are open again, and a single unmount ends both whatever the count.
    FatUnmountDrive(0);
    EXPECT_FALSE(FatIsMounted(0));
}

TEST_F(FatVolumeTest, Fat12EntryAcrossASectorBoundary) {
    // Cluster 341: byte 511 of FAT sector 0 and byte 0 of sector 1.
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    FatVolume* v = FatVolumeOf(0);
    // The values are 0xC10, 0xC11 and 0xC12. They fit in 12 bits and differ, so an entry that
    // spills into its neighbour is noticed.
    for (u32 c : {340u, 341u, 342u}) ASSERT_TRUE(FatWriteEntry(v, c, 0xABC + c));
    for (u32 c : {340u, 341u, 342u}) {
        u32 value;
        ASSERT_TRUE(FatReadEntry(v, c, &value));
        EXPECT_EQ(value, 0xABC + c);
    }
    // Changed entries can still be waiting in the window, so it is written out before the medium
    // is examined.
    ASSERT_TRUE(FatFlushWindow(v));
    const std::vector<u8>& m = dev.Memory();
    // On the medium: 341 holds 0xC11, odd: high nibble of FAT byte 511, then byte 512.
    EXPECT_EQ(m[512 + 511] >> 4, 0x1);
    // Entry 341 starts at FAT byte 341 * 3 / 2 = 511. Its low nibble, 1, is the upper half of that
    // byte, and the remaining 0xC1 is the first byte of the next FAT sector, at 1024 on the
    // medium.
    EXPECT_EQ(m[1024], 0xC1);
    // Neighbours kept their nibbles.
    u32 v340, v342;
    FatReadEntry(v, 340, &v340);
    FatReadEntry(v, 342, &v342);
    EXPECT_EQ(v340, 0xABCu + 340);
    EXPECT_EQ(v342, 0xABCu + 342);
}

TEST_F(FatVolumeTest, EndOfChainWidthAndFatCopies) {
    // raw is the end mark as stored at each entry width. bytes is the size of an entry, with 0
    // standing for the packed 12-bit form.
    struct { VolumeShape shape; u32 raw; int bytes; } cases[] = {
        {{4000, 1, 1, 2, 512, 12, false}, 0xFFF, 0},
        {{20000, 1, 1, 2, 512, 80, false}, 0xFFFF, 2},
        {{80000, 1, 32, 2, 0, 630, true}, 0x0FFFFFFF, 4},
        {{20000, 1, 1, 3, 512, 80, false}, 0xFFFF, 2},
        {{20000, 1, 1, 4, 512, 80, false}, 0xFFFF, 2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.shape.fats);
        tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(c.shape));
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        FatVolume* v = FatVolumeOf(0);
        // The same constant is passed for all three widths; the layer cuts it down to what an
        // entry can hold.
        ASSERT_TRUE(FatWriteEntry(v, 5, kFatEndOfChain));
        ASSERT_TRUE(FatFlushWindow(v));
        const std::vector<u8>& m = dev.Memory();
        for (u32 f = 0; f < c.shape.fats; ++f) {
            size_t fat = (c.shape.reserved + f * c.shape.fatSectors) * 512;
            // Cluster 5 lies at byte 5 * 4 = 20, 5 * 2 = 10 or 5 * 3 / 2 = 7. As an odd FAT12
            // entry it is the upper 12 bits of the 16-bit word there, hence the shift.
            u32 value = c.bytes == 4 ? Get32(m, fat + 20)
                        : c.bytes == 2 ? Get16(m, fat + 10)
                                       : (Get16(m, fat + 7) >> 4);
            // Every copy is written.
            EXPECT_EQ(value, c.raw) << "FAT " << f;
        }
        Detach();
    }
}

TEST_F(FatVolumeTest, LinksOutsideTheVolumeEndChains) {
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    FatVolume* v = FatVolumeOf(0);
    u32 next;
    // Data clusters run from 2 to highestCluster, so these are the nearest bad values on either
    // side.
    for (u32 link : {1u, v->highestCluster + 1}) {
        ASSERT_TRUE(FatWriteEntry(v, 10, link));
        EXPECT_FALSE(FatFollow(v, 10, &next));
    }
    ASSERT_TRUE(FatWriteEntry(v, 10, 11));
    ASSERT_TRUE(FatWriteEntry(v, 11, 10)); // a loop
    // 0 is no data cluster and so can report that the chain has no end. The search has to stop by
    // itself, as 10 and 11 lead to each other for ever.
    EXPECT_EQ(FatLastCluster(v, 10), 0u);
    // Fails only when freeing reports success and entry 10 still reads as non-zero. Refusing the
    // loop and clearing it are both accepted.
    EXPECT_FALSE(FatFreeChain(v, 10) && FatReadEntry(v, 10, &next) && next != 0);
}

TEST_F(FatVolumeTest, Fat32FsInfoKeepsTheFreeCountTrue) {
    VolumeShape s{80000, 1, 32, 2, 0, 630, true};
    std::vector<u8> img = BuildVolume(s);
    // FSInfo is in sector 1, with the free count at byte 488 and the hint for the next free
    // cluster at 492. The hint is spoilt before the device is made, so the mount meets it.
    Put32(img, 512 + 492, 0xFFFFFFF0); // a hint outside the volume
    tFatTestDevice dev(kFatDeviceTypeAta, img);
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    // A hint outside the volume is replaced by 2, the first data cluster.
    EXPECT_EQ(FatVolumeOf(0)->nextFreeHint, 2u);
    u64 before = FatGetFreeBytes(0);
    ASSERT_TRUE(PutFile("A:\\F.BIN", Pattern(10 * 512 + 1, 2)));
    // 10 * 512 + 1 bytes need an eleventh cluster for the last byte, at one sector per cluster.
    EXPECT_EQ(FatGetFreeBytes(0), before - 11 * 512);
    // The count on the medium is checked after the detach, by which time it has to be written
    // back.
    FatDetachDrive(0);
    EXPECT_EQ(Get32(dev.Memory(), 512 + 488), u32(before / 512 - 11));
    u32 hint = Get32(dev.Memory(), 512 + 492);
    EXPECT_GE(hint, 2u);
}

TEST_F(FatVolumeTest, FailedTransfersLatchButRequestsBeyondTheDeviceDoNot) {
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    u8 buf[512];
    // The volume's last sector is 3999, so this request starts just past the end and is refused
    // without marking the device as failed.
    EXPECT_FALSE(FatReadSectors(0, 4000, buf, 1));
    EXPECT_FALSE(dev.IsErrorLatched());
    // Sector 100 is the third of the four requested from 98, so the transfer fails part of the way
    // through.
    dev.failReadSector = 100;
    u8 big[4 * 512];
    // Filled with a non-zero byte, so that the zero found afterwards must come from the failed
    // read.
    std::memset(big, 0x5A, sizeof big);
    EXPECT_FALSE(FatReadSectors(0, 98, big, 4));
    EXPECT_TRUE(dev.IsErrorLatched());
    EXPECT_EQ(big[0], 0); // the caller's buffer is cleared
    EXPECT_EQ(FatGetLastError(), kFatErrTransfer);
    // The fault itself is gone, so the refusal that follows can come only from the latch.
    dev.failReadSector = -1;
    EXPECT_FALSE(FatReadSectors(0, 10, buf, 1)); // latched until the next mount clears it
}

TEST_F(FatVolumeTest, ChartFlagRefusesWrites) {
    VolumeShape s{4000, 1, 1, 2, 512, 12, false};
    tFatTestDevice dev(kFatDeviceTypeMmc, BuildVolume(s));
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    // Set after the attach, so the volume is already mounted when the flag starts to count.
    dev.SetChartFlag(true);
    i64 writes = dev.writes;
    EXPECT_EQ(FatOpen("A:\\NEW.TXT", kFatOpenWrite), -1);
    // A failed open is not enough: the refusal has to come before anything reaches the card.
    EXPECT_EQ(dev.writes, writes);
    dev.SetChartFlag(false);
}

} // namespace

} // namespace fat_volume_test
