// Memory cards end to end: cardtool (the Flash package run from the command line) on an
// `mmc:` card image, checked against dosfstools and mtools; and the Flash server's
// presence check noticing the image going away and coming back.
#include "tests/support/flash_test_support.h"
#include "tests/storage/fat_craft.h"
#include "tests/support/fat_test_support.h"
#include "tests/support/card_image.h"

#include "tests/support/kernel_fixture.h"
#include "kernel/mailbox.h"
#include "storage/fat_device/fat_device.h"
#include "storage/flash/file_read.h"
#include "storage/flash/interface_flash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace cards_e2e_test {

namespace {

using fattest::ReadFile;
using fattest::Shell;
using fattest::TempDir;
using fattest::WriteFile;

using fattest::Q;

// The host's local date as mtools lists it.
std::string TodayIso() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

using fattest::CardToolPath;
using fftest::ThisProgramPath;

struct tCardCase {
    const char* label;
    u64 megabytes;
    // Empty: the card is formatted by cardtool (unless mformat); otherwise the mkfs.fat options.
    const char* mkfsOptions;
    bool mformat = false; // mformat, which writes no partition table
};

class CardToolCards : public ::testing::Test {
protected:
    void SetUp() override {
        tool_ = CardToolPath();
        ASSERT_EQ(access(tool_.c_str(), X_OK), 0) << "cardtool not built at " << tool_;
        image_ = dir_ / "card.img";
    }

    // Runs one cardtool command on the card in slot 0; the exit status, output in `out`.
    // `more` adds slots after the card's ("folder": Maps0 beside the base path).
    int CardTool(const std::string& command, std::string* out = nullptr, const std::string& more = "") {
        std::string text;
        int status = Shell("timeout 120 " + Q(tool_) + " --base " + Q(dir_ / "unit") + " --slot " +
                               Q("mmc:" + image_ + more) + " " + command,
                           &text);
        if (out) *out = text;
        return status;
    }

    // The image as mtools addresses the volume.
    std::string MtoolsImage() { return fftest::MtoolsVolume(image_); }

    void ExpectFsckClean(const char* when) { fftest::ExpectFsckClean(image_, dir_ / "volume.img", when); }

