// Host-backed devices: card images, folders and drives, one file, and list files.
#include "host/files/drives.h"
#include "host/startup/executable_name.h"
#include "storage/storage_globals.h"
#include "storage/devices/device_kinds.h"
#include "storage/devices/directory_device.h"
#include "storage/devices/dos_device.h"
#include "storage/devices/file_device.h"
#include "storage/devices/registry_device.h"
#include "storage/flash/device_factory.h"
#include "storage/flash/flash_server.h"
#include "storage/flash/slot_table.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct tDeviceDeleter {
    // Devices made by MakeDevice go back through DeleteDevice, not through a plain delete.
    void operator()(tDevice* d) const { DeleteDevice(d); }
};
using tDevicePtr = std::unique_ptr<tDevice, tDeviceDeleter>;

class HostDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        BuildFlashServer(); // devices report new files to it
        root_ = folder_.Path();
        bin_ = root_ + "/bin";
        fs::create_directories(bin_);
        // Card images and the Maps folders are found beside this path, so it is set before any
        // device is made. The executable itself need not exist.
        SetExecutablePath((bin_ + "/fishfinder").c_str());
        ::unsetenv("FISHFINDER_REMOVABLE");
        // Drives come only from the listed folders here.
        sources_.mountInfo = root_ + "/no-mountinfo";
        sources_.sysfs = root_ + "/no-sys";
        // Hands over a pointer to a member of the fixture, so TearDown has to clear it before the
        // fixture dies.
        SetDriveSources(&sources_);
        // The next letter and the instance counters outlive a single test. Resetting them makes
        // the expected letters and instances independent of the order of the tests.
        SetDirectoryNextDriveLetter('D');
        RegisterStorageDeviceKinds();
        ResetDeviceInstanceCounters();
    }
    void TearDown() override {
        SetSlotSpecOverride(nullptr);
        // A single-file device tells the Flash server of a new file, which brings the
        // server up on this test's slots: give its devices back.
        FlashServerResetForTests();
        SetDriveSources(nullptr);
        ::unsetenv("FISHFINDER_REMOVABLE");
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        // Makes the missing parent folders, so a test can name a deep path at once. An existing
        // file is replaced, not appended to.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The result is a string of its own, so it stays valid after the local name and buffer are
    // gone.
    static std::string Name(tDevice& d, u16 h) {
        tString s;
        char text[4096];
        d.GetFileName(h, s).ToUtf8(text, sizeof text);
        return text;
    }

    tTempFolder folder_{"ff_devices_"};
    std::string root_, bin_;
    tDriveSources sources_;
};

TEST_F(HostDevicesTest, CardImagesAreMadeSparseReadZerosPastTheEndAndSpotReplacement) {
    // Cards 0 to 2 have an image, as the loop below shows; number 3 has none and cannot be opened.
    tDOSDevice absent(3);
    EXPECT_FALSE(absent.IsPresent());
    EXPECT_FALSE(absent.Open());
    for (u16 card = 0; card < 3; ++card) {
        tDOSDevice d(card);
        ASSERT_TRUE(d.Open()) << card;
        EXPECT_EQ(d.ImagePath(), bin_ + "/fishfinder.fl" + char('0' + card));
        struct stat st {};
        ASSERT_EQ(::stat(d.ImagePath().c_str(), &st), 0);
        // 8 MiB is 16384 sectors of 512 bytes, the count expected below.
        EXPECT_EQ(st.st_size, 8 << 20);
        // st_blocks counts units of 512 bytes; less than 1 MiB may really be allocated.
        EXPECT_LT(st.st_blocks * 512, 1 << 20); // sparse
        EXPECT_EQ(d.GetSectorCount(), 16384u);
    }
    tDOSDevice d(0);
    ASSERT_TRUE(d.Open());
    std::vector<u8> data(256 * 512);
    for (size_t i = 0; i < data.size(); ++i) data[i] = u8(i * 13 + 1);
    EXPECT_EQ(d.WriteSectors(100, 256, data.data()), 256u);
    // 256 sectors is the most for one call. One more is refused as a whole with 0, not shortened.
    EXPECT_EQ(d.WriteSectors(100, 257, data.data()), 0u);
    // The last sector is 16383, so a write of two would end one past the image; the sector that
    // would fit is not written either.
    EXPECT_EQ(d.WriteSectors(16383, 2, data.data()), 0u);
    std::vector<u8> back(256 * 512);
    ASSERT_TRUE(d.ReadSectors(100, 256, back.data()));
    EXPECT_EQ(back, data);

    // A short image: the bytes past its end read as zeros, never as an old buffer.
    u32 before = d.DetectMedia();
    d.Close();
    WriteFile(d.ImagePath() + ".new", std::string(700, 'x'));
    // Renaming a finished file over the old one makes it a different file, as swapping the card
    // would, where rewriting in place would keep the same one.
    fs::rename(d.ImagePath() + ".new", d.ImagePath());
    EXPECT_NE(d.DetectMedia(), before); // a replaced image is another card
    ASSERT_TRUE(d.Open());
    // The 0xEE fill makes bytes that the read leaves alone visible, so a short read cannot pass
    // for zeros.
    std::fill(back.begin(), back.end(), 0xEE);
    // Four sectors are 2048 bytes. The file ends at 700, inside the second sector, so that one is
    // part data and part zeros, and the last two are zeros throughout.
    ASSERT_TRUE(d.ReadSectors(0, 4, back.data()));
    EXPECT_EQ(back[699], 'x');
    for (size_t i = 700; i < 4 * 512; ++i) ASSERT_EQ(back[i], 0) << i;
}

