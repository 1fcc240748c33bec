// The FAT device in FAT mode: the volume scan and its skip rules, blocks through the host
// file table, creating, renaming and deleting files on a card formatted by the device.
#include "storage/storage_globals.h"
#include "storage/fat/fat_host_files.h"
#include "storage/fat_device/block_writer.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/flash_server.h"
#include "lib/time/datetime.h"
#include "tests/storage/fat_craft.h"
#include "tests/storage/fat_device/sector_card.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace fat_device_fat_mode_test {

using namespace fattest;

namespace {

// The card has 65536 sectors of 512 bytes, and MakeTree also uses this as the default size of its
// images.
constexpr u32 kCardSectors = 65536; // 32 MiB

// Turns a device string into one the checks can compare and print. The result ends at the first
// zero byte and at what fits the 512-byte buffer.
std::string Text(const tString& s) {
    char buffer[512];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

// A test card whose slot picks the drive letter: slot 0 answers to "A:" and slot 1 to "B:", as the
// slots test shows. The type matters to the scan, since a kDeviceTypeAta card lists only the map
// folders.
class tFatCard : public tSectorCard {
public:
    explicit tFatCard(tFatTestDevice& sectors, u32 type = kDeviceTypeMmc, u16 slot = 0)
        : tSectorCard(sectors, type, slot) {}
};

// Gives each test a freshly formatted FAT card in slot 0. Tests put files on it either through the
// device or behind its back through the FAT layer; in the second case they must call Mount again
// before the device lists them.
class FatDeviceFatMode : public ::testing::Test {
protected:
    // The flash server and the host file operations are in place before the first Mount. That
    // Mount finds a blank card and leaves status 0, and Format then builds the volume that the
    // tests work on.
    void SetUp() override {
        BuildFlashServer(); // the map folder tests ask it
        FatInstallHostFileOps();
        card_.Mount();
        ASSERT_EQ(card_.status, 0); // a blank card has neither a volume nor unit tables
        ASSERT_EQ(card_.Format(tString("SONARCARD")), 0);
        ASSERT_TRUE(card_.IsFatMode());
    }
    // Undoes SetUp in reverse: the card is flushed while the host file operations are still
    // installed.
    void TearDown() override {
        card_.Flush();
        FatRemoveHostFileOps();
    }
    // Handles can have gaps, so every handle is asked whether it holds a file. The set drops
    // duplicates, which is why the test of repeated folders collects its names in a multiset
    // instead.
    std::set<std::string> Listed() {
        std::set<std::string> names;
        for (u16 h = 0; h < card_.fileHandleCount; ++h) {
            if (!card_.IsValidFile(h)) continue;
            tString n;
            names.insert(Text(card_.GetFileName(h, n)));
        }
        return names;
    }
    bool Find(const char* path, u16* h) { return card_.FindFile(tString(path), h); }

    // The sectors are declared before the card, which is built on a reference to them, so they
    // also outlive it on destruction.
    tFatTestDevice sectors_{kDeviceTypeMmc, kCardSectors};
    tFatCard card_{sectors_};
};

// Of the six files only two are listed: the one in the root and the one two folders down in Data.
// The files in GPSData, Skins and ChartLib\Charts are passed over, and so is the hidden one in the
// root.
TEST_F(FatDeviceFatMode, ScanListsFilesAndSkipsTheFoldersAndTypesItShould) {
    u32 st = 0;
    card_.GetStatus(&st);
    // A FAT card reports 3 here, where a formatted card in unit mode reports 2.
    EXPECT_EQ(st, 3u);
    tString name;
    // The label was given as SONARCARD; the device shows an all-capital name with only its first
    // letter in capitals, and does the same for file names, as in ROOT.SLG and Root.slg.
    EXPECT_EQ(Text(card_.GetDeviceName(name)), "Sonarcard");
    ASSERT_TRUE(FatMakeDirectory("A:\\Data"));
    ASSERT_TRUE(FatMakeDirectory("A:\\Data\\Deep"));
    ASSERT_TRUE(FatMakeDirectory("A:\\GPSData"));
    ASSERT_TRUE(FatMakeDirectory("A:\\Skins"));
    ASSERT_TRUE(FatMakeDirectory("A:\\ChartLib"));
    ASSERT_TRUE(FatMakeDirectory("A:\\ChartLib\\Charts"));
    ASSERT_TRUE(PutFile("A:\\ROOT.SLG", Pattern(10, 1)));
    ASSERT_TRUE(PutFile("A:\\Data\\Deep\\TRACK.RTE", Pattern(20, 2)));
    ASSERT_TRUE(PutFile("A:\\GPSData\\POINTS.SLG", Pattern(5, 3)));
    ASSERT_TRUE(PutFile("A:\\Skins\\DAY.SLG", Pattern(5, 4)));
    ASSERT_TRUE(PutFile("A:\\ChartLib\\Charts\\AREA.NV2", Pattern(5, 5)));
    ASSERT_TRUE(PutFile("A:\\HIDDEN.SLG", Pattern(5, 6)));
    ASSERT_TRUE(FatSetAttributes("A:\\HIDDEN.SLG", kFatAttrHidden));
    // The files above were written past the device, so only a new scan brings them into its handle
    // table.
    card_.Mount();
    EXPECT_EQ(Listed(), (std::set<std::string>{"Root.slg", "Track.rte"}));
    // The chart file is not listed, yet it leaves its mark in chartFlag.
    EXPECT_EQ(card_.chartFlag, 1);
    u16 h = 0;
    // The lookup takes the full path and ignores case, while a file in a skipped folder is not
    // found even by its exact path.
    ASSERT_TRUE(Find("a:\\data\\deep\\track.rte", &h));
    EXPECT_EQ(card_.GetFileSize(h), 20);
    EXPECT_FALSE(Find("A:\\GPSData\\POINTS.SLG", &h));
}

// The 10000 bytes span two blocks of 8192: the first is full, and the second holds 1808 bytes of
// data followed by 6384 zeros. Each block is compared before the next ReadBlock, so the test does
// not rely on an earlier pointer staying good.
TEST_F(FatDeviceFatMode, ReadBlockGivesTheLastPartialBlockZeroFilled) {
    std::vector<u8> data = Pattern(10000, 9);
    ASSERT_TRUE(PutFile("A:\\PART.SLG", data));
    ASSERT_TRUE(PutFile("A:\\EMPTY.SLG", {}));
    card_.Mount();
    u16 h = 0, e = 0;
    ASSERT_TRUE(Find("A:\\PART.SLG", &h));
    ASSERT_TRUE(Find("A:\\EMPTY.SLG", &e));
    EXPECT_EQ(card_.ReadBlock(h, 0), nullptr); // not open
    ASSERT_TRUE(card_.OpenHandle(h));
    const u8* b0 = card_.ReadBlock(h, 0);
    ASSERT_TRUE(b0);
    EXPECT_EQ(std::memcmp(b0, data.data(), 8192), 0);
    const u8* b1 = card_.ReadBlock(h, 8192);
    ASSERT_TRUE(b1);
    EXPECT_EQ(std::memcmp(b1, data.data() + 8192, 10000 - 8192), 0);
    EXPECT_TRUE(std::all_of(b1 + (10000 - 8192), b1 + 8192, [](u8 v) { return v == 0; }));
    // Offset 24576 lies wholly past the end of the file, so there is no block to fill and the
    // result is null.
    EXPECT_EQ(card_.ReadBlock(h, 3 * 8192), nullptr);
    ASSERT_TRUE(card_.OpenHandle(e));
    // An empty file still gives a block at offset 0, all zeros, rather than null.
    const u8* z = card_.ReadBlock(e, 0);
    ASSERT_TRUE(z);
    EXPECT_TRUE(std::all_of(z, z + 8192, [](u8 v) { return v == 0; }));
    card_.CloseHandle(h);
    card_.CloseHandle(e);
    EXPECT_EQ(card_.ReadBlock(999, 0), nullptr);
}

// Follows one file through its whole life: create, allocate, write, set the length, rename and
// delete. The results are checked on the volume itself with GetFile and List as well as through
// the device.
TEST_F(FatDeviceFatMode, CreateWriteAndCloseReachTheVolume) {
    u16 h = kNoFileHandle;
    tCreateAttributes a;
    a.fileType = 3;
    tDateTime when;
    when.year = 2026, when.month = 12, when.day = 12, when.hour = 10, when.minute = 20, when.second = 30;
    a.date = when.ToSeconds();
    ASSERT_EQ(card_.CreateFile(11, tString("Log One.slg"), a, &h), 0);
    EXPECT_EQ(card_.GetFileId(h), 11u);
    std::vector<u8> data = Pattern(2 * 8192, 4);
    u64 freeBefore = card_.freeBytes;
    // The second block needs its own unit before it can be written; the unit mode test shows the
    // same order of calls.
    ASSERT_TRUE(card_.AllocateNextUnit(h));
    EXPECT_TRUE(card_.WriteBlock(h, 0, data.data()));
    EXPECT_TRUE(card_.WriteBlock(h, 8192, data.data() + 8192));
    EXPECT_LT(card_.freeBytes, freeBefore);
    // The two blocks make 16384 bytes on the card, and setting the length cuts the file back to
    // 12345. The expected data is shortened the same way before the comparison.
    ASSERT_TRUE(card_.SetFileLength(h, 12345));
    EXPECT_EQ(card_.GetFileSize(h), 12345);
    EXPECT_EQ(card_.GetFileDate(h), a.date); // the writer's date, not the volume's
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\Log One.slg", &back));
    data.resize(12345);
    EXPECT_EQ(back, data);

    u16 other = 0;
    // A listed name in another case counts as taken and gives 8. The handle, which started at 0,
    // must come back as kNoFileHandle so that a caller cannot go on with a real one.
    EXPECT_EQ(card_.CreateFile(12, tString("LOG ONE.SLG"), a, &other), 8);
    EXPECT_EQ(other, kNoFileHandle);
    ASSERT_EQ(card_.CreateFile(12, tString("Two.slg"), a, &other), 0);
    // In FAT mode a length of 0 leaves an empty file behind, which the last scan of this test
    // still lists. In unit mode the same call drops the file.
    ASSERT_TRUE(card_.SetFileLength(other, 0));
    // A rename onto another file's name gives 6, where creating a file with a taken name gives 8.
    EXPECT_EQ(card_.RenameFile(other, tString("log one.SLG")), 6);
    EXPECT_EQ(card_.RenameFile(h, tString("LOG ONE.slg")), 0); // its own name is left out
    EXPECT_EQ(card_.RenameFile(h, tString("Renamed.slg")), 0);
    // Just Renamed.slg and Two.slg are on the volume, so the refused create and the refused rename
    // left no entry behind.
    EXPECT_EQ(List("A:\\*.*").size(), 2u);
    EXPECT_TRUE(GetFile("A:\\Renamed.slg", &back));
    EXPECT_EQ(card_.DeleteFile(h), 0);
    // The handle no longer holds a file after the first delete, and a second one reports 2.
    EXPECT_EQ(card_.DeleteFile(h), 2);
    EXPECT_FALSE(GetFile("A:\\Renamed.slg", &back));
    card_.Mount();
    EXPECT_EQ(Listed(), (std::set<std::string>{"Two.slg"}));
}

// Entries the scan does not list still hold their names: a new file never opens them.
TEST_F(FatDeviceFatMode, CreateRefusesNamesThatExistUnlisted) {
    // Sets up three kinds of holder: a hidden file the scan skips, a listed file that also has a
    // short name, and a folder.
    ASSERT_TRUE(PutFile("A:\\SECRET.DAT", Pattern(100, 1)));
    ASSERT_TRUE(FatSetAttributes("A:\\SECRET.DAT", kFatAttrHidden));
    ASSERT_TRUE(PutFile("A:\\Long File Name.txt", Pattern(200, 2)));
    ASSERT_TRUE(FatMakeDirectory("A:\\Logs"));
    card_.Mount();
    EXPECT_EQ(Listed(), (std::set<std::string>{"Long File Name.txt"}));
    tCreateAttributes a;
    // The names are the hidden file's own, the same in lower case, the short alias of "Long File
    // Name.txt", and a folder. None matches a listed file name, so the refusal is 3 instead of the
    // 8 that a listed name gives.
    for (const char* name : {"SECRET.DAT", "secret.dat", "LONGFI~1.TXT", "logs"}) {
        SCOPED_TRACE(name);
        u16 h = 0;
        EXPECT_EQ(card_.CreateFile(1, tString(name), a, &h), 3);
        EXPECT_EQ(h, kNoFileHandle);
    }
    // The refusal must come before anything is opened for writing: the contents and the hidden
    // attribute are still as they were.
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\SECRET.DAT", &back));
    EXPECT_EQ(back, Pattern(100, 1));
    u16 attributes = 0;
    ASSERT_TRUE(FatGetAttributes("A:\\SECRET.DAT", &attributes));
    EXPECT_EQ(attributes, kFatAttrHidden);
    ASSERT_TRUE(GetFile("A:\\Long File Name.txt", &back));
    EXPECT_EQ(back, Pattern(200, 2));
}

// A character above U+FFFF takes two 16-bit units, a high half and then a low half: 0xD83D, 0xDC1F
// is U+1F41F and is accepted. A high half alone, a low half alone, a high half at the very end and
// the two in reverse order all give 1.
TEST_F(FatDeviceFatMode, NamesHoldingHalfASurrogatePairAreRefused) {
    struct {
        std::vector<u16> chars;
        i32 result;
    } cases[] = {
        {{'f', 0xD83D, 0xDC1F, '.', 'b'}, 0}, {{'f', 0xD83D, '.', 'b'}, 1}, {{'f', 0xDC1F, '.', 'b'}, 1},
        {{'f', 0xD83D}, 1},                   {{0xDC1F, 0xD83D}, 1},
    };
    for (const auto& c : cases) {
        tString name;
        // The names are built one unit at a time, because valid UTF-8 text cannot express half a
        // pair.
        for (u16 ch : c.chars) name.Append(ch);
        EXPECT_EQ(card_.CheckName(name), c.result) << Text(name);
    }
}

// The file type alone sends the file to ChartLib\Charts: the caller passes just "x.nv2", and the
// missing Charts folder is made on the way.
TEST_F(FatDeviceFatMode, ChartFilesGoToTheChartFolderAndStayProtected) {
    ASSERT_TRUE(FatMakeDirectory("A:\\ChartLib")); // an existing folder is no failure
    u16 h = kNoFileHandle;
    tCreateAttributes a;
    a.fileType = kChartFileType;
    ASSERT_EQ(card_.CreateFile(1, tString("x.nv2"), a, &h), 0);
    EXPECT_TRUE(FatIsDirectory("A:\\ChartLib\\Charts"));
    // Rename, reopening for writing and delete are all refused for a chart file, and so is a
    // format of the card that holds it.
    EXPECT_EQ(card_.RenameFile(h, tString("y.nv2")), 3);
    EXPECT_FALSE(card_.ReopenForWrite(h));
    EXPECT_EQ(card_.DeleteFile(h), 3);
    EXPECT_EQ(card_.Format(tString("X")), 3);
    // The writer can still finish the file it created: the protection does not cover setting the
    // length, and the empty file stays in the chart folder.
    ASSERT_TRUE(card_.SetFileLength(h, 0));
    std::vector<u8> back;
    EXPECT_TRUE(GetFile("A:\\ChartLib\\Charts\\x.nv2", &back));
}

// Cards in slots 0 and 1 at once: each mounts its own volume and formats only its own
// card, with the name a format gives ("Card N") as its label.
TEST(FatDeviceSlots, EachSlotMountsAndFormatsItsOwnCard) {
    // This test has no fixture, so it installs the host file operations itself and removes them at
    // the end.
    BuildFlashServer();
    FatInstallHostFileOps();
    tFatTestDevice first(kDeviceTypeMmc, kCardSectors), second(kDeviceTypeMmc, kCardSectors);
    tFatCard a(first, kDeviceTypeMmc, 0), b(second, kDeviceTypeMmc, 1);
    a.Mount();
    b.Mount();
    EXPECT_EQ(a.Format(tString("Card 1")), 0);
    EXPECT_TRUE(a.IsFatMode());
    EXPECT_TRUE(FatQueryPath(2, "A:\\CARD 1"));
    ASSERT_TRUE(PutFile("A:\\KEEP.SLG", Pattern(9000, 3)));
    // Keeps a copy of slot 0's whole medium, so that one stray sector written while slot 1 is
    // formatted shows up in the comparison.
    const std::vector<u8> firstBefore = first.Memory();

    EXPECT_EQ(b.Format(tString("Card 2")), 0);
    EXPECT_TRUE(b.IsFatMode());
    EXPECT_EQ(b.status, 1);
    EXPECT_TRUE(FatQueryPath(2, "B:\\CARD 2"));
    EXPECT_TRUE(first.Memory() == firstBefore) << "formatting slot 1 wrote to slot 0's card";
    ASSERT_TRUE(PutFile("B:\\NEW.SLG", Pattern(100, 4)));

    // Each lists its own files, by its own drive letter.
    a.Mount();
    b.Mount();
    auto names = [](tFATDevice& card) {
        std::set<std::string> found;
        for (u16 h = 0; h < card.fileHandleCount; ++h) {
            tString n;
            if (card.IsValidFile(h)) found.insert(Text(card.GetFileName(h, n)));
        }
        return found;
    };
    EXPECT_EQ(names(a), std::set<std::string>{"Keep.slg"});
    EXPECT_EQ(names(b), std::set<std::string>{"New.slg"});
    // Both cards have the same size, so the difference comes from their files: 9000 bytes on the
    // first card against 100 on the second.
    EXPECT_GT(b.freeBytes, a.freeBytes);
    a.Flush();
    b.Flush();
    FatRemoveHostFileOps();
}

TEST(FatDeviceMount, NoMediumLeavesTheDeviceAbsent) {
    tFatTestDevice sectors(kDeviceTypeMmc, 2048);
    // The medium is taken out before Mount, which must then leave the device absent with no name
    // and no free space. Both kinds of format answer 1.
    sectors.present = false;
    tFatCard card(sectors);
    card.Mount();
    EXPECT_EQ(card.present, 0);
    EXPECT_EQ(card.status, 0);
    EXPECT_EQ(card.freeBytes, 0u);
    tString name;
    EXPECT_TRUE(card.GetDeviceName(name).IsEmpty());
    EXPECT_EQ(card.Format(tString("X")), 1);
    EXPECT_EQ(card.FormatBrenmoor(tString("X")), 1);
}

// --- The scan on corrupt folder trees, on volumes of mkfs.fat -------------------------------

constexpr int kLevels = 32;

// "A:\D\D...\D", level folders deep ("A:" for 0).
std::string LevelFolder(int level) {
    // The root is "A:" without a backslash, a form FolderCluster accepts, and a file name can be
    // appended to any level with one separator.
    std::string path = "A:";
    for (int i = 0; i < level; ++i) path += "\\D";
    return path;
}

// LevelFile(2) is "A:\D\D\L2.SLG". The level is part of the name, so a listed name tells which
// folder it came from.
std::string LevelFile(int level) { return LevelFolder(level) + "\\L" + std::to_string(level) + ".SLG"; }

// A mkfs.fat volume labelled ROOTLBL holding a folder D in D ... kLevels deep, a file at
// every level (the root's too) and what `craft` adds; the image's bytes.
std::vector<u8> MakeTree(const std::function<bool()>& craft, const char* mkfsOptions = "-F 16 -n ROOTLBL",
                         u32 sectors = kCardSectors) {
    TempDir tmp;
    std::string img = tmp / "tree.img", out;
    EXPECT_TRUE(MakeSparse(img, sectors));
    EXPECT_EQ(Shell(std::string("mkfs.fat ") + mkfsOptions + " '" + img + "'", &out), 0) << out;
    {
        // The volume is attached only inside this block. The guard is declared after the device,
        // so it detaches before the device is destroyed, and both are gone before the image is
        // read back.
        tFatTestDevice dev(kDeviceTypeMmc, img);
        DetachOnExit detachDev;
        EXPECT_TRUE(Attach(&dev));
        // Levels go from the root down, since each folder needs its parent first. The corrupt
        // entries come last because they refer to folders made here.
        for (int level = 0; level <= kLevels; ++level) {
            if (level > 0) {
                EXPECT_TRUE(FatMakeDirectory(LevelFolder(level).c_str()));
            }
            EXPECT_TRUE(PutFile(LevelFile(level).c_str(), Pattern(100 + level, level)));
        }
        EXPECT_TRUE(craft());
    }
    return ReadFile(img);
}

// One kind of damage: craft runs on the attached volume after the regular tree is complete, and
// returns false when an entry could not be written.
struct tScanCase {
    const char* what;
    std::function<bool()> craft;
    std::vector<std::string> extraFiles; // listed besides the level files
};

// Each folder is entered once, by its first cluster, whatever names it or however its
// entries repeat; every file is listed once under the first path that reaches it.
TEST(FatDeviceScan, EachFolderIsScannedOnce) {
    // Declared outside the table because the last case adds the names of its extra files here, and
    // the loop needs them for the expected list.
    std::vector<std::string> fillers;
    const tScanCase cases[] = {
        {"two names for the folder of every level", [] {
             // Every level gets a second name E beside D for the same folder. A scan that followed
             // both names would meet 2 to the power of 32 paths to the deepest folder.
             for (int level = 1; level <= kLevels; ++level)
                 if (!AddSecondName(LevelFolder(level - 1), "E", LevelFolder(level))) return false;
             return true;
         }, {}},
        {"folders naming an ancestor, their parent and themselves", [] {
             // These entries point back up the tree or at their own folder, so a scan without a
             // record of visited clusters would go round until something else stopped it.
             return AddSecondName(LevelFolder(20), "UP", LevelFolder(5)) &&
                    AddSecondName(LevelFolder(kLevels), "TOP", LevelFolder(1)) &&
                    AddSecondName(LevelFolder(9), "PARENT", LevelFolder(8)) &&
                    AddSecondName(LevelFolder(12), "SELF", LevelFolder(12));
         }, {}},
        {"a folder naming the root", [] {
             // A folder entry with first cluster 0 stands for the root, which has to count as
             // already visited as well.
             u8 raw[kFatEntryBytes];
             FatMakeTemplate(raw, kFatAttrDirectory, 0, 0);
             return AddRawEntry(LevelFolder(3), "ROOT", raw);
         }, {}},
        {"a full folder whose chain loops", [&fillers] {
             // Level 10 fills its first cluster exactly, then its chain leads back to it.
             int entries = int(FatGetBytesPerCluster(0) / kFatEntryBytes) - 4; // ., .., D, L10.SLG
             // Each of these names fits 8.3 and takes one entry. With clusters of 2048 bytes, for
             // example, 64 entries less 4 give 60 files, F0.SLG to F59.SLG.
             for (int i = 0; i < entries; ++i) {
                 std::string name = "F" + std::to_string(i) + ".SLG";
                 fillers.push_back(name);
                 if (!PutFile((LevelFolder(10) + "\\" + name).c_str(), {})) return false;
             }
             return LoopFolderChain(LevelFolder(10));
         }, {}},
    };
    for (const tScanCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Must come before MakeTree, which runs the craft function that fills this list again.
        fillers.clear();
        tFatTestDevice sectors(kDeviceTypeMmc, MakeTree(c.craft));
        tFatCard card(sectors);
        FatInstallHostFileOps();
        card.Mount();
        ASSERT_EQ(card.status, 1);
        ASSERT_TRUE(card.IsFatMode());
        // A multiset keeps repeats, so a file listed twice makes the comparison fail.
        std::multiset<std::string> listed;
        for (u16 h = 0; h < card.fileHandleCount; ++h) {
            if (!card.IsValidFile(h)) continue;
            tString n;
            listed.insert(Text(card.GetFileName(h, n)));
        }
        std::multiset<std::string> expected;
        // The 33 level files run from L0.slg to L32.slg. Fillers get the lower-case extension that
        // the device shows, so F12.SLG is expected as F12.slg.
        for (int level = 0; level <= kLevels; ++level) expected.insert("L" + std::to_string(level) + ".slg");
        for (const std::string& f : fillers) expected.insert(f.substr(0, f.find('.')) + ".slg");
        EXPECT_EQ(listed, expected);
        u16 h = 0;
        // The deepest file is found by its plain path through the D folders, not by way of one of
        // the added names.
        EXPECT_TRUE(card.FindFile(tString(LevelFile(kLevels).c_str()), &h));
        tString name;
        EXPECT_EQ(Text(card.GetDeviceName(name)), "Rootlbl");
        // Mounting a damaged volume only reads it: nothing is repaired on the medium.
        EXPECT_EQ(sectors.writes, 0);
        card.Flush();
        FatRemoveHostFileOps();
    }
}

// The card's name is the root's volume label: a label entry in a folder is no name.
TEST(FatDeviceScan, OnlyTheRootsLabelNamesTheCard) {
    // The second case has no root label, so a label taken from a folder would show up as a name.
    // The third is FAT32, whose root is a cluster chain like any folder. FAT32 needs at least
    // 65525 clusters, and 65536 sectors at one per cluster fall short once the tables are taken
    // off, hence the larger volume.
    struct {
        const char* mkfsOptions;
        u32 sectors;
        const char* name;
    } cases[] = {{"-F 16 -n ROOTLBL", kCardSectors, "Rootlbl"},
                 {"-F 16", kCardSectors, ""},
                 {"-F 32 -s 1 -n ROOTLBL", 140000, "Rootlbl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mkfsOptions);
        // The stray labels sit in the first folder below the root and in the deepest one.
        tFatTestDevice sectors(kDeviceTypeMmc, MakeTree([] {
            return AddLabelEntry(LevelFolder(1), "SUBLABEL") && AddLabelEntry(LevelFolder(kLevels), "DEEPLBL");
        }, c.mkfsOptions, c.sectors));
        tFatCard card(sectors);
        FatInstallHostFileOps();
        card.Mount();
        ASSERT_EQ(card.status, 1);
        tString name;
        EXPECT_EQ(Text(card.GetDeviceName(name)), c.name);
        card.Flush();
        FatRemoveHostFileOps();
    }
}

TEST_F(FatDeviceFatMode, BlockWriterGathersWritesIntoWholeBlocks) {
    std::vector<u8> data = Pattern(5000, 3);
    i16 f = FatOpen("A:\\GAUGES.XML", kFatOpenWrite);
    ASSERT_GE(f, 0);
    tBlockWriter writer;
    EXPECT_FALSE(writer.Init(1000)); // not a power of two
    ASSERT_TRUE(writer.Init(512));
    // The pieces hit the edge cases of a 512-byte buffer: 1, 100 and 411 fill it exactly, 512
    // passes as a whole block, and 1500 spans several. Fill goes 1, 101, 0, 0, 476, 483, 392.
    const u32 pieces[] = {1, 100, 411, 512, 1500, 7, 2469};
    u32 at = 0;
    for (u32 n : pieces) {
        ASSERT_TRUE(writer.Write(f, data.data() + at, n));
        at += n;
        EXPECT_EQ(writer.Fill(), at % 512);
    }
    ASSERT_EQ(at, 5000u);
    // The last 392 bytes do not fill a block and reach the file only through this flush.
    ASSERT_TRUE(writer.Flush(f));
    EXPECT_FALSE(writer.Write(f, data.data(), 1)); // the buffer went with the flush
    ASSERT_EQ(FatClose(f), 0);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\GAUGES.XML", &back));
    EXPECT_EQ(back, data);
}

TEST_F(FatDeviceFatMode, ADriveListsOnlyItsMapFoldersWithoutDescending) {
    ASSERT_TRUE(FatMakeDirectory("A:\\Maps"));
    ASSERT_TRUE(FatMakeDirectory("A:\\Maps\\Inner"));
    ASSERT_TRUE(PutFile("A:\\ROOT.SLG", Pattern(10, 1)));
    ASSERT_TRUE(PutFile("A:\\Maps\\LAKE.SLG", Pattern(10, 2)));
    ASSERT_TRUE(PutFile("A:\\Maps\\Inner\\DEEP.SLG", Pattern(10, 3)));
    // Two devices share one medium here, so the first is flushed before the second mounts it.
    card_.Flush();
    tFatCard drive(sectors_, kDeviceTypeAta);
    tMapFolderList saved, list;
    FlashServer().GetMapFolders(saved);
    // With an empty list the drive mounts as FAT but lists nothing, not even the file in its root.
    FlashServer().SetMapFolders(list);
    drive.Mount();
    EXPECT_TRUE(drive.IsFatMode());
    EXPECT_EQ(drive.GetFileSize(0), 0);
    EXPECT_FALSE(drive.IsValidFile(0));
    // The name goes into entry 1 while entry 0 keeps its default, so the device has to look beyond
    // the first entry.
    list.folders[1] = tString("Maps");
    FlashServer().SetMapFolders(list);
    drive.Mount();
    u16 h = 0;
    EXPECT_TRUE(drive.FindFile(tString("A:\\Maps\\LAKE.SLG"), &h));
    EXPECT_FALSE(drive.FindFile(tString("A:\\Maps\\Inner\\DEEP.SLG"), &h));
    EXPECT_FALSE(drive.FindFile(tString("A:\\ROOT.SLG"), &h));
    // Puts back the list that this test replaced on the shared server. The checks since then are
    // all EXPECTs, so a failing one does not skip this line.
    FlashServer().SetMapFolders(saved);
    drive.Flush();
}

TEST_F(FatDeviceFatMode, AFailedWriteStopsTheFileAndReopenClearsIt) {
    u16 h = kNoFileHandle;
    tCreateAttributes a;
    a.fileType = 3;
    ASSERT_EQ(card_.CreateFile(5, tString("fail.slg"), a, &h), 0);
    std::vector<u8> data = Pattern(8192, 8);
    ASSERT_TRUE(card_.WriteBlock(h, 0, data.data()));
    // Sets the limit to the number of writes already made, so the very next one fails; -1 lifts it
    // again.
    sectors_.failAfterWrites = i32(sectors_.writes);
    EXPECT_FALSE(card_.WriteBlock(h, 8192, data.data()));
    // After one failed write the file takes neither more units nor more data, and the device
    // records the failure in errorLatch.
    EXPECT_FALSE(card_.AllocateNextUnit(h));
    EXPECT_FALSE(card_.WriteBlock(h, 8192, data.data()));
    EXPECT_EQ(card_.errorLatch, 1);
    card_.SetFileLength(h, 8192);
    sectors_.failAfterWrites = -1;
    card_.Mount(); // clears the latch
    EXPECT_EQ(card_.errorLatch, 0);
    u16 again = 0;
    ASSERT_TRUE(card_.FindFile(tString("A:\\fail.slg"), &again));
    FatDateTime when;
    // The second is even because FAT stores the time of a file in steps of two seconds; an odd one
    // could not come back unchanged.
    when.year = 2010, when.month = 6, when.day = 15, when.hour = 12, when.minute = 30, when.second = 20;
    FatSetDateTime(when);
    ASSERT_TRUE(card_.ReopenForWrite(again));
    EXPECT_TRUE(card_.WriteBlock(again, 0, data.data()));
    EXPECT_TRUE(card_.SetFileLength(again, 8192));
    tDateTime expected;
    expected.year = 2010, expected.month = 6, expected.day = 15, expected.hour = 12, expected.minute = 30,
    expected.second = 20;
    // A reopened file is dated by the clock set above, whereas CreateFile takes the date from its
    // attributes.
    EXPECT_EQ(card_.GetFileDate(again), expected.ToSeconds());
    // Puts the clock back to the default value so that 2010 does not carry over into later tests.
    FatSetDateTime(FatDateTime{});
}

} // namespace

} // namespace fat_device_fat_mode_test