    TempDir dir_;
    std::string tool_;
    std::string image_;
};

class CardToolEndToEnd : public CardToolCards, public ::testing::WithParamInterface<tCardCase> {};

TEST_P(CardToolEndToEnd, FilesCrossBetweenCardToolAndHostToolsIntact) {
    const tCardCase& c = GetParam();
    std::string out;
    ASSERT_TRUE(fattest::MakeSparse(image_, c.megabytes * 2048));
    if (c.mformat) {
        ASSERT_EQ(Shell("mformat -i " + Q(image_) + " ::", &out), 0) << out;
    } else if (c.mkfsOptions[0]) {
        ASSERT_EQ(Shell(std::string("mkfs.fat ") + c.mkfsOptions + " " + Q(image_), &out), 0) << out;
    } else {
        ASSERT_EQ(CardTool("format 0 CARD", &out), 0) << out;
        EXPECT_NE(out.find("format: result 0"), std::string::npos) << out;
    }
    ExpectFsckClean("fresh volume");

    // `devices` reports the card's real size, and some of it in use (the FAT).
    ASSERT_EQ(CardTool("devices", &out), 0) << out;
    u64 bytes = c.megabytes << 20;
    EXPECT_NE(out.find("present=1 status=1 total=" + std::to_string(bytes) + " "), std::string::npos) << out;
    unsigned long long used = 0;
    const char* at = std::strstr(out.c_str(), "used=");
    ASSERT_NE(at, nullptr) << out;
    ASSERT_EQ(std::sscanf(at, "used=%llu", &used), 1);
    EXPECT_GT(used, 0u);
    EXPECT_LT(used, bytes / 10);

    // Files that mtools puts in, one in a folder, list and read back byte for byte.
    std::vector<u8> theirs = fattest::Pattern(150001, 1), deep = fattest::Pattern(8192 * 3, 2);
    WriteFile(dir_ / "THEIRS.SLG", theirs);
    WriteFile(dir_ / "DEEP.DAT", deep);
    ASSERT_EQ(Shell("mcopy -i " + MtoolsImage() + " " + Q(dir_ / "THEIRS.SLG") + " ::/", &out), 0) << out;
    ASSERT_EQ(Shell("mmd -i " + MtoolsImage() + " ::/LOGS", &out), 0) << out;
    ASSERT_EQ(Shell("mcopy -i " + MtoolsImage() + " " + Q(dir_ / "DEEP.DAT") + " ::/LOGS/", &out), 0) << out;

    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    EXPECT_NE(out.find("size=150001 type=2 \"Theirs.slg\""), std::string::npos) << out;
    EXPECT_NE(out.find("size=24576 type=0 \"Deep.dat\""), std::string::npos) << out;
    ASSERT_EQ(CardTool("get Theirs.slg " + Q(dir_ / "theirs.out"), &out), 0) << out;
    EXPECT_EQ(ReadFile(dir_ / "theirs.out"), theirs);
    ASSERT_EQ(CardTool("get Deep.dat " + Q(dir_ / "deep.out"), &out), 0) << out;
    EXPECT_EQ(ReadFile(dir_ / "deep.out"), deep);

    // Files that cardtool puts in read back through mtools: a ragged size, a whole number
    // of device blocks, and an empty file.
    struct {
        const char* name;
        std::vector<u8> bytes;
    } ours[] = {{"OURS.BIN", fattest::Pattern(200003, 3)}, {"EVEN.BIN", fattest::Pattern(8192 * 5, 4)},
                {"EMPTY.BIN", {}}};
    for (const auto& f : ours) {
        WriteFile(dir_ / f.name, f.bytes);
        ASSERT_EQ(CardTool(std::string("put 0 ") + Q(dir_ / f.name) + " " + f.name, &out), 0) << out;
        EXPECT_NE(out.find("close: result 0"), std::string::npos) << out;
    }
    // They carry the host's date, as any file copied onto a card does.
    ASSERT_EQ(Shell("mdir -i " + MtoolsImage() + " ::/OURS.BIN", &out), 0) << out;
    EXPECT_NE(out.find(TodayIso()), std::string::npos) << out;
    for (const auto& f : ours) {
        std::string back = dir_ / (std::string(f.name) + ".mtype");
        ASSERT_EQ(Shell("mtype -i " + MtoolsImage() + " ::/" + f.name + " > " + Q(back)), 0) << f.name;
        EXPECT_EQ(ReadFile(back), f.bytes) << f.name;
    }
    ExpectFsckClean("after writing");

    // The free space shrank by at least what was written.
    ASSERT_EQ(CardTool("devices", &out), 0) << out;
    unsigned long long usedAfter = 0;
    at = std::strstr(out.c_str(), "used=");
    ASSERT_NE(at, nullptr) << out;
    ASSERT_EQ(std::sscanf(at, "used=%llu", &usedAfter), 1);
    EXPECT_GE(usedAfter, used + 150001 + 24576 + 200003 + 8192 * 5);

    // A rename and an erase leave a volume that the host tools agree with.
    ASSERT_EQ(CardTool("mv Ours.bin MOVED.BIN", &out), 0) << out;
    ASSERT_EQ(CardTool("rm Theirs.slg", &out), 0) << out;
    ASSERT_EQ(Shell("mdir -b -i " + MtoolsImage() + " ::/", &out), 0) << out;
    EXPECT_NE(out.find("MOVED.BIN"), std::string::npos) << out;
    EXPECT_EQ(out.find("OURS.BIN"), std::string::npos) << out;
    EXPECT_EQ(out.find("THEIRS.SLG"), std::string::npos) << out;
    ASSERT_EQ(Shell("mtype -i " + MtoolsImage() + " ::/MOVED.BIN > " + Q(dir_ / "moved.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "moved.out"), ours[0].bytes);
    ExpectFsckClean("after rename and erase");

    // A file of a host folder copied onto the card keeps its own name, not its host path.
    ASSERT_EQ(Shell("mkdir -p " + Q(dir_ / "Maps0")), 0);
    std::vector<u8> host = fattest::Pattern(70000, 5);
    WriteFile(dir_ / "Maps0/HOST.DAT", host);
    ASSERT_EQ(CardTool("cp " + Q(dir_ / "Maps0/HOST.DAT") + " 0", &out, ",folder"), 0) << out;
    ASSERT_EQ(Shell("mtype -i " + MtoolsImage() + " ::/HOST.DAT > " + Q(dir_ / "host.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "host.out"), host);
    ExpectFsckClean("after a copy from a folder");
}

INSTANTIATE_TEST_SUITE_P(Cards, CardToolEndToEnd,
                         ::testing::Values(tCardCase{"OurFormat64MiB", 64, ""},
                                           tCardCase{"MkfsFat32_300MiB", 300, "-F 32 -s 1"},
                                           tCardCase{"Mformat4MiB", 4, "", true},
                                           tCardCase{"Mformat64MiB", 64, "", true},
                                           tCardCase{"Mformat1GiB", 1024, "", true}),
                         [](const ::testing::TestParamInfo<tCardCase>& info) { return info.param.label; });

// A card whose folders are named twice at each of many levels, and with a volume label in
// a folder: every command finishes, each file is listed once, the card keeps the root's
// name and takes a new file. Once the crafted entries are undone, the host tools find
// the volume sound and the new file intact.
TEST_F(CardToolCards, SharedFoldersAreScannedOnceAndTheCardTakesWrites) {
    std::string out;
    ASSERT_TRUE(fattest::MakeSparse(image_, 65536));
    ASSERT_EQ(Shell("mkfs.fat -F 16 -n ROOTLBL " + Q(image_), &out), 0) << out;
    constexpr int kLevels = 34;
    std::vector<u8> deep = fattest::Pattern(20000, 3);
    std::vector<FatEntryLocation> crafted;
    {
        tFatTestDevice dev(kFatDeviceTypeMmc, image_);
        fattest::DetachOnExit detachDev;
        ASSERT_TRUE(fattest::Attach(&dev));
        std::string folder = "A:";
        for (int level = 1; level <= kLevels; ++level) {
            std::string child = folder + "\\D";
            ASSERT_TRUE(FatMakeDirectory(child.c_str()));
            FatEntryLocation at;
            ASSERT_TRUE(fattest::AddSecondName(folder, "E", child, &at));
            crafted.push_back(at);
            folder = child;
        }
        ASSERT_TRUE(fattest::PutFile((folder + "\\DEEP.SLG").c_str(), deep));
        FatEntryLocation at;
        ASSERT_TRUE(fattest::AddLabelEntry("A:\\D\\D", "SUBLABEL", &at));
        crafted.push_back(at);
    }

    ASSERT_EQ(CardTool("devices", &out), 0) << out;
    EXPECT_NE(out.find("0 type=3 present=1 status=1 "), std::string::npos) << out;
    EXPECT_NE(out.find("name=\"Rootlbl\""), std::string::npos) << out;
    ASSERT_EQ(CardTool("ls", &out), 0) << out;
    size_t first = out.find("\"Deep.slg\"");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("\"Deep.slg\"", first + 1), std::string::npos) << out;
    ASSERT_EQ(CardTool("get Deep.slg " + Q(dir_ / "deep.out"), &out), 0) << out;
    EXPECT_EQ(ReadFile(dir_ / "deep.out"), deep);
    std::vector<u8> added = fattest::Pattern(40000, 4);
    WriteFile(dir_ / "ADDED.SLG", added);
    ASSERT_EQ(CardTool("put 0 " + Q(dir_ / "ADDED.SLG") + " ADDED.SLG", &out), 0) << out;
    EXPECT_NE(out.find("close: result 0"), std::string::npos) << out;

    // Undo the craft: the second names and the folder's label become deleted entries.
    FILE* f = std::fopen(image_.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    for (const FatEntryLocation& at : crafted) {
        std::fseek(f, long(at.sector) * 512 + long(at.index) * 32, SEEK_SET);
        std::fputc(0xE5, f);
    }
    std::fclose(f);
    ExpectFsckClean("after the put");
    ASSERT_EQ(Shell("mtype -i " + Q(image_) + " ::/ADDED.SLG > " + Q(dir_ / "added.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "added.out"), added);
}

// --- Filling a card to its last cluster -------------------------------------------------------

struct tFillCase {
    const char* label;
    u64 megabytes;
    // "" : formatted by cardtool; "mkfs.fat ..." on the whole image; "mformat ..." in a
    // partition that starts at 32 KiB behind a partition table of our own.
    const char* format;
    u32 clusterBytes;
};

void PrintTo(const tFillCase& c, std::ostream* os) { *os << c.label; }

class CardToolFill : public CardToolCards, public ::testing::WithParamInterface<tFillCase> {
protected:
    void MakeCard() {
        const tFillCase& c = GetParam();
        std::string out;
        u64 sectors = c.megabytes * 2048;
        ASSERT_TRUE(fattest::MakeSparse(image_, sectors));
        std::string format = c.format;
        if (format.empty()) {
            ASSERT_EQ(CardTool("format 0 CARD", &out), 0) << out;
        } else if (format.rfind("mformat", 0) == 0) {
            constexpr u32 kStart = 64;
            std::vector<u8> table(512, 0);
            table[446 + 4] = 0x06;
            fattest::Put32(table, 446 + 8, kStart);
            fattest::Put32(table, 446 + 12, u32(sectors - kStart));
            table[510] = 0x55;
            table[511] = 0xAA;
            FILE* f = std::fopen(image_.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(table.data(), 1, table.size(), f), table.size());
            std::fclose(f);
            ASSERT_EQ(Shell(format + " -i " + Q(image_ + "@@" + std::to_string(kStart * 512)) + " -T " +
                                std::to_string(sectors - kStart) + " -h 2 -s 32 ::",
                            &out),
                      0)
                << out;
        } else {
            ASSERT_EQ(Shell(format + " " + Q(image_), &out), 0) << out;
        }
    }

    // Free bytes as `devices` reports them for the card.
    u64 FreeBytes() {
        std::string out;
        EXPECT_EQ(CardTool("devices", &out), 0) << out;
        unsigned long long total = 0, used = 0;
        const char* at = std::strstr(out.c_str(), "total=");
        if (!at || std::sscanf(at, "total=%llu used=%llu", &total, &used) != 2) {
            ADD_FAILURE() << out;
            return 0;
        }
        return total - used;
    }

    std::string Listing() {
        std::string out;
        EXPECT_EQ(CardTool("ls", &out), 0) << out;
        return out;
    }
};

// A file that fits exactly fills the card and is written whole; one byte more is refused
// and leaves nothing behind.
TEST_P(CardToolFill, AFileOfExactlyTheFreeSpaceIsWrittenWhole) {
    MakeCard();
    ExpectFsckClean("fresh volume");
    const u64 free = FreeBytes();
    ASSERT_GT(free, 0u);
    ASSERT_EQ(free % GetParam().clusterBytes, 0u);
    std::string out;

    std::vector<u8> data = fattest::Pattern(size_t(free) + 1, 11);
    WriteFile(dir_ / "fill.bin", data);
    EXPECT_NE(CardTool("put 0 " + Q(dir_ / "fill.bin") + " FILL.BIN", &out), 0) << out;
    EXPECT_EQ(Listing().find("Fill.bin"), std::string::npos);
    EXPECT_EQ(FreeBytes(), free);

    data.pop_back();
    WriteFile(dir_ / "fill.bin", data);
    ASSERT_EQ(CardTool("put 0 " + Q(dir_ / "fill.bin") + " FILL.BIN", &out), 0) << out;
    EXPECT_NE(out.find("close: result 0"), std::string::npos) << out;
    EXPECT_NE(Listing().find("size=" + std::to_string(free) + " type=0 \"Fill.bin\""), std::string::npos);
    EXPECT_EQ(FreeBytes(), 0u);
    ASSERT_EQ(Shell("mtype -i " + MtoolsImage() + " ::/FILL.BIN > " + Q(dir_ / "fill.out")), 0);
    EXPECT_EQ(ReadFile(dir_ / "fill.out"), data);
    ExpectFsckClean("after filling the card");
}

// A put that runs out of room part way (its folder took a cluster for the new entry, so the
// data no longer fits) fails and leaves no part of the file behind.
TEST_P(CardToolFill, APutThatRunsOutOfRoomLeavesNoPartialFile) {
    MakeCard();
    const u32 cluster = GetParam().clusterBytes;
    std::string out;
    ASSERT_EQ(Shell("mmd -i " + MtoolsImage() + " ::/LOGS", &out), 0) << out;
    // Fill the folder's first cluster: "." and ".." and one entry per empty file.
    std::string names;
    for (u32 i = 0; i + 2 < cluster / 32; ++i) {
        std::string name = "E" + std::to_string(i) + ".TXT";
        WriteFile(dir_ / name, {});
        names += " " + Q(dir_ / name);
    }
    ASSERT_EQ(Shell("mcopy -i " + MtoolsImage() + names + " ::/LOGS/", &out), 0) << out;
    const u64 free = FreeBytes();
    ASSERT_GT(free, u64(cluster));

    WriteFile(dir_ / "fill.bin", fattest::Pattern(size_t(free), 12));
    EXPECT_NE(CardTool("put 0 " + Q(dir_ / "fill.bin") + " " + Q("LOGS\\FILL.BIN"), &out), 0) << out;
    EXPECT_EQ(Listing().find("Fill.bin"), std::string::npos);
    ASSERT_EQ(Shell("mdir -b -i " + MtoolsImage() + " ::/LOGS", &out), 0) << out;
    EXPECT_EQ(out.find("FILL.BIN"), std::string::npos) << out;
    // Only the folder's new cluster stays in use.
    EXPECT_EQ(FreeBytes(), free - cluster);
    ExpectFsckClean("after the failed put");
}

INSTANTIATE_TEST_SUITE_P(Cards, CardToolFill,
                         ::testing::Values(tFillCase{"CardToolFormat1MiB", 1, "", 4096},
                                           tFillCase{"Mkfs512Fat16", 4, "mkfs.fat -s 1", 512},
                                           tFillCase{"Mkfs1K", 2, "mkfs.fat -s 2", 1024},
                                           tFillCase{"Mkfs4K", 2, "mkfs.fat -s 8", 4096},
                                           tFillCase{"Mkfs8K", 2, "mkfs.fat -s 16", 8192},
                                           tFillCase{"Mkfs32K", 4, "mkfs.fat -s 64", 32768},
                                           tFillCase{"Mformat512Fat12", 2, "mformat -c 1", 512},
                                           tFillCase{"Mformat2K", 2, "mformat -c 4", 2048}),
                         [](const ::testing::TestParamInfo<tFillCase>& info) { return info.param.label; });
// An image that is missing, empty or smaller than the smallest card is no card at all.
TEST_F(CardToolCards, NoCardWithoutAUsableImage) {
    struct {
        const char* label;
        long bytes; // -1: no file
    } cases[] = {{"missing", -1}, {"empty", 0}, {"one block", 512}, {"under four blocks", 2000}};
    for (const auto& c : cases) {
        std::remove(image_.c_str());
        if (c.bytes >= 0) WriteFile(image_, std::vector<u8>(size_t(c.bytes), 0));
        std::string out;
        ASSERT_EQ(CardTool("devices", &out), 0) << c.label << "\n" << out;
        EXPECT_NE(out.find("0 type=3 present=0 status=0 total=0 "), std::string::npos) << c.label << "\n" << out;
        EXPECT_NE(CardTool("format 0", &out), 0) << c.label << "\n" << out;
        EXPECT_EQ(ReadFile(image_).size(), size_t(c.bytes < 0 ? 0 : c.bytes)) << c.label << ": the image is untouched";
    }
}

// --- A raw ATA drive through cardtool: a read-only loop device (root only) --------------------

// Detaches the loop device whatever becomes of the test.
struct tLoopDevice {
    std::string path;
    ~tLoopDevice() {
        if (!path.empty()) Shell("losetup -d " + Q(path));
    }
};

TEST(CardToolAtaRaw, ReadOnlyLoopDriveServesSlotZeroAndRefusesWrites) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root for losetup";
    std::string tool = CardToolPath();
    ASSERT_EQ(access(tool.c_str(), X_OK), 0) << "cardtool not built at " << tool;
    TempDir dir;
    std::string image = dir / "drive.img", out;
    ASSERT_TRUE(fattest::MakeSparse(image, 65536));
    ASSERT_EQ(Shell("mkfs.fat -F 16 " + Q(image), &out), 0) << out;
    std::vector<u8> log = fattest::Pattern(100001, 7), lake = fattest::Pattern(9000, 8);
    WriteFile(dir / "LOG.SLG", log);
    WriteFile(dir / "LAKE.SLG", lake);
    ASSERT_EQ(Shell("mcopy -i " + Q(image) + " " + Q(dir / "LOG.SLG") + " ::/", &out), 0) << out;
    ASSERT_EQ(Shell("mmd -i " + Q(image) + " ::/maps", &out), 0) << out;
    ASSERT_EQ(Shell("mcopy -i " + Q(image) + " " + Q(dir / "LAKE.SLG") + " ::/maps/", &out), 0) << out;
    ASSERT_EQ(Shell("cp --sparse=always " + Q(image) + " " + Q(dir / "before.img")), 0);

    tLoopDevice loop;
    if (Shell("losetup -f --show -r " + Q(image), &loop.path) != 0 || loop.path.rfind("/dev/loop", 0) != 0) {
        std::string why = loop.path;
        loop.path.clear();
        GTEST_SKIP() << "losetup does not work here: " << why;
    }
    while (!loop.path.empty() && (loop.path.back() == '\n' || loop.path.back() == ' ')) loop.path.pop_back();
    auto cardtool = [&](const std::string& command, std::string* text, const std::string& before = "") {
        return Shell("timeout 120 " + Q(tool) + " --base " + Q(dir / "fishfinder") + " --slot " +
                         Q(before + "ata:raw=" + loop.path) + " " + command,
                     text);
    };

    // Slot 0 is the FAT layer's drive: the volume mounts in FAT mode at its full size.
    ASSERT_EQ(cardtool("devices", &out), 0) << out;
    EXPECT_NE(out.find("0 type=7 present=1 status=1 total=33554432 "), std::string::npos) << out;

    // A drive lists only the Flash server's map folders, and nothing fills that list, so
    // neither the root's file nor the one in "maps" shows, and neither can be fetched.
    ASSERT_EQ(cardtool("ls", &out), 0) << out;
    EXPECT_EQ(out.find("Log.slg"), std::string::npos) << out;
    EXPECT_EQ(out.find("Lake.slg"), std::string::npos) << out;
    EXPECT_NE(cardtool("get Log.slg " + Q(dir / "log.out"), &out), 0) << out;

    // Writing is refused, and the image keeps every byte.
    EXPECT_NE(cardtool("put 0 " + Q(dir / "LOG.SLG") + " NEW.SLG", &out), 0) << out;
    EXPECT_NE(cardtool("format 0", &out), 0) << out;
    EXPECT_NE(cardtool("label 0 DRIVE", &out), 0) << out;

    // Behind another slot the drive is served as well, as its own FAT drive, and still
    // refuses every write.
    ASSERT_EQ(Shell("mkdir -p " + Q(dir / "Maps0")), 0);
    ASSERT_EQ(cardtool("devices", &out, "folder,"), 0) << out;
    EXPECT_NE(out.find("1 type=7 present=1 status=1 total=33554432 "), std::string::npos) << out;
    EXPECT_NE(cardtool("format-unit 1", &out, "folder,"), 0) << out;
    EXPECT_NE(cardtool("put 1 " + Q(dir / "LOG.SLG") + " NEW.SLG", &out, "folder,"), 0) << out;
    EXPECT_EQ(Shell("cmp " + Q(image) + " " + Q(dir / "before.img"), &out), 0) << "the image changed: " << out;
    ASSERT_EQ(Shell("mtype -i " + Q(image) + " ::/LOG.SLG > " + Q(dir / "log.mtype")), 0);
    EXPECT_EQ(ReadFile(dir / "log.mtype"), log);
}

// --- The presence check over a real `mmc:` slot ------------------------------------------------

struct tNotice {
    u16 id;
    u16 device;
    bool operator==(const tNotice&) const = default;
};

std::vector<tNotice> Drain(tMailbox& box) {
    std::vector<tNotice> out;
    tMessageRef<> m;
    while (box.Poll(m) == 0) {
        if (m->messageId == kMsgFLNewDeviceReady)
            out.push_back({m->messageId, static_cast<tMsgFLNewDeviceReady*>(m.Get())->device});
        else if (m->messageId == kMsgFLDeviceRemoved)
            out.push_back({m->messageId, static_cast<tMsgFLDeviceRemoved*>(m.Get())->device});
    }
    return out;
}

// Runs in a process of its own (CardPresence below starts it): it registers the card
// kinds with the device factory, which no test can take back.
constexpr const char* kPresenceChildEnv = "FF_CARD_PRESENCE_CHILD";

class CardPresenceChild : public KernelFixture {
protected:
    void SetUp() override {
        if (!std::getenv(kPresenceChildEnv)) GTEST_SKIP() << "runs only as CardPresence's child";
        KernelFixture::SetUp();
        image_ = dir_ / "card.img";
        ASSERT_TRUE(fattest::MakeSparse(image_, 65536));
        std::string out;
        ASSERT_EQ(Shell("mkfs.fat " + Q(image_), &out), 0) << out;
        WriteFile(dir_ / "HELLO.TXT", fattest::Pattern(5000, 9));
        ASSERT_EQ(Shell("mcopy -i " + Q(image_) + " " + Q(dir_ / "HELLO.TXT") + " ::/", &out), 0) << out;
        InstallComponentRegistry();
        ComponentServer().ResetForTests();
        RegisterFatDeviceKinds();
        spec_ = "mmc:" + image_;
        SetSlotSpecOverride(spec_.c_str());
        FlashServerResetForTests();
        started_ = true;
    }
    void TearDown() override {
        if (!started_) return;
        KernelFixture::TearDown();
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests(); // frees the card device
    }

    void RunClient(std::function<void()> body) {
        tTask* flash = Spawn(145, "Flash", [] { FlashTaskEntry(); });
        tTask* worker = Spawn(90, "FlashProgrammer", [] { FlashProgrammerTaskEntry(); });
        tTask* client = Spawn(100, "Client", [this, body] {
            body();
            done_ = true;
        });
        MakeTaskReady(worker);
        MakeTaskReady(client);
        Start(flash);
        ASSERT_TRUE(done_) << "the client task finished";
    }

    TempDir dir_;
    std::string image_, spec_;
    bool started_ = false;
    bool done_ = false;
};

TEST_F(CardPresenceChild, RenamingTheImageAwayAndBackRemovesAndBringsBackTheCard) {
    std::vector<tNotice> atStart, away, back, still, swapped;
    u16 filesAway = 99, filesBack = 0, filesSwapped = 99;
    tFlashDeviceInfo infoAway, infoBack, infoSwapped;
    std::vector<u8> read;
    RunClient([&] {
        tInterfaceFlash flash;
        tMailbox box;
        flash.SubscribeNewDevice(1, box.Id());
        flash.SubscribeDeviceRemoved(2, box.Id());
        atStart = Drain(box);

        ASSERT_EQ(std::rename(image_.c_str(), (image_ + ".away").c_str()), 0);
        FlashServer().PingDevices();
        away = Drain(box);
        flash.GetFileCount(&filesAway);
        flash.GetDeviceRecord(0, infoAway);

        ASSERT_EQ(std::rename((image_ + ".away").c_str(), image_.c_str()), 0);
        FlashServer().PingDevices();
        back = Drain(box);
        flash.GetFileCount(&filesBack);
        flash.GetDeviceRecord(0, infoBack);
        tFlashFileInfo file;
        if (flash.GetFileInfo(0, file) == 0) {
            tFileRead in;
            if (in.Open(file.fileId, true) == 1) {
                read.resize(size_t(in.Length()));
                if (in.Read(read.data(), in.Length()) != in.Length()) read.clear();
            }
        }

        // Nothing changed: no notice.
        FlashServer().PingDevices();
        still = Drain(box);

        // Another, larger card in its place: removed, then up with its own size.
        std::string other = dir_ / "other.img";
        if (fattest::MakeSparse(other, 131072) && Shell("mkfs.fat " + Q(other)) == 0 &&
            std::rename(other.c_str(), image_.c_str()) == 0) {
            FlashServer().PingDevices();
            swapped = Drain(box);
            flash.GetDeviceRecord(0, infoSwapped);
            flash.GetFileCount(&filesSwapped);
        }
    });
    EXPECT_EQ(atStart, (std::vector<tNotice>{{kMsgFLNewDeviceReady, 0}}));
    EXPECT_EQ(away, (std::vector<tNotice>{{kMsgFLDeviceRemoved, 0}}));
    EXPECT_EQ(filesAway, 0);
    EXPECT_EQ(infoAway.present, 0);
    EXPECT_EQ(back, (std::vector<tNotice>{{kMsgFLNewDeviceReady, 0}}));
    EXPECT_EQ(filesBack, 1);
    EXPECT_EQ(infoBack.present, 1);
    EXPECT_EQ(infoBack.totalBytes, 32u << 20);
    EXPECT_EQ(read, fattest::Pattern(5000, 9));
    EXPECT_TRUE(still.empty());
    EXPECT_EQ(swapped, (std::vector<tNotice>{{kMsgFLDeviceRemoved, 0}, {kMsgFLNewDeviceReady, 0}}));
    EXPECT_EQ(infoSwapped.present, 1);
    EXPECT_EQ(infoSwapped.totalBytes, 64u << 20);
    EXPECT_EQ(filesSwapped, 0);
}

TEST(CardPresence, RenamingTheImageAwayAndBackRemovesAndBringsBackTheCard) {
    std::string out;
    int status = Shell(std::string(kPresenceChildEnv) + "=1 " + Q(ThisProgramPath()) +
                           " --gtest_filter=CardPresenceChild.RenamingTheImageAwayAndBackRemovesAndBringsBackTheCard",
                       &out);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
}

} // namespace

} // namespace cards_e2e_test