TEST_F(HostDevicesTest, FolderListsSortedRegularFilesAndTheChartFolderInAnyCase) {
    std::string maps = bin_ + "/Maps0";
    for (int i = 0; i < 1030; ++i) {
        char name[32];
        // Created from f1029 down to f0000, so the order of creation cannot pass for the sorted
        // order.
        std::snprintf(name, sizeof name, "f%04d.slg", 1029 - i);
        WriteFile(maps + "/" + name, "x");
    }
    // Its name sorts before the files, so a listed folder would show up as handle 0.
    fs::create_directories(maps + "/aaa-folder");
    tDirectoryDevice big(0, 0);
    big.Mount();
    ASSERT_EQ(big.fileHandleCount, 1024);
    EXPECT_EQ(Name(big, 0), maps + "/f0000.slg");
    // 1030 files exist and 1024 are kept. As the last is f1023, the names were sorted before the
    // list was cut, and f1024 to f1029 are what is left out.
    EXPECT_EQ(Name(big, 1023), maps + "/f1023.slg");
    EXPECT_TRUE(big.IsPresent());
    EXPECT_EQ(big.DetectMedia(), 1u);

    fs::remove_all(maps);
    WriteFile(maps + "/b.slg", "hello");
    WriteFile(maps + "/CHARTLIB/charts/chart.nv2", std::string(1000, 'c'));
    tDirectoryDevice d(0, 0);
    d.Mount();
    ASSERT_EQ(d.fileHandleCount, 2);
    EXPECT_EQ(Name(d, 1), maps + "/CHARTLIB/charts/chart.nv2");
    EXPECT_EQ(d.GetFileSize(1), 1000);
    // The position is in bytes: the block begins at byte 512 of the 1000, so index 488 is the
    // first past the end.
    const u8* block = d.ReadBlock(1, 512);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[0], 'c');
    EXPECT_EQ(block[1000 - 512], 0); // past the end: zeros
    tString name;
    char text[64];
    d.GetDeviceName(name).ToUtf8(text, sizeof text);
    EXPECT_STREQ(text, "Map directory");
}

