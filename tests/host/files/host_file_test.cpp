/*
 * Tests file access through small slot numbers that stand for open files. An open takes the lowest
 * free slot, the other calls find their file by that number, and a close frees it again. Host
 * files and files on unit drives such as "A:" share the slots, but the latter go through a table
 * of functions that has to be installed first. The slot table outlives a single test, so the
 * fixture empties it at the end of each one.
 */
#include "host/files/host_file.h"
#include "host/files/host_path.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class HostFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Path() builds on dir_, so this has to come before the first WriteFile.
        dir_ = folder_.Path();
        WriteFile("data.bin", "0123456789");
    }
    void TearDown() override {
        // A slot left open would shift the numbers the next test expects. Closing a free one just
        // returns -1.
        for (i16 s = 0; s < kHostFileSlots; ++s) HostFileClose(s);
    }
    std::string Path(const char* name) const { return dir_ + "/" + name; }
    void WriteFile(const char* name, const std::string& text) {
        FILE* f = std::fopen(Path(name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    tTempFolder folder_{"host_file_test"};
    std::string dir_;
};

TEST_F(HostFileTest, SlotsAreTakenLowestFirstAndReused) {
    // Opening the same file twice gives two separate slots.
    EXPECT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), 0);
    EXPECT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), 1);
    EXPECT_EQ(HostFileClose(0), 0);
    EXPECT_EQ(FindFreeHostFileSlot(), 0);
    EXPECT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), 0);
    EXPECT_EQ(HostFileClose(5), -1); // free slot
    EXPECT_EQ(HostFileClose(-1), -1);
    EXPECT_EQ(HostFileClose(kHostFileSlots), -1);
}

TEST_F(HostFileTest, FullTableRefusesAndLeaksNothing) {
    for (i16 s = 0; s < kHostFileSlots; ++s) ASSERT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), s);
    // With nothing free the search returns the slot count, one past the last valid slot.
    EXPECT_EQ(FindFreeHostFileSlot(), kHostFileSlots);
    // open() returns the lowest free descriptor. While this one is held, a descriptor left over
    // from the refused open would push the second probe beyond before + 1.
    int before = ::open("/dev/null", O_RDONLY);
    EXPECT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), -1);
    int after = ::open("/dev/null", O_RDONLY);
    EXPECT_EQ(after, before + 1); // the refused open left no descriptor behind
    ::close(before);
    ::close(after);
}

TEST_F(HostFileTest, ReadSeekAndTheirFailures) {
    i16 s = HostFileOpen(Path("data.bin").c_str(), 0);
    ASSERT_GE(s, 0);
    char buf[8] = {};
    EXPECT_EQ(HostFileRead(s, buf, 4), 4u);
    EXPECT_EQ(std::string(buf, 4), "0123");
    // Starts at 9 to show that the call writes it.
    u16 negative = 9;
    // The third argument counts from the start (0), the current position (1) or the end (2).
    // Moving by 0 from the current position just reports it.
    EXPECT_EQ(HostFileSeek(s, 0, 1, &negative), 4u);
    EXPECT_EQ(negative, 0);
    EXPECT_EQ(HostFileSeek(s, -2, 2, &negative), 8u);
    // A read that cannot be filled returns 0 and not the 2 bytes it found, yet the position moves
    // on to 10, as the later query shows.
    EXPECT_EQ(HostFileRead(s, buf, 4), 0u); // past the end: only 2 bytes were there
    EXPECT_EQ(HostFileSeek(s, 3, 3, &negative), 0u); // bad whence: position kept
    EXPECT_EQ(HostFileSeek(s, 0, 1, &negative), 10u);
    // 10 - 20 lies before the start. A result of 0 could also mean position 0, so the next call
    // asks where the file stands.
    EXPECT_EQ(HostFileSeek(s, -20, 1, &negative), 0u); // before the start: fails
    EXPECT_EQ(HostFileSeek(s, 0, 1, &negative), 10u);
    EXPECT_EQ(HostFileSeek(7, 0, 0, &negative), 0u); // free slot
    EXPECT_EQ(HostFileRead(7, buf, 1), 0u);
}

