// Drive layer over fixture trees: a fake mountinfo, sysfs and by-label folder.
#include "host/files/drives.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& p, const std::string& text) {
    // An ofstream does not create folders, so the parents are made first and fixture files can be
    // written in any order.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Builds a small copy of the system files the drive layer reads and points the layer at it, so the
// results don't depend on the disks of the machine running the tests.
class DrivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs apart; a folder left over under the same
        // name is removed before use.
        root_ = fs::temp_directory_path() / ("ff_drives_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        ::unsetenv("FISHFINDER_REMOVABLE");
        sources_.mountInfo = (root_ / "mountinfo").string();
        sources_.sysfs = (root_ / "sys").string();
        sources_.byLabel = (root_ / "by-label").string();
        fs::create_directories(sources_.byLabel);
        // sdb: removable disk with partition sdb1 (8:17); sda: fixed disk, sda1 (8:1);
        // mmcblk0 (179:0): removable whole disk.
        WriteText(root_ / "sys/block/sdb/removable", "1\n");
        // The partition folder has no `removable` file of its own: the flag sits one level up, in
        // the folder of its disk.
        WriteText(root_ / "sys/block/sdb/sdb1/partition", "1\n");
        WriteText(root_ / "sys/block/sda/removable", "0\n");
        WriteText(root_ / "sys/block/sda/sda1/partition", "1\n");
        WriteText(root_ / "sys/block/mmcblk0/removable", "1\n");
        fs::create_directories(root_ / "sys/dev/block");
        // The link names are the major:minor numbers that mountinfo gives in its third field. The
        // targets are relative to sys/dev/block, so ../../block leads to sys/block.
        fs::create_directory_symlink("../../block/sdb/sdb1", root_ / "sys/dev/block/8:17");
        fs::create_directory_symlink("../../block/sda/sda1", root_ / "sys/dev/block/8:1");
        fs::create_directory_symlink("../../block/mmcblk0", root_ / "sys/dev/block/179:0");
        SetDriveSources(&sources_);
    }
    void TearDown() override {
        // The layer was given a pointer to a member of this fixture, so it is taken back before
        // the fixture goes away.
        SetDriveSources(nullptr);
        ::unsetenv("FISHFINDER_REMOVABLE");
        fs::remove_all(root_);
    }
    fs::path root_;
    tDriveSources sources_;
};

TEST_F(DrivesTest, ParsesMountInfoWithEscapesAndOptionalFields) {
    // The number of optional fields varies, one in the first line and two in the second, and the
    // lone "-" ends them. \040 is an octal escape for a space. The last line stops after the file
    // system type, has no source, and is dropped like the garbage.
    std::vector<tMountEntry> m = ParseMountInfo(
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 8:17 / /media/u/MY\\040CARD rw shared:5 master:2 - vfat /dev/sdb1 rw\n"
        "garbage line\n"
        "41 22 0:5 / /dev rw - devtmpfs\n");
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[1].mountId, 40u);
    EXPECT_EQ(m[1].major, 8u);
    EXPECT_EQ(m[1].minor, 17u);
    EXPECT_EQ(m[1].mountPoint, "/media/u/MY CARD");
    EXPECT_EQ(m[1].source, "/dev/sdb1");
}