TEST_F(HostDevicesTest, FolderCreatesNewFilesOnlyAndCutsThemToTheWrittenLength) {
    std::string maps = bin_ + "/Maps0";
    WriteFile(maps + "/old.slg", "keep me");
    fs::create_directories(maps + "/chartlib/CHARTS");
    tDirectoryDevice d(0, 0);
    u16 h = 0;
    // Before Mount a creation is refused with its own code, even though the folder exists on the
    // host.
    EXPECT_EQ(d.CreateFile(7, tString("new.slg"), {}, &h), kDirectoryNotMounted);
    d.Mount();
    std::vector<u8> data(100);
    for (int i = 0; i < 100; ++i) data[size_t(i)] = u8(i + 1);
    ASSERT_EQ(d.CreateFile(7, tString("new.slg"), {}, &h), 0);
    ASSERT_TRUE(d.WriteData(h, 0, data.data(), 100));
    // Setting the length also finishes the writing, which is why the file has to be reopened
    // before it can grow.
    ASSERT_TRUE(d.SetFileLength(h, 100));
    EXPECT_EQ(fs::file_size(maps + "/new.slg"), 100u);
    EXPECT_EQ(d.GetFileSize(h), 100);
    // The file carries the id given to CreateFile.
    EXPECT_EQ(d.GetFileId(h), 7u);
    EXPECT_EQ(ReadFile(maps + "/new.slg"), std::string(data.begin(), data.end()));
    // Closed by its length, the file opens for writing again and grows at its end.
    ASSERT_TRUE(d.ReopenForWrite(h));
    std::vector<u8> more(50, 0xEE);
    ASSERT_TRUE(d.WriteData(h, 100, more.data(), 50));
    ASSERT_TRUE(d.SetFileLength(h, 150));
    EXPECT_EQ(ReadFile(maps + "/new.slg"), std::string(data.begin(), data.end()) + std::string(50, '\xEE'));

    struct {
        const char* name;
        // 3 stands for a name that already exists, 5 for one that is not accepted: empty,
        // absolute, with a drive letter, with a folder part such as a/b, or with a step upwards,
        // even behind the chart folder.
        i32 result;
    } refused[] = {{"old.slg", 3},       {"new.slg", 3},        {"..\\x", 5},     {"/etc/x", 5},
                   {"a/b", 5},           {"..", 5},             {"", 5},          {"C:x", 5},
                   {"ChartLib\\Charts\\..\\x", 5}};
    for (auto& c : refused) EXPECT_EQ(d.CreateFile(8, tString(c.name), {}, &h), c.result) << c.name;
    EXPECT_EQ(ReadFile(maps + "/old.slg"), "keep me");
    EXPECT_FALSE(fs::exists(root_ + "/x"));
    // The chart folder is the folder part that is accepted. It is matched in any case, and the
    // file lands in the existing chartlib/CHARTS instead of a second folder spelled differently.
    ASSERT_EQ(d.CreateFile(9, tString("CHARTLIB\\charts\\n.nv2"), {}, &h), 0);
    EXPECT_TRUE(fs::exists(maps + "/chartlib/CHARTS/n.nv2"));
    d.SetFileLength(h, 0);
    d.Mount();
    // old.slg, new.slg and n.nv2. Mounting again rebuilds the list and does not add to the entries
    // made by CreateFile.
    EXPECT_EQ(d.fileHandleCount, 3); // each file once
}

TEST_F(HostDevicesTest, DriveInstanceFollowsTheRemovableListAndMovesItsLetterOn) {
    tDirectoryDevice none(1, 1);
    EXPECT_EQ(none.DetectMedia(), kNoMedia);
    // A look that finds nothing tries D, E and F and leaves the next letter at G.
    EXPECT_EQ(DirectoryNextDriveLetter(), 'G'); // three letters tried
    EXPECT_FALSE(none.IsPresent());
    none.Mount();
    EXPECT_EQ(none.present, 0);
    SetDirectoryNextDriveLetter('Y');
    EXPECT_EQ(none.DetectMedia(), kNoMedia);
    // From Y the three letters tried are Y, Z and D, so the next one is E.
    EXPECT_EQ(DirectoryNextDriveLetter(), 'E'); // past 'Z' back to 'D'

    SetDirectoryNextDriveLetter('D');
    std::string stick = root_ + "/stick";
    WriteFile(stick + "/LOG.SLG", "log");
    ::setenv("FISHFINDER_REMOVABLE", stick.c_str(), 1);
    SetSlotSpecOverride("folder,drive");
    // The second argument is the slot: slot 1 holds the word "drive", so this folder-type device
    // becomes a drive and finds the stick in the environment list.
    tDevicePtr drive(MakeDevice(kDeviceTypeFolder, 1));
    ASSERT_TRUE(drive);
    u32 id = drive->DetectMedia();
    ASSERT_NE(id, kNoMedia);
    EXPECT_EQ(static_cast<tDirectoryDevice*>(drive.get())->DriveLetter(), 'D');
    EXPECT_EQ(drive->DetectMedia(), id); // stable while it stays
    drive->Mount();
    EXPECT_EQ(drive->fileHandleCount, 1);
    EXPECT_EQ(Name(*drive, 0), stick + "/LOG.SLG");
    tString label;
    char text[64];
    drive->GetDeviceName(label).ToUtf8(text, sizeof text);
    // The label is the last part of the folder's path.
    EXPECT_STREQ(text, "stick");
    fs::remove_all(stick);
    EXPECT_EQ(drive->DetectMedia(), kNoMedia);
}