TEST_F(HostFileTest, OpenModes) {
    EXPECT_EQ(HostFileOpen(Path("missing.bin").c_str(), 0), -1);
    EXPECT_EQ(FindFreeHostFileSlot(), 0); // the failed open took no slot
    EXPECT_EQ(HostFileOpen(Path("missing.bin").c_str(), 2), -1); // read-write needs the file
    EXPECT_EQ(HostFileOpen(dir_.c_str(), 0), -1);                // a folder is no file

    i16 w = HostFileOpen(Path("new.bin").c_str(), 257); // write, created; only low bits count
    ASSERT_GE(w, 0);
    EXPECT_EQ(HostFileWrite(w, "abcdef", 6), 6);
    EXPECT_EQ(HostFileTruncate(w, 4), 0);
    EXPECT_EQ(HostFileCommit(w), 0);
    EXPECT_EQ(HostFileClose(w), 0);

    // 258 is 256 + 2, so the low bits ask for read-write, which needs the file made above.
    i16 rw = HostFileOpen(Path("new.bin").c_str(), 258);
    ASSERT_GE(rw, 0);
    u16 negative;
    EXPECT_EQ(HostFileSeek(rw, 0, 2, &negative), 4u);
    EXPECT_EQ(HostFileWrite(rw, "Z", 1), 1);
    HostFileSeek(rw, 0, 0, &negative);
    // Exactly the 4 bytes left by the truncation plus the "Z": asking for more would make the read
    // return 0.
    char buf[5];
    EXPECT_EQ(HostFileRead(rw, buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "abcdZ");
}

TEST_F(HostFileTest, UnitSpellingIsConvertedBeforeTheHostCall) {
    ASSERT_EQ(::mkdir(Path("Logs").c_str(), 0755), 0);
    WriteFile("Logs/Trip.SL2", "log");
    // Both folder and file name differ from the disk in case, and backslashes separate them; the
    // conversion finds the spelling that exists.
    std::string unitPath = dir_ + "\\LOGS\\trip.sl2";
    EXPECT_EQ(HostPathFromUnitPath(unitPath.c_str()), Path("Logs/Trip.SL2"));
    i16 s = HostFileOpen(unitPath.c_str(), 0);
    ASSERT_GE(s, 0);
    char buf[3];
    EXPECT_EQ(HostFileRead(s, buf, 3), 3u);
    // A new file in an existing folder keeps the name asked for.
    EXPECT_EQ(HostPathFromUnitPath((dir_ + "\\logs\\New.txt").c_str()), Path("Logs/New.txt"));
}

// A stand-in for the storage layer's drive operations.
int gUnitOpens = 0, gUnitCloses = 0;
// Opens succeed only for drive A, with handle 7, a number unrelated to the slot the caller gets.
// Reads fill the buffer with 'u', so the data can only have come from here.
const tUnitFileOps kFakeUnitOps = {
    [](const char* path, u32) -> i32 { ++gUnitOpens; return path[0] == 'A' ? 7 : -1; },
    [](i32, void* b, u32 n) -> i32 { std::memset(b, 'u', n); return i32(n); },
    [](i32, i64 off, u32) -> i64 { return off; },
    [](i32, const void*, u32 n) -> i32 { return i32(n); },
    [](i32, u32) -> i32 { return 0; },
    [](i32) -> i32 { return 0; },
    [](i32) -> i32 { ++gUnitCloses; return 0; },
};

TEST_F(HostFileTest, UnitDrivePathsGoToTheDriveOperations) {
    EXPECT_EQ(HostFileOpen("A:\\LOG.SL2", 0), -1); // no drive layer installed
    SetUnitFileOps(&kFakeUnitOps);
    i16 s = HostFileOpen("A:\\LOG.SL2", 0);
    ASSERT_GE(s, 0);
    EXPECT_EQ(HostFileOpen("B:\\X", 0), -1);
    // Getting s + 1 also shows that the failed open on B: took no slot.
    EXPECT_EQ(HostFileOpen(Path("data.bin").c_str(), 0), s + 1); // one slot space for both
    char buf[2];
    EXPECT_EQ(HostFileRead(s, buf, 2), 2u);
    EXPECT_EQ(buf[0], 'u');
    u16 negative;
    EXPECT_EQ(HostFileSeek(s, 12, 0, &negative), 12u);
    EXPECT_EQ(HostFileWrite(s, "ab", 2), 2);
    EXPECT_EQ(HostFileClose(s), 0);
    EXPECT_EQ(gUnitCloses, 1);
    // The drive slot is closed before its functions are removed; what is still open for TearDown
    // is a plain host file.
    SetUnitFileOps(nullptr);
}

} // namespace
