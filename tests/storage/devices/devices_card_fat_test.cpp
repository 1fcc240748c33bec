// FAT volumes on the simulated MMC card, end to end with dosfstools and mtools.
#include "storage/devices/device_kinds.h"
#include "storage/devices/mmc_card_device.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace devices_card_fat_test {

using namespace fattest;

namespace {

using fattest::Q;

class CardFatTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the path is set; each test makes the image in the size it needs.
        image_ = dir_ / "card.img";
    }
    TempDir dir_;
    std::string image_;
};

TEST_F(CardFatTest, OurFormatPassesFsckAndFilesCrossBothWays) {
    ASSERT_TRUE(MakeSparse(image_, 65536)); // 32 MiB
    std::unique_ptr<tFatBlockDevice> card(MakeCardSectorDeviceFromWord(0, ("mmc:" + image_).c_str()));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->IsPresent());
    DetachOnExit detach;
    FatBindDevice(0, card.get());
    ASSERT_TRUE(FatFormatDrive(0));
    ASSERT_TRUE(FatMountDrive(0));
    ASSERT_TRUE(PutFile("A:\\OURS.SLG", Pattern(70000, 1), 4096));
    // Detached and unbound before the host tools look, so that they examine a volume the FAT code
    // has finished with.
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);

    // The card holds a partition table; find the volume for the host tools.
    std::string out;
    u32 start = 0;
    {
        std::vector<u8> mbr = ReadFile(image_);
        ASSERT_GE(mbr.size(), 512u);
        // The first partition entry is at byte 446 and its start sector at +8, so the four bytes
        // at 454 are read. The size check before it keeps the copy within the vector.
        std::memcpy(&start, mbr.data() + 446 + 8, 4);
    }
    std::string volume = dir_ / "volume.img";
    // Copies from the volume's first sector on, since fsck.fat and mtools are given a bare volume
    // without the partition table in front.
    ASSERT_EQ(Shell("dd if=" + Q(image_) + " of=" + Q(volume) + " bs=512 skip=" + std::to_string(start) +
                    " conv=sparse status=none"),
              0);
    // With -n the check changes nothing, and status 0 means that it found no errors.
    EXPECT_EQ(Shell("fsck.fat -n " + Q(volume), &out), 0) << out;
    ASSERT_EQ(Shell("mtype -i " + Q(volume) + " ::/OURS.SLG > " + Q(dir_ / "ours.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "ours.out"), Pattern(70000, 1));

    // A file that mtools put on the volume reads back through the card.
    WriteFile(dir_ / "THEIRS.SLG", Pattern(12345, 2));
    ASSERT_EQ(Shell("mcopy -i " + Q(volume) + " " + Q(dir_ / "THEIRS.SLG") + " ::/"), 0);
    // Puts the changed volume back at the same sector. Without notrunc, dd would first cut the
    // card image off at the seek point.
    ASSERT_EQ(Shell("dd if=" + Q(volume) + " of=" + Q(image_) + " bs=512 seek=" + std::to_string(start) +
                    " conv=notrunc,sparse status=none"),
              0);
    // A new device object on the rewritten image, so that nothing the first one may remember takes
    // part in the reads.
    std::unique_ptr<tFatBlockDevice> again(MakeCardSectorDeviceFromWord(0, ("mmc:" + image_).c_str()));
    FatBindDevice(0, again.get());
    ASSERT_TRUE(FatMountDrive(0));
    std::vector<std::string> names = List("A:\\*.*");
    // Searched for by name, because OURS.SLG is on the volume as well.
    EXPECT_NE(std::find(names.begin(), names.end(), "THEIRS.SLG"), names.end());
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\THEIRS.SLG", &back));
    EXPECT_EQ(back, Pattern(12345, 2));
}

TEST_F(CardFatTest, Fat32CardFromMkfsReadsAndWrites) {
    // 2048 sectors are 1 MiB, so this makes 614400 sectors.
    ASSERT_TRUE(MakeSparse(image_, 300 * 2048)); // 300 MiB
    std::string out;
    // Here the file system starts at sector 0 with no partition table, so the card must also mount
    // a volume of that form. The host tools can then use the image directly, with no dd step.
    ASSERT_EQ(Shell("mkfs.fat -F 32 -s 1 " + Q(image_), &out), 0) << out;
    WriteFile(dir_ / "MAP.NV2", Pattern(200000, 4));
    ASSERT_EQ(Shell("mcopy -i " + Q(image_) + " " + Q(dir_ / "MAP.NV2") + " ::/"), 0);
    std::unique_ptr<tFatBlockDevice> card(MakeCardSectorDeviceFromWord(0, ("mmc:" + image_).c_str()));
    ASSERT_TRUE(card && card->IsPresent());
    // Declared after the card, so it is destroyed first, while the bound device still exists.
    DetachOnExit detach;
    FatBindDevice(0, card.get());
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_EQ(FatGetFatType(0), kFatType32);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\MAP.NV2", &back));
    EXPECT_EQ(back, Pattern(200000, 4));
    ASSERT_TRUE(PutFile("A:\\NEW.SLG", Pattern(30000, 5), 1000));
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
    EXPECT_EQ(Shell("fsck.fat -n " + Q(image_), &out), 0) << out;
    ASSERT_EQ(Shell("mtype -i " + Q(image_) + " ::/NEW.SLG > " + Q(dir_ / "new.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "new.out"), Pattern(30000, 5));
}

TEST_F(CardFatTest, MediaIdentityFollowsTheImage) {
    ASSERT_TRUE(MakeSparse(image_, 4096));
    std::unique_ptr<tFatBlockDevice> card(MakeCardSectorDeviceFromWord(0, ("mmc:" + image_).c_str()));
    ASSERT_TRUE(card && card->IsPresent());
    u32 id = CardSectorDeviceMedia(card.get());
    ASSERT_NE(id, 0xFFFFFFFFu);
    // A second look gives the same value: the identity belongs to the medium and does not count
    // the calls.
    EXPECT_EQ(CardSectorDeviceMedia(card.get()), id);
    // Renaming the image away plays the part of pulling the card; 0xFFFFFFFF is the answer for no
    // medium.
    ASSERT_EQ(std::rename(image_.c_str(), (image_ + ".away").c_str()), 0);
    EXPECT_EQ(CardSectorDeviceMedia(card.get()), 0xFFFFFFFFu);
    EXPECT_FALSE(card->IsPresent());
    ASSERT_EQ(std::rename((image_ + ".away").c_str(), image_.c_str()), 0);
    // The same file back under its name is the same card, so the old identity returns.
    EXPECT_EQ(CardSectorDeviceMedia(card.get()), id);
    EXPECT_TRUE(card->IsPresent());
    EXPECT_EQ(CardSectorDeviceMedia(nullptr), 0xFFFFFFFFu);
}

} // namespace

} // namespace devices_card_fat_test