TEST_F(HostDevicesTest, SlotWordsSelectKindsAndArguments) {
    std::string single = root_ + "/one.slg";
    std::string list = root_ + "/files.lst";
    SetSlotSpecOverride(("folder:2, file:" + single + ",list:" + list + ",bogus:1,drive").c_str());
    u32 types[kFlashSlots];
    // Five words give four slots: the unknown "bogus:1" is dropped and takes no slot, so "drive"
    // moves up to slot 3. The blank in front of "file" does no harm.
    ASSERT_EQ(GetSlotTable(types), 4);
    EXPECT_EQ(types[0], kDeviceTypeFolder);
    EXPECT_EQ(types[1], kDeviceTypeSingleFile);
    EXPECT_EQ(types[2], kDeviceTypeList);
    // A drive has the same type as a folder; the difference is in the device, which IsDrive tells
    // below.
    EXPECT_EQ(types[3], kDeviceTypeFolder);
    tDevicePtr folder(MakeDevice(types[0], 0));
    ASSERT_TRUE(folder);
    // The number behind the colon becomes the instance, which in turn picks the folder Maps2.
    EXPECT_EQ(folder->instance, 2);
    folder->Mount();
    EXPECT_EQ(static_cast<tDirectoryDevice*>(folder.get())->Root(), bin_ + "/Maps2");
    tDevicePtr drive(MakeDevice(types[3], 3));
    EXPECT_TRUE(static_cast<tDirectoryDevice*>(drive.get())->IsDrive());

    tDevicePtr file(MakeDevice(types[1], 1));
    ASSERT_TRUE(file);
    file->Mount();
    EXPECT_EQ(file->fileHandleCount, 0);
    // Starts at 5 so that the 0 expected below must have been stored by CreateFile.
    u16 h = 5;
    ASSERT_EQ(file->CreateFile(3, tString("ignored"), {}, &h), 0);
    EXPECT_EQ(h, 0);
    std::vector<u8> unit(8192, 'z');
    ASSERT_TRUE(file->WriteBlock(0, 0, unit.data()));
    // Data arrives in a whole unit of 8192 bytes; the length set afterwards cuts the host file to
    // the 100 that count.
    ASSERT_TRUE(file->SetFileLength(0, 100));
    EXPECT_EQ(ReadFile(single), std::string(100, 'z'));
    EXPECT_EQ(file->GetFileSize(0), 100);
    EXPECT_EQ(file->GetFileType(0), file->GetFileType(0));
    EXPECT_EQ(Name(*file, 0), single);
}

