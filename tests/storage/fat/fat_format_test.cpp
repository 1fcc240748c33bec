// The card and drive formats on the medium: partition table, boot sectors, FSInfo,
// label, and refusals before anything is written.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

namespace fat_format_test {

using namespace fattest;

namespace {

// Copies exactly n bytes, zero bytes included, so a space-padded field such as an 11-byte label
// compares as a whole. The range is not checked: at + n must stay within m.
std::string Text(const std::vector<u8>& m, size_t at, size_t n) {
    return std::string(reinterpret_cast<const char*>(&m[at]), n);
}

// 65536 sectors make 1024 cylinders of 64. The volume starts at sector 32 and leaves out the last
// cylinder: 1023 * 64 - 32 = 65440 sectors.
TEST(FatFormat, CardOf1024Cylinders) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    const std::vector<u8>& m = card.device.Memory();
    // Partition entry 1: bootable, FAT16 below 65536 sectors, from sector 32.
    EXPECT_EQ(m[446], 0x80);
    EXPECT_EQ(m[446 + 4], 0x04);
    EXPECT_EQ(Get32(m, 446 + 8), 32u);
    EXPECT_EQ(Get32(m, 446 + 12), 65440u);
    EXPECT_EQ(m[446 + 5], 1);                     // end head
    // The last sector, 65471, lies in cylinder 1022 counted from 0. Its top two bits go into bits
    // 6 and 7 here, giving 0xE0 with sector 32; the low byte 0xFE follows in the next field.
    EXPECT_EQ(m[446 + 6], 32 | ((1022 >> 2) & 0xC0)); // end sector and cylinder bits
    EXPECT_EQ(m[446 + 7], u8(1022));
    EXPECT_EQ(Get16(m, 510), 0xAA55);
    EXPECT_NE(Text(m, 0, 218).find("Invalid partition table"), std::string::npos);
    EXPECT_NE(Text(m, 0, 218).find("Missing operating system"), std::string::npos);
    const size_t b = 32 * 512;
    EXPECT_EQ(Text(m, b + 3, 8), "MSDOS5.0");
    EXPECT_EQ(m[b], 0xEB);
    EXPECT_EQ(m[b + 13], 8);
    EXPECT_EQ(Get16(m, b + 17), 512);
    EXPECT_EQ(Get16(m, b + 19), 65440);
    EXPECT_EQ(Get16(m, b + 22), 32);
    EXPECT_EQ(Get32(m, b + 28), 32u);
    EXPECT_EQ(Text(m, b + 43, 11), "ZURUDU     ");
    EXPECT_EQ(Text(m, b + 54, 8), "FAT16   ");
    EXPECT_NE(Text(m, b, 402).find("Non-System disk or disk error"), std::string::npos);
    EXPECT_NE(Text(m, b, 402).find("Disk Boot failure"), std::string::npos);
    EXPECT_EQ(FatGetFatType(0), kFatType16);
    EXPECT_EQ(FatGetBytesPerCluster(0), 4096u);
    // A new volume has its whole cluster count free: the label sits in the fixed root directory
    // and takes no cluster. 8167 is also the count the plan gives for 65440 sectors.
    EXPECT_EQ(FatGetFreeBytes(0), 8167ull * 4096);
    EXPECT_TRUE(FatQueryPath(2, "A:\\ZURUDU"));
}

TEST(FatFormat, LargeDriveGetsFat32WithBackupAndFsInfo) {
    // 1026 cylinders of 4096 sectors (2 GiB) in memory would be heavy: the plan is
    // tested on the table; here a FAT32 drive of the smallest size that takes it.
    TempDir tmp;
    std::string img = tmp / "drive.img";
    ASSERT_TRUE(MakeSparse(img, 1026ull * 4096));
    tFatTestDevice dev(kFatDeviceTypeAta, img);
    DetachOnExit detach;
    FatBindDevice(0, &dev);
    ASSERT_TRUE(FatFormatVolume(0, 0));
    // Sixteen sectors reach past sector 12, the last one checked, so the 2 GiB image is not read
    // whole.
    std::vector<u8> head(16 * 512);
    ASSERT_TRUE(dev.ReadSectors(0, 16, head.data()));
    // The drive format has no partition table: sector 0 is itself the boot sector, and the mount
    // below has to accept that.
    EXPECT_EQ(head[0], 0xEB);
    EXPECT_EQ(head[1], 0x58);
    EXPECT_EQ(Text(head, 82, 8), "FAT32   ");
    EXPECT_EQ(Text(head, 71, 11), "ZURUDU     ");
    EXPECT_EQ(Get16(head, 14), 32);
    // The next fields name the root directory's first cluster, the FSInfo sector and the backup
    // boot sector; the checks below look for copies where these fields point.
    EXPECT_EQ(Get32(head, 44), 2u);
    EXPECT_EQ(Get16(head, 48), 1);
    EXPECT_EQ(Get16(head, 50), 6);
    EXPECT_EQ(Get32(head, 28), 256u); // hidden: at least one track
    EXPECT_TRUE(std::equal(head.begin(), head.begin() + 512, head.begin() + 6 * 512));
    for (size_t s : {1u, 7u}) {
        EXPECT_EQ(Get32(head, s * 512), 0x41615252u);
        EXPECT_EQ(Get32(head, s * 512 + 484), 0x61417272u);
        // 0xFFFFFFFF marks the free cluster count as unknown, so a reader has to count from the
        // FAT.
        EXPECT_EQ(Get32(head, s * 512 + 488), 0xFFFFFFFFu);
    }
    EXPECT_EQ(Get16(head, 2 * 512 + 510), 0xAA55);
    EXPECT_EQ(Get16(head, 12 * 512 + 510), 0xAA55);
    EXPECT_NE(Text(head, 0, 512).find("Press any key to restart"), std::string::npos);
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_EQ(FatGetFatType(0), kFatType32);
    EXPECT_TRUE(FatQueryPath(2, "A:\\ZURUDU"));
}

// The device counts its writes, so a case passes only if the format fails with the expected error
// and the count is still 0. The kind is tested too: a kind that is neither card nor drive gives a
// transfer error, not a geometry error.
TEST(FatFormat, RefusalsWriteNothing) {
    struct { const char* what; u16 type; u32 sectors; bool drive; u16 error; } cases[] = {
        {"one cylinder of the drive geometry", kFatDeviceTypeAta, 4096, true, kFatErrBadGeometry},
        {"card smaller than one cylinder", kFatDeviceTypeMmc, 63, false, kFatErrBadGeometry},
        {"card of two cylinders", kFatDeviceTypeMmc, 128, false, kFatErrBadGeometry},
        {"card beyond FAT16", kFatDeviceTypeMmc, 8388608, false, kFatErrBadGeometry},
        {"not a FAT-capable kind", 2, 65536, false, kFatErrTransfer},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::string img = tmp / "x.img";
        ASSERT_TRUE(MakeSparse(img, c.sectors));
        tFatTestDevice dev(c.type, img);
        DetachOnExit detach;
        FatBindDevice(0, &dev);
        EXPECT_FALSE(c.drive ? FatFormatVolume(0, 0) : FatFormatDrive(0));
        EXPECT_EQ(FatGetLastError(), c.error);
        EXPECT_EQ(dev.writes, 0);
    }
    tFatTestDevice dev(kFatDeviceTypeMmc, 65536);
    DetachOnExit detach;
    FatBindDevice(0, &dev);
    EXPECT_FALSE(FatFormatDrive(1)); // no card on drive 1
    EXPECT_EQ(FatGetLastError(), kFatErrTransfer);
    EXPECT_FALSE(FatFormatDrive(kFatDriveCount));
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
    // The device stays bound but now reports no medium. The write count below covers the three
    // failed calls on this device together.
    dev.present = false;
    EXPECT_FALSE(FatFormatDrive(0));
    EXPECT_EQ(dev.writes, 0);
}

TEST(FatFormat, FormattingAMountedCardReleasesIt) {
    FormattedCard card(16384);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(PutFile("A:\\OLD.TXT", Pattern(100, 1)));
    // This handle is left open on purpose: the format has to drop it along with the mount, or it
    // would point into a volume that no longer exists.
    i16 h = FatOpen("A:\\OLD.TXT", kFatOpenRead);
    ASSERT_GE(h, 0);
    ASSERT_TRUE(FatFormatDrive(0));
    EXPECT_FALSE(FatIsMounted(0));
    EXPECT_EQ(FatOpenFileCount(), 0);
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_TRUE(List("A:\\*").empty());
}

} // namespace

} // namespace fat_format_test
