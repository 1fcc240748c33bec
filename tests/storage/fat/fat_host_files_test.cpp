// Unit drive paths through the host file table reach the FAT layer's open files.
#include "host/files/host_file.h"
#include "storage/fat/fat_host_files.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

namespace fat_host_files_test {

using namespace fattest;

namespace {

// Follows one file through the host calls: created, closed, reopened by name, changed and read
// back. The FAT layer is reachable through host paths only between the install and remove calls.
TEST(FatHostFiles, OneSlotNamesTheFileInEveryCall) {
    FormattedCard card(16384);
    ASSERT_TRUE(card.mounted);
    FatInstallHostFileOps();
    i16 slot = HostFileOpen("A:\\Sonar log.slg", 1); // write, created
    ASSERT_GE(slot, 0);
    std::vector<u8> data = Pattern(10000, 1);
    EXPECT_EQ(HostFileWrite(slot, data.data(), u32(data.size())), 10000);
    EXPECT_EQ(HostFileClose(slot), 0);
    slot = HostFileOpen("A:\\Sonar log.slg", 2); // read and write an existing file
    ASSERT_GE(slot, 0);
    // Preset to 1 so that the check below shows the seek cleared it.
    u16 negative = 1;
    EXPECT_EQ(HostFileSeek(slot, 100, 0, &negative), 100u);
    EXPECT_EQ(negative, 0);
    u8 part[50];
    EXPECT_EQ(HostFileRead(slot, part, 50), 50u);
    EXPECT_TRUE(std::equal(part, part + 50, data.begin() + 100));
    EXPECT_EQ(HostFileTruncate(slot, 5000), 0);
    EXPECT_EQ(HostFileCommit(slot), 0);
    // Origin 2 counts from the end, so the returned position is the size left by the truncation.
    EXPECT_EQ(HostFileSeek(slot, 0, 2, &negative), 5000u);
    EXPECT_EQ(HostFileRead(slot, part, 1), 0u); // at the end
    EXPECT_EQ(HostFileClose(slot), 0);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\Sonar log.slg", &back));
    data.resize(5000);
    EXPECT_TRUE(back == data);
    EXPECT_EQ(HostFileOpen("A:\\missing.txt", 0), -1);
    FatRemoveHostFileOps();
    // The file still exists, so this open fails because the FAT operations are gone.
    EXPECT_EQ(HostFileOpen("A:\\Sonar log.slg", 0), -1);
}

} // namespace

} // namespace fat_host_files_test