TEST_F(HostDevicesTest, ListFileRootsLongLinesAndAVanishedFile) {
    std::string a = root_ + "/data/a.slg";
    WriteFile(a, std::string(9000, 'a'));
    std::string list = root_ + "/files.lst";
    std::string text;
    // The same path fifty times, with blanks, a tab and a carriage return behind it. These are
    // trimmed, and repeated lines are not merged.
    for (int i = 0; i < 50; ++i) text += a + "  \t\r\n";
    // 259 characters is the longest path taken; the one of 260 is left out.
    std::string long259 = "/" + std::string(258, 'p');
    std::string long260 = "/" + std::string(259, 'q');
    text += long259 + "\n" + long260 + "\n\n";
    WriteFile(list, text);
    tRegistryDevice d(0, 0, list);
    d.Mount();
    // Fifty repeats and the path of 259 characters. That path names no existing file, so Mount
    // does not require one.
    EXPECT_EQ(d.fileHandleCount, 51);
    EXPECT_EQ(Name(d, 50), long259);
    ASSERT_EQ(d.Roots().size(), 1u);
    EXPECT_EQ(d.GetFileSize(0), 9000);
    u16 h = 0;
    EXPECT_EQ(d.CreateFile(1, tString("x"), {}, &h), 7);
    // A list takes no new files, and the refusal also sets the handle to the value for none.
    EXPECT_EQ(h, kNoFileHandle);

    u32 first = d.DetectMedia();
    EXPECT_EQ(d.DetectMedia(), first);
    EXPECT_EQ(d.ReadBlock(0, 0), nullptr); // not open
    ASSERT_TRUE(d.OpenHandle(0));
    const u8* block = d.ReadBlock(0, 8192);
    ASSERT_NE(block, nullptr);
    // 9000 - 8192 leaves 808 bytes in this block: index 807 is the last from the file, and 808 is
    // the first zero.
    EXPECT_EQ(block[807], 'a');
    EXPECT_EQ(block[808], 0);
    fs::remove(a);
    // The handle is still open, yet the read fails once the path is gone from the host.
    EXPECT_EQ(d.ReadBlock(0, 0), nullptr);
    EXPECT_NE(d.DetectMedia(), first); // the failed read forces a change
    d.CloseHandle(0);
    EXPECT_FALSE(d.OpenHandle(0));

    tRegistryDevice unset(0, 0, "");
    unset.Mount();
    EXPECT_EQ(unset.present, 0);
}

// Paths that name a FIFO, a folder or a device node are no files: opened they are refused
// at once (opened for reading, a FIFO would wait for a writer forever), and the
// single-file device does not write into them.
TEST_F(HostDevicesTest, NonRegularPathsAreRefusedWithoutWaiting) {
    std::string fifo = root_ + "/pipe.slg";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(root_ + "/folder.slg");
    const std::string paths[] = {fifo, root_ + "/folder.slg", "/dev/null"};
    // A call stuck opening the FIFO is let go by a writer, and fails the test.
    auto soon = [&](const std::string& what, auto call) {
        // The call runs on its own thread, so that one blocked in open can be noticed after three
        // seconds.
        auto result = std::async(std::launch::async, call);
        if (result.wait_for(std::chrono::seconds(3)) != std::future_status::ready) {
            ADD_FAILURE() << what << " waited";
            // The future of std::async waits for its thread when destroyed, so a stuck call has to
            // be freed, or the test itself would hang.
            while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
                // Opening a FIFO for writing with O_NONBLOCK fails while no reader is there, hence
                // the repeated attempts until the call returns.
                int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
                if (writer >= 0) ::close(writer);
            }
        }
        return result.get();
    };

    std::string list = root_ + "/files.lst";
    WriteFile(list, paths[0] + "\n" + paths[1] + "\n" + paths[2] + "\n");
    tRegistryDevice d(0, 0, list);
    d.Mount();
    // Mount lists the three paths without judging them; they are turned down when opened.
    ASSERT_EQ(d.fileHandleCount, 3);
    for (u16 h = 0; h < 3; ++h) {
        EXPECT_FALSE(soon("list entry " + paths[h], [&] { return d.OpenHandle(h); })) << paths[h];
        EXPECT_EQ(d.ReadBlock(h, 0), nullptr) << paths[h];
    }

    for (const std::string& path : paths) {
        tFileDevice file(0, 0, path);
        soon("single file " + path, [&] {
            file.Mount();
            return true;
        });
        u16 h = 5;
        // CreateFile answers 0 even for these paths, but no file is listed afterwards, and the
        // write and the length that follow are refused.
        EXPECT_EQ(soon("creating " + path, [&] { return file.CreateFile(3, tString("x"), {}, &h); }), 0) << path;
        EXPECT_EQ(file.fileHandleCount, 0) << path;
        std::vector<u8> unit(8192, 'z');
        EXPECT_FALSE(file.WriteBlock(0, 0, unit.data())) << path;
        EXPECT_FALSE(file.SetFileLength(0, 100)) << path;
    }
    // Nor is a list file that is a FIFO read.
    tRegistryDevice fromFifo(0, 0, fifo);
    soon("list file " + fifo, [&] {
        fromFifo.Mount();
        return true;
    });
    EXPECT_EQ(fromFifo.fileHandleCount, 0);
    // The FIFO is still a FIFO: nothing put a regular file in its place.
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// Files of 2 GiB and more report the largest size a file can show, on every kind.
TEST_F(HostDevicesTest, FileSizesOfTwoGiBAndMoreAreCappedNeverNegative) {
    struct {
        // 0x7FFFFFFF just fits an i32. 0x80000000 would turn negative if merely cast, and
        // 0x140000000 would lose its top bits and pass for a plausible 0x40000000.
        u64 bytes;
        i32 size;
    } cases[] = {{0x7FFFFFFFull, 0x7FFFFFFF}, {0x80000000ull, 0x7FFFFFFF}, {0xC0000000ull, 0x7FFFFFFF},
                 {0x140000000ull, 0x7FFFFFFF}, {12345, 12345}};
    std::string maps = bin_ + "/Maps0";
    std::string listText;
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::string path = maps + "/f" + std::to_string(i) + ".slg";
        WriteFile(path, "");
        fs::resize_file(path, cases[i].bytes); // sparse
        listText += path + "\n";
    }
    std::string list = root_ + "/files.lst";
    WriteFile(list, listText);
    tDirectoryDevice folder(0, 0);
    folder.Mount();
    tRegistryDevice listed(0, 0, list);
    listed.Mount();
    // The names f0 to f4 sort in table order and the list file is written in that order too, so
    // handle i is case i on both devices.
    ASSERT_EQ(folder.fileHandleCount, i32(std::size(cases)));
    ASSERT_EQ(listed.fileHandleCount, i32(std::size(cases)));
    for (u16 i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(folder.GetFileSize(i), cases[i].size) << i;
        EXPECT_EQ(listed.GetFileSize(i), cases[i].size) << i;
        tFileDevice single(0, 0, maps + "/f" + std::to_string(i) + ".slg");
        single.Mount();
        EXPECT_EQ(single.GetFileSize(0), cases[i].size) << i;
    }
}