TEST_F(DrivesTest, RemovableMountsAndListedFoldersAreLettersInSortedOrder) {
    WriteText(root_ / "mountinfo",
              "22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
              "30 22 8:1 / /home rw - ext4 /dev/sda1 rw\n"
              "40 22 8:17 / /media/zcard rw - vfat /dev/sdb1 rw\n"
              "41 22 179:0 / /media/bsd rw - vfat /dev/mmcblk0 rw\n");
    fs::create_directories(root_ / "a_listed");
    std::string listed = (root_ / "a_listed").string();
    ::setenv("FISHFINDER_REMOVABLE", (listed + "/:" + listed + ":").c_str(), 1);
    // The variable names the same folder twice, once with a trailing slash, and ends in an empty
    // item; together they give one drive. The two cards come out sorted, although mountinfo has
    // them the other way round.
    std::vector<std::string> drives = ListRemovableDrives();
    ASSERT_EQ(drives.size(), 3u); // the fixed disk is never a drive; duplicates once
    EXPECT_EQ(drives[0], "/media/bsd");
    EXPECT_EQ(drives[1], "/media/zcard");
    EXPECT_EQ(drives[2], listed);
    std::string folder;
    // Letters start at D, so the third drive is F; lower case is accepted.
    EXPECT_TRUE(GetDriveFolder('f', &folder));
    EXPECT_EQ(folder, listed);
    EXPECT_TRUE(IsRemovableDriveLetter('D'));
    EXPECT_FALSE(IsRemovableDriveLetter('G'));
    EXPECT_FALSE(IsRemovableDriveLetter('C'));
    // '[' follows 'Z' in ASCII, so it tests the upper end of the letter range.
    EXPECT_FALSE(IsRemovableDriveLetter('['));
}

TEST_F(DrivesTest, VolumeLabelSerialFreeSpaceAndIdentity) {
    fs::path card = root_ / "card";
    fs::create_directories(card);
    struct stat st {};
    // The mountinfo line needs the device numbers the folder really has, so they are read here and
    // not made up.
    ASSERT_EQ(::stat(card.c_str(), &st), 0);
    // The folder's own file system is mounted at the card folder in this fixture.
    WriteText(root_ / "dev/sdz1", "");
    // The label is the name of the link, with its space written as \x20. The link resolves to the
    // root's dev/sdz1, the same file that mountinfo gives as the source, and that is how label and
    // mount are matched.
    fs::create_symlink("../dev/sdz1", root_ / "by-label/SONAR\\x20LOGS");
    WriteText(root_ / "mountinfo", "77 22 " + std::to_string(major(st.st_dev)) + ":" +
                                       std::to_string(minor(st.st_dev)) + " / " + card.string() +
                                       " rw - vfat " + (root_ / "dev/sdz1").string() + " rw\n");
    tVolumeInformation info;
    ASSERT_TRUE(GetVolumeInformation(card.string(), &info));
    EXPECT_EQ(info.label, "SONAR LOGS");
    EXPECT_NE(info.serial, kNoDrive);
    EXPECT_GT(info.totalBytes, 0u);
    u64 freeBytes = 0;
    EXPECT_TRUE(GetDiskFreeSpace(card.string(), &freeBytes));

    // Without a label the folder's name stands in; a different mount id changes the serial.
    fs::remove(root_ / "by-label/SONAR\\x20LOGS");
    // A fresh structure, so that the label of the first call cannot pass for the result of this
    // one.
    tVolumeInformation plain;
    ASSERT_TRUE(GetVolumeInformation(card.string(), &plain));
    EXPECT_EQ(plain.label, "card");
    // The serial does not depend on the label.
    EXPECT_EQ(plain.serial, info.serial);
    // The same folder as if mounted anew: the mount id goes from 77 to 78.
    WriteText(root_ / "mountinfo", "78 22 " + std::to_string(major(st.st_dev)) + ":" +
                                       std::to_string(minor(st.st_dev)) + " / " + card.string() +
                                       " rw - vfat /dev/sdz1 rw\n");
    EXPECT_NE(GetDriveIdentity(card.string()), info.serial);

    // The identity of a listed drive stays while it exists and is gone with it.
    ::setenv("FISHFINDER_REMOVABLE", card.c_str(), 1);
    // The listed folder is the only drive now and therefore gets D.
    u32 id = GetDriveLetterIdentity('D');
    EXPECT_NE(id, kNoDrive);
    EXPECT_EQ(GetDriveLetterIdentity('D'), id);
    // The variable and mountinfo both still name the folder; its absence alone must end the drive.
    fs::remove_all(card);
    EXPECT_EQ(GetDriveLetterIdentity('D'), kNoDrive);
    EXPECT_EQ(GetDriveLetterIdentity('E'), kNoDrive);
    EXPECT_FALSE(GetVolumeInformation(card.string(), &info));
}

} // namespace