// A list file that is no text (one line of many megabytes, NUL bytes) is read line by
// line in little memory; only its proper lines become files.
TEST_F(HostDevicesTest, ListFileOfOneHugeLineIsReadInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the address-space limit does not hold under sanitizers";
#endif
    std::string a = root_ + "/a.slg";
    WriteFile(a, "a");
    std::string list = root_ + "/files.lst";
    WriteFile(list, "");
    fs::resize_file(list, 96u << 20); // NUL bytes, no line end, sparse
    // Behind the huge line come a proper line, one with a NUL inside, and a last one without a
    // line end. The first and the last of these are the two that count.
    std::ofstream(list, std::ios::binary | std::ios::app) << "\n" << a << "\n" << a << std::string(1, '\0') << "x\n" << a;
    // The memory limit is set in a child process, so that the other tests keep their address
    // space.
    pid_t child = ::fork();
    if (child == 0) {
        // The list must fit in far less than the line's size.
        std::ifstream status("/proc/self/statm");
        // The first number in statm is the size of the whole address space, in pages.
        u64 pages = 0;
        status >> pages;
        rlimit limit{};
        // What the child already uses plus 32 MiB: a reader that kept the line of 96 MiB in memory
        // would run out.
        limit.rlim_cur = limit.rlim_max = rlim_t(pages * u64(::sysconf(_SC_PAGESIZE)) + (32u << 20));
        ::setrlimit(RLIMIT_AS, &limit);
        tRegistryDevice d(0, 0, list);
        // The number of files goes back as the exit status, and _exit leaves without running the
        // test program's own shutdown in the child.
        d.Mount();
        ::_exit(d.fileHandleCount);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 2); // the files listed
}

// Another image put in the card image's place is the card mounted next: the presence
// check's look opens it, so reads and writes reach the new file and not the old one.
TEST_F(HostDevicesTest, ACardImageReplacedByAnotherFileIsOpenedAnew) {
    std::unique_ptr<tFatBlockDevice> card(MakeCardSectorDeviceFromWord(0, "image:0"));
    ASSERT_TRUE(card);
    // The word "image:0" makes a tDOSDevice, which this cast relies on; it is needed for the path
    // of the image.
    auto* image = static_cast<tDOSDevice*>(card.get());
    std::vector<u8> sector(512, 'A');
    ASSERT_EQ(card->WriteSectors(1, 1, sector.data()), 1u);
    u32 first = CardSectorDeviceMedia(card.get());
    // Reporting a change while the file is the same must leave the identity alone.
    CardSectorDeviceMediaChanged(card.get()); // nothing changed
    EXPECT_EQ(CardSectorDeviceMedia(card.get()), first);

    // Moved away: the card keeps its file.
    std::string path = image->ImagePath();
    fs::rename(path, path + ".away");
    // No file at the path is not taken for a new card, so reading goes on from the file already
    // open.
    CardSectorDeviceMediaChanged(card.get());
    ASSERT_TRUE(card->ReadSectors(1, 1, sector.data()));
    EXPECT_EQ(sector[0], 'A');
    fs::rename(path + ".away", path);

    // Replaced: the new file is read and written.
    WriteFile(path + ".new", std::string(1024, 'B'));
    fs::rename(path + ".new", path);
    EXPECT_NE(CardSectorDeviceMedia(card.get()), first);
    // The identity differs as soon as the file is replaced, and this call then moves the reads and
    // writes over to the new file.
    CardSectorDeviceMediaChanged(card.get());
    ASSERT_TRUE(card->ReadSectors(1, 1, sector.data()));
    EXPECT_EQ(sector[0], 'B');
    std::fill(sector.begin(), sector.end(), 'C');
    ASSERT_EQ(card->WriteSectors(0, 1, sector.data()), 1u);
    // The write to sector 0 changed the first 512 bytes of the new file; sector 1 and the length
    // of 1024 are kept.
    EXPECT_EQ(ReadFile(path), std::string(512, 'C') + std::string(512, 'B'));

    // A folder in its place is no image; a file put back is read again.
    fs::remove(path);
    fs::create_directories(path);
    CardSectorDeviceMediaChanged(card.get());
    // Unlike a missing file, a folder at the path makes the card give up its old file, so the read
    // fails. A regular file put there later is picked up by the next change report.
    EXPECT_FALSE(card->ReadSectors(0, 1, sector.data()));
    fs::remove(path);
    WriteFile(path, std::string(512, 'D'));
    CardSectorDeviceMediaChanged(card.get());
    ASSERT_TRUE(card->ReadSectors(0, 1, sector.data()));
    EXPECT_EQ(sector[0], 'D');
}

// Blocks anywhere in a file of more than 4 GiB come from their own place in the file,
// whichever window was read before.
TEST_F(HostDevicesTest, FolderReadsTheLastBlocksOfAFileOfMoreThanFourGiB) {
    std::string path = bin_ + "/Maps0/big.slg";
    WriteFile(path, "first");
    // 4 GiB and 4096 bytes, so a size kept in 32 bits would shrink to 4096.
    fs::resize_file(path, 0x100001000ull); // sparse
    // The last block below 4 GiB, one 64 KiB below 4 GiB, and the last below 2 GiB, where a signed
    // 32-bit position would be close to its limit.
    const u32 positions[] = {0xFFFFFE00u, 0xFFFF0000u, 0x7FFFFE00u};
    {
        // Opened for input as well as output, because output alone would empty the file first.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        for (u32 at : positions) {
            f.seekp(std::streamoff(at));
            // The mark holds its own position, such as at4294966784 for 0xFFFFFE00, so data from a
            // wrong place cannot match.
            f << "at" << at;
        }
    }
    tDirectoryDevice d(0, 0);
    d.Mount();
    ASSERT_EQ(d.fileHandleCount, 1);
    for (u32 at : positions) {
        // Going back to the start before each far block makes the device move its window both
        // ways, so a stale window would show up as the wrong text.
        const u8* first = d.ReadBlock(0, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(first), 5), "first");
        const u8* block = d.ReadBlock(0, at);
        ASSERT_NE(block, nullptr) << at;
        std::string want = "at" + std::to_string(at);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(block), want.size()), want);
    }
}

} // namespace
