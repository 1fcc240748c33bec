// Interoperability with dosfstools (mkfs.fat, fsck.fat) and mtools (mcopy, mdir, mtype):
// our formats and changes must satisfy them, and their volumes must read back here.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

namespace fat_interop_test {

using namespace fattest;

namespace {

using fattest::Q;

// FAT width fsck.fat reports ("2 FATs, 16 bit entries"), 0 when it says nothing.
int FsckBits(const std::string& image) {
    // The exit code is ignored, since the width is read from the text even if fsck.fat complains;
    // -n keeps the image unchanged. Callers must treat 0 as no answer, not as a width.
    std::string out;
    Shell("fsck.fat -n -v " + Q(image), &out);
    std::smatch m;
    if (std::regex_search(out, m, std::regex("(\\d+) bit entries"))) return std::stoi(m[1]);
    return 0;
}

// Turns a type into the number fsck.fat prints, so the two can be compared directly; an unknown
// type gives 0.
int TypeBits(u16 type) { return type == kFatType12 ? 12 : type == kFatType16 ? 16 : type == kFatType32 ? 32 : 0; }

// Every file below a folder (path relative to the root, '/'-separated) with its size.
void Scan(const std::string& dir, const std::string& prefix, std::map<std::string, u32>* files, int depth = 0) {
    FatFindData f;
    // Folder names are collected first and entered only after the search is closed, so no two
    // searches are open at once, however deep the tree is.
    std::vector<std::string> folders;
    for (bool ok = FatFindFirst(&f, (dir + "\\*").c_str()); ok; ok = FatFindNext(&f)) {
        // Leaves out "." and "..", which would lead back into the same folders, and the volume
        // label, which is an entry but not a file.
        if (f.name[0] == '.' || (f.attributes & kFatAttrVolume)) continue;
        // Prefers the long name; without one, the 8.3 parts are joined, with a dot only if there
        // is an extension. The keys then match the names the tests wrote.
        std::string name = f.longName[0] ? f.longName : std::string(f.name) + (f.ext[0] ? std::string(".") + f.ext : "");
        if (f.attributes & kFatAttrDirectory)
            folders.push_back(name);
        else
            (*files)[prefix + name] = f.size;
    }
    FatFindClose(&f);
    // The root is depth 0, so files down to depth 9 are listed and nothing below that. A damaged
    // folder that contains itself therefore cannot recurse without end.
    if (depth > 8) return;
    for (const std::string& d : folders) Scan(dir + "\\" + d, prefix + d + "/", files, depth + 1);
}

// The expectation maps use '/' so the same key serves mtools and the host; "Logs/a.slg" becomes
// "A:\Logs\a.slg" here.
std::string ToFat(const std::string& rel) {
    std::string p = "A:\\" + rel;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

// --- a. Our formats -------------------------------------------------------------------

TEST(FatInterop, CardFormatsPassFsckAndShowTheLabel) {
    // The sizes from 32832 to 33024 lie around the change from FAT12 to FAT16: less 96 sectors,
    // 32832 gives a volume of 32736 sectors with 4084 clusters, and 32896 gives 32800 sectors with
    // 4091.
    const u32 sizes[] = {2880, 8320, 16384, 32768, 32832, 32896, 32960, 33024, 65536, 524288, 1048576, 2097152};
    TempDir tmp;
    for (u32 sectors : sizes) {
        SCOPED_TRACE(sectors);
        std::string img = tmp / "card.img", vol = tmp / "vol.img";
        // Both file names are used again for each size, so the last round's data has to go first.
        Shell("rm -f " + Q(img) + " " + Q(vol));
        ASSERT_TRUE(MakeSparse(img, sectors));
        tFatTestDevice dev(kFatDeviceTypeMmc, img);
        DetachOnExit detachDev;
        FatBindDevice(0, &dev);
        ASSERT_TRUE(FatFormatDrive(0));
        ASSERT_TRUE(FatMountDrive(0));
        u16 type = FatGetFatType(0);
        // The drive is detached and unbound before the tools open the image, so they see the
        // finished state and nothing here still holds the volume.
        FatDetachDrive(0);
        FatBindDevice(0, nullptr);
        // fsck.fat expects the boot sector at the start of the image. Skipping one block of 16384
        // bytes drops the 32 sectors in front of the volume, and conv=sparse keeps the copy small.
        ASSERT_EQ(Shell("dd if=" + Q(img) + " of=" + Q(vol) + " bs=16384 skip=1 conv=sparse status=none"), 0);
        std::string out;
        EXPECT_EQ(Shell("fsck.fat -n " + Q(vol), &out), 0) << out;
        EXPECT_EQ(FsckBits(vol), TypeBits(type));
        // mtools can read the volume inside the card image: @@16384 is its byte offset, 32 * 512.
        ASSERT_EQ(Shell("mdir -i " + Q(img) + "@@16384 ::", &out), 0) << out;
        EXPECT_NE(out.find("Volume in drive : is ZURUDU"), std::string::npos) << out;
    }
}

TEST(FatInterop, DriveFormatsPassFsck) {
    // One cylinder is refused. 1025 and 1026 lie on both sides of the change to FAT32: they leave
    // 4194048 and 4198144 sectors, which the plan turns into 65523 and 65579 clusters.
    const u32 cylinders[] = {1, 64, 512, 1024, 1025, 1026, 2048};
    TempDir tmp;
    for (u32 cyl : cylinders) {
        SCOPED_TRACE(cyl);
        std::string img = tmp / "drive.img";
        Shell("rm -f " + Q(img));
        ASSERT_TRUE(MakeSparse(img, u64(cyl) * 4096));
        tFatTestDevice dev(kFatDeviceTypeAta, img);
        DetachOnExit detachDev;
        FatBindDevice(0, &dev);
        bool ok = FatFormatVolume(0, 0);
        // The geometry gives away one whole cylinder, so a drive of one cylinder has nothing left
        // for a volume and has to be refused before any write.
        if (cyl == 1) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(FatGetLastError(), kFatErrBadGeometry);
            EXPECT_EQ(dev.writes, 0);
            FatBindDevice(0, nullptr);
            continue;
        }
        ASSERT_TRUE(ok);
        ASSERT_TRUE(FatMountDrive(0));
        u16 type = FatGetFatType(0);
        // Writing a file before fsck.fat runs checks the FATs and the directory after a change as
        // well as the bare format. The long name also has to reach mdir intact.
        ASSERT_TRUE(PutFile("A:\\Check file.txt", Pattern(70000, cyl)));
        FatDetachDrive(0);
        FatBindDevice(0, nullptr);
        std::string out;
        // Unlike the card, the drive image starts with the boot sector, so it is checked as it is,
        // without cutting a volume out.
        EXPECT_EQ(Shell("fsck.fat -n " + Q(img), &out), 0) << out;
        EXPECT_EQ(FsckBits(img), TypeBits(type));
        EXPECT_EQ(cyl >= 1026, type == kFatType32);
        ASSERT_EQ(Shell("mdir -i " + Q(img) + " ::", &out), 0) << out;
        EXPECT_NE(out.find("ZURUDU"), std::string::npos) << out;
        EXPECT_NE(out.find("Check file.txt"), std::string::npos) << out;
    }
}

// --- b. Their volumes -----------------------------------------------------------------

struct SourceTree {
    // The key is the path relative to the root with '/', the value the full content expected
    // there.
    std::map<std::string, std::vector<u8>> files;
};

// Writes a tree of files on the host for mcopy and returns the same content for comparison. The
// cluster size must be that of the volume under test, or the sizes below miss its boundaries.
SourceTree MakeTree(const std::string& root, u32 clusterBytes, bool big, bool smallRoot) {
    SourceTree t;
    // Sizes just below, at and just above a sector and a cluster; with 4096-byte clusters the last
    // three are 4095, 4096 and 4097. The empty file covers an entry that has no cluster.
    std::vector<u32> sizes = {0, 1, 511, 512, 513, clusterBytes - 1, clusterBytes, clusterBytes + 1};
    for (size_t i = 0; i < sizes.size(); ++i)
        t.files["F" + std::to_string(i) + ".BIN"] = Pattern(sizes[i], u32(i + 1));
    if (big) t.files["BIG.BIN"] = Pattern(5 << 20, 99);
    t.files["Long file name.txt"] = Pattern(1234, 5);
    t.files["Grüße.txt"] = Pattern(77, 6);
    // 251 + 4 = 255 characters, the longest name a FAT long name can hold.
    t.files[std::string(251, 'n') + ".txt"] = Pattern(10, 7);
    t.files["Nested/Deeper/Inner file.dat"] = Pattern(3000, 8);
    t.files["Nested/TOP.DAT"] = Pattern(40, 9);
    if (smallRoot) {
        // A root of 16 entries: everything but two files goes into a folder.
        SourceTree nested;
        // F1.BIN and F2.BIN stay in the root; other names move down one level, so "Nested/TOP.DAT"
        // becomes "Nested/Nested/TOP.DAT". The 255-character name alone needs 20 long-name entries
        // and one short one, more than a root of 16 can take.
        for (auto& [name, data] : t.files)
            nested.files[name.rfind("F1", 0) == 0 || name.rfind("F2", 0) == 0 ? name : "Nested/" + name] = data;
        t = nested;
    }
    for (auto& [name, data] : t.files) {
        std::string path = root + "/" + name;
        // Creates the parent folder of each file, which for a plain name is the root itself, so no
        // separate step is needed before the first file.
        Shell("mkdir -p " + Q(path.substr(0, path.rfind('/'))));
        WriteFile(path, data);
    }
    return t;
}

// Finds each file by its exact name in a full listing, then compares size and content. Files that
// are on the volume but not in the tree are not reported.
void ExpectTreeReadsBack(const SourceTree& t) {
    std::map<std::string, u32> listed;
    Scan("A:", "", &listed);
    for (auto& [name, data] : t.files) {
        // Cut to 40 characters because one of the names is 255 long.
        SCOPED_TRACE(name.substr(0, 40));
        auto it = listed.find(name);
        ASSERT_NE(it, listed.end());
        EXPECT_EQ(it->second, data.size());
        std::vector<u8> back;
        ASSERT_TRUE(GetFile(ToFat(name).c_str(), &back));
        EXPECT_TRUE(back == data);
    }
}

// One mkfs.fat call: its options and the image size in sectors of 512 bytes. smallRoot asks for
// the tree that fits a root directory of 16 entries.
struct MkfsCase {
    const char* what;
    const char* options;
    u64 sectors;
    bool bigFile;
    bool smallRoot = false;
};

// Each volume is mounted twice: first to learn the cluster size that mkfs.fat chose, then, after
// mcopy has filled it, to read the tree back. In between it is detached, because mcopy changes the
// image behind the device.
TEST(FatInterop, MkfsVolumesMountAndReadBack) {
    const MkfsCase cases[] = {
        {"FAT12 default", "-F 12", 8192, false},
        {"FAT16 default", "-F 16", 65536, true},
        {"FAT32", "-F 32 -s 8", 600000, true},
        {"one FAT", "-F 16 -f 1", 65536, false},
        {"three FATs", "-F 16 -f 3", 65536, false},
        {"four FATs", "-F 32 -s 8 -f 4", 600000, false},
        {"128 sectors per cluster", "-F 16 -s 128", 1100000, false},
        {"16 root entries", "-F 12 -r 16", 8192, false, true},
        {"fake MBR", "-F 32 -s 8 --mbr=y", 600000, false},
    };
    for (const MkfsCase& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir tmp;
        std::string img = tmp / "v.img";
        ASSERT_TRUE(MakeSparse(img, c.sectors));
        std::string out;
        ASSERT_EQ(Shell(std::string("mkfs.fat ") + c.options + " " + Q(img), &out), 0) << out;
        u32 cluster = 0;
        {
            tFatTestDevice dev(kFatDeviceTypeMmc, img);
            DetachOnExit detachDev;
            ASSERT_TRUE(Attach(&dev));
            cluster = FatGetBytesPerCluster(0);
            // fsck.fat checks only volumes of one or two FATs.
            if (int bits = FsckBits(img)) {
                EXPECT_EQ(TypeBits(FatGetFatType(0)), bits);
            }
            Detach();
        }
        SourceTree t = MakeTree(tmp / "src", cluster, c.bigFile, c.smallRoot);
        // Run from inside the source folder, so the shell expands * to names relative to it and
        // the tree lands directly in the volume's root.
        ASSERT_EQ(Shell("cd " + Q(tmp / "src") + " && mcopy -s -i " + Q(img) + " * ::", &out), 0) << out;
        tFatTestDevice dev(kFatDeviceTypeMmc, img);
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        ExpectTreeReadsBack(t);
        Detach();
    }
}

// The FAT width asked of mkfs.fat and the exact number of data clusters the volume should have.
struct EdgeCase {
    int bits;
    u32 clusters;
};

TEST(FatInterop, MkfsVolumesAtTheTypeBoundaries) {
    // The cluster count alone decides the type: up to 4084 is FAT12, up to 65524 is FAT16, and
    // above that FAT32. The cases sit on these limits and next to them.
    const EdgeCase cases[] = {{12, 4084}, {16, 4085}, {16, 4086}, {12, 4083},
                              {16, 65524}, {32, 65525}, {16, 65523}, {32, 65530}};
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "/" << c.clusters);
        u32 reserved = c.bits == 32 ? 32 : 1;
        u32 root = c.bits == 32 ? 0 : 32;
        // A FAT has two reserved entries before the first cluster. For 12 bits and 4084 clusters
        // that is 4086 * 3 / 2 + 1 = 6130 bytes, or 12 sectors; for 32 bits and 65525 clusters it
        // is 65527 * 4 = 262108 bytes, or 512 sectors.
        u64 fatBytes = c.bits == 12 ? (u64(c.clusters) + 2) * 3 / 2 + 1 : (u64(c.clusters) + 2) * c.bits / 8;
        u64 fat = (fatBytes + 511) / 512;
        // With one sector per cluster, whatever follows the metadata is the cluster count. The
        // 4084 case needs 1 + 2 * 12 + 32 + 4084 = 4141 sectors.
        u64 sectors = reserved + 2 * fat + root + c.clusters;
        TempDir tmp;
        std::string img = tmp / "edge.img";
        ASSERT_TRUE(MakeSparse(img, sectors));
        // -a turns off the alignment of structures, which would move sectors between metadata and
        // data and so change the cluster count; -R has to repeat the reserved count used in the
        // sum above.
        std::string opts = "-I -a -s 1 -f 2 -F " + std::to_string(c.bits) + " -R " + std::to_string(reserved);
        // 512 entries of 32 bytes fill the 32 root sectors counted above; FAT32 has no fixed root.
        if (c.bits != 32) opts += " -r 512";
        std::string out;
        if (Shell("mkfs.fat " + opts + " " + Q(img), &out) != 0) continue; // mkfs.fat refuses it
        int bits = FsckBits(img);
        tFatTestDevice dev(kFatDeviceTypeMmc, img);
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        // Compared with what fsck.fat reads from the volume, not with the width asked for, since
        // this close to a limit the cluster count has the last word.
        EXPECT_EQ(TypeBits(FatGetFatType(0)), bits);
        // 9000 bytes take 18 clusters of 512 bytes, so the file needs a chain of FAT entries in
        // the type just detected.
        ASSERT_TRUE(PutFile("A:\\EDGE.BIN", Pattern(9000, 1)));
        Detach();
        EXPECT_EQ(Shell("fsck.fat -n " + Q(img), &out), 0) << out;
        ASSERT_EQ(Shell("mtype -i " + Q(img) + " ::EDGE.BIN > " + Q(tmp / "edge.out")), 0);
        EXPECT_TRUE(ReadFile(tmp / "edge.out") == Pattern(9000, 1));
    }
}

TEST(FatInterop, PartitionTableWrittenByHand) {
    TempDir tmp;
    std::string img = tmp / "mbr.img";
    // The partition starts at 1 MiB, far from sector 32 where our own format puts it, and the
    // image goes on for 100 sectors after its end. The mount therefore has to take the start from
    // the table.
    const u32 start = 2048, count = 200000;
    ASSERT_TRUE(MakeSparse(img, start + count + 100));
    std::string out;
    // mkfs.fat takes the offset in sectors but the size in blocks of 1 KiB, hence count / 2.
    ASSERT_EQ(Shell("mkfs.fat -F 32 --offset=" + std::to_string(start) + " " + Q(img) + " " +
                  std::to_string(count / 2), &out), 0) << out;
    std::vector<u8> mbr(512, 0);
    // Type 0x0C is FAT32 addressed by sector number. The start and length below are therefore what
    // locates the volume, and the cylinder fields can stay zero.
    mbr[446 + 4] = 0x0C;
    Put32(mbr, 446 + 8, start);
    Put32(mbr, 446 + 12, count);
    mbr[510] = 0x55;
    mbr[511] = 0xAA;
    ASSERT_EQ(Shell("printf '' | dd of=" + Q(img) + " conv=notrunc status=none"), 0);
    {
        // Opened for update, so only the first 512 bytes are replaced; opening with "wb" would
        // empty the image and lose the volume.
        FILE* f = std::fopen(img.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::fwrite(mbr.data(), 1, 512, f);
        std::fclose(f);
    }
    WriteFile(tmp / "in.bin", Pattern(100000, 3));
    // mtools takes the offset in bytes: 2048 * 512 = 1048576.
    ASSERT_EQ(Shell("mcopy -i " + Q(img) + "@@" + std::to_string(start * 512) + " " + Q(tmp / "in.bin") + " ::IN.BIN", &out), 0) << out;
    tFatTestDevice dev(kFatDeviceTypeMmc, img);
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    EXPECT_EQ(FatVolumeOf(0)->partitionStart, start);
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\IN.BIN", &back));
    EXPECT_TRUE(back == Pattern(100000, 3));
    Detach();
}

// mformat writes no partition table but fills the partition entry of the boot sector,
// with a sector count rounded up beyond the image: the boot sector is the volume.
TEST(FatInterop, MformatVolumesWithoutPartitionTableMount) {
    for (u32 megabytes : {4u, 8u, 16u, 32u, 64u, 128u, 256u, 512u, 1024u}) {
        SCOPED_TRACE(testing::Message() << megabytes << " MiB");
        TempDir tmp;
        std::string img = tmp / "m.img", out;
        ASSERT_TRUE(MakeSparse(img, u64(megabytes) * 2048));
        ASSERT_EQ(Shell("mformat -i " + Q(img) + " ::", &out), 0) << out;
        // Neither size is a multiple of 512: 70001 bytes end 369 bytes into a sector, 50003 bytes
        // 339 bytes into one. The exact file size thus matters in both directions.
        std::vector<u8> theirs = Pattern(70001, megabytes), ours = Pattern(50003, megabytes + 1);
        WriteFile(tmp / "theirs.bin", theirs);
        ASSERT_EQ(Shell("mcopy -i " + Q(img) + " " + Q(tmp / "theirs.bin") + " ::THEIRS.BIN", &out), 0) << out;
        {
            tFatTestDevice dev(kFatDeviceTypeMmc, img);
            DetachOnExit detachDev;
            ASSERT_TRUE(Attach(&dev));
            // Taking the filled partition entry at its word would put the volume in the wrong
            // place, so the mount has to report no partition.
            EXPECT_FALSE(FatVolumeOf(0)->partitioned);
            EXPECT_EQ(TypeBits(FatGetFatType(0)), FsckBits(img));
            std::vector<u8> back;
            ASSERT_TRUE(GetFile("A:\\THEIRS.BIN", &back));
            EXPECT_TRUE(back == theirs);
            ASSERT_TRUE(FatMakeDirectory("A:\\Our folder"));
            ASSERT_TRUE(PutFile("A:\\Our folder\\Our file.bin", ours, 4096));
            Detach();
        }
        // Runs after the block above has closed the device, so it checks the folder and the file
        // that were added to mformat's volume.
        EXPECT_EQ(Shell("fsck.fat -n " + Q(img), &out), 0) << out;
        ASSERT_EQ(Shell("mtype -i " + Q(img) + " " + Q("::/Our folder/Our file.bin") + " > " + Q(tmp / "ours.out"), &out), 0) << out;
        EXPECT_TRUE(ReadFile(tmp / "ours.out") == ours);
    }
}

// The FAT region of each copy (reserved sectors, FAT count and size from the boot sector).
std::vector<std::vector<u8>> FatCopies(const std::vector<u8>& img) {
    // The image must start with its boot sector and use 512-byte sectors, as the offsets below are
    // counted from both.
    u32 reserved = Get16(img, 14), fats = img[16];
    // FAT32 leaves the 16-bit FAT size at offset 22 zero and keeps the size as 32 bits at offset
    // 36.
    u32 size = Get16(img, 22) ? Get16(img, 22) : Get32(img, 36);
    std::vector<std::vector<u8>> copies;
    for (u32 f = 0; f < fats; ++f) {
        auto at = img.begin() + std::ptrdiff_t((reserved + f * size) * 512);
        copies.emplace_back(at, at + std::ptrdiff_t(size) * 512);
    }
    return copies;
}

// The same volume with its first two FATs only (fsck.fat checks no more than two): the
// further copies are cut out and the counts in the boot sector (and its FAT32 backup)
// follow.
std::vector<u8> WithTwoFats(const std::vector<u8>& img) {
    // Needs at least two FATs: with fewer, fats - 2 would wrap around.
    u32 reserved = Get16(img, 14), fats = img[16];
    u32 size = Get16(img, 22) ? Get16(img, 22) : Get32(img, 36);
    // With 32 reserved sectors and four FATs of 100, sectors 0 to 231 are kept, 232 to 431 are
    // dropped and cut is 200. Clusters are numbered from the start of the data area, so chains and
    // directory entries stay valid after the move.
    size_t keepEnd = size_t(reserved + 2 * size) * 512, dropEnd = size_t(reserved + fats * size) * 512;
    std::vector<u8> out(img.begin(), img.begin() + std::ptrdiff_t(keepEnd));
    out.insert(out.end(), img.begin() + std::ptrdiff_t(dropEnd), img.end());
    u32 cut = (fats - 2) * size;
    std::vector<size_t> boots = {0};
    // Only FAT32 has a backup boot sector; a zero at offset 50 means there is none. The backup
    // lies in the reserved sectors before the cut, so its position does not change.
    if (Get16(img, 22) == 0 && Get16(img, 50)) boots.push_back(size_t(Get16(img, 50)) * 512);
    for (size_t boot : boots) {
        out[boot + 16] = 2;
        // The total is kept in 16 bits at offset 19, or in 32 bits at offset 32 if the first field
        // is zero. It has to shrink by the sectors removed, or the volume would seem to reach past
        // the end of the image.
        if (Get16(out, boot + 19)) Put16(out, boot + 19, u16(Get16(out, boot + 19) - cut));
        else Put32(out, boot + 32, Get32(out, boot + 32) - cut);
    }
    return out;
}

// With 3 or 4 FATs every copy follows each change.
TEST(FatInterop, EveryFatCopyIsWritten) {
    // Covers the three FAT widths, because each stores its entries differently.
    struct {
        const char* options;
        u64 sectors;
    } cases[] = {{"-F 12 -f 3", 8192}, {"-F 16 -f 3", 65536}, {"-F 16 -f 4", 65536}, {"-F 32 -s 1 -f 4", 140000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        TempDir tmp;
        std::string img = tmp / "v.img", out;
        ASSERT_TRUE(MakeSparse(img, c.sectors));
        ASSERT_EQ(Shell(std::string("mkfs.fat ") + c.options + " " + Q(img), &out), 0) << out;
        std::vector<u8> theirs = Pattern(30000, 2);
        WriteFile(tmp / "theirs.bin", theirs);
        ASSERT_EQ(Shell("mcopy -i " + Q(img) + " " + Q(tmp / "theirs.bin") + " ::THEIRS.BIN", &out), 0) << out;
        std::map<std::string, std::vector<u8>> expect;
        {
            tFatTestDevice dev(kFatDeviceTypeMmc, img);
            DetachOnExit detachDev;
            ASSERT_TRUE(Attach(&dev));
            u32 cluster = FatGetBytesPerCluster(0);
            ASSERT_TRUE(FatMakeDirectory("A:\\Logs"));
            for (int i = 0; i < 6; ++i) {
                std::string rel = "Logs/Sonar log " + std::to_string(i) + ".slg";
                // Seven bytes more than whole clusters, so the files take 2 to 7 clusters and end
                // in one that is almost empty.
                expect[rel] = Pattern(cluster * (i + 1) + 7, u32(i));
                ASSERT_TRUE(PutFile(ToFat(rel).c_str(), expect[rel], 3000));
            }
            // Deleting clears chain entries, so the copies are tested for freed clusters as well
            // as for used ones. THEIRS.BIN below does the same for a chain that mcopy wrote.
            ASSERT_TRUE(FatDelete("A:\\Logs\\Sonar log 2.slg"));
            expect.erase("Logs/Sonar log 2.slg");
            ASSERT_TRUE(FatDelete("A:\\THEIRS.BIN"));
            Detach();
        }
        std::vector<u8> image = ReadFile(img);
        std::vector<std::vector<u8>> copies = FatCopies(image);
        // Without this guard the loop below could compare nothing and still pass.
        ASSERT_GE(copies.size(), 3u);
        // The copies have to match byte for byte over their full size, including the unused
        // entries at the end.
        for (size_t f = 1; f < copies.size(); ++f) EXPECT_TRUE(copies[f] == copies[0]) << "FAT " << f + 1;
        // Since the copies were just found equal, checking a volume cut down to the first two
        // speaks for the others too.
        WriteFile(tmp / "two.img", WithTwoFats(image));
        EXPECT_EQ(Shell("fsck.fat -n " + Q(tmp / "two.img"), &out), 0) << out;
        for (auto& [rel, data] : expect) {
            SCOPED_TRACE(rel);
            // Read from the full image, not the cut one, so mtools also has to accept the volume
            // with its three or four FATs.
            ASSERT_EQ(Shell("mtype -i " + Q(img) + " " + Q("::/" + rel) + " > " + Q(tmp / "got.bin")), 0);
            EXPECT_TRUE(ReadFile(tmp / "got.bin") == data);
        }
        ASSERT_EQ(Shell("mdir -i " + Q(img) + " ::/", &out), 0) << out;
        EXPECT_EQ(out.find("THEIRS"), std::string::npos) << out;
    }
}

// A volume with 4096-byte logical sectors is valid FAT, but not for this layer, which has to turn
// it away with the "not FAT" error and leave the medium unwritten.
TEST(FatInterop, FourKiBSectorsAreRefusedCleanly) {
    TempDir tmp;
    std::string img = tmp / "4k.img";
    ASSERT_TRUE(MakeSparse(img, 65536));
    ASSERT_EQ(Shell("mkfs.fat -S 4096 " + Q(img)), 0);
    std::vector<u8> before = ReadFile(img);
    tFatTestDevice dev(kFatDeviceTypeMmc, img);
    DetachOnExit detachDev;
    EXPECT_FALSE(Attach(&dev));
    // Mounted again directly, so that the error read next comes from the mount itself and not from
    // some other step of attaching.
    EXPECT_FALSE(FatMount(0));
    EXPECT_EQ(FatGetLastError(), kFatErrNotFat);
    EXPECT_EQ(dev.writes, 0);
    Detach();
}

// --- c. Our changes -------------------------------------------------------------------

void ChangeEverything(u32 cluster, std::map<std::string, std::vector<u8>>* expect) {
    // Writes a file and records its content only once the write has succeeded. The ASSERT leaves
    // just this lambda, so after a failure the remaining steps still run, without the file in the
    // expectation.
    auto put = [&](const std::string& rel, const std::vector<u8>& data) {
        ASSERT_TRUE(PutFile(ToFat(rel).c_str(), data, 1000)) << rel;
        (*expect)[rel] = data;
    };
    ASSERT_TRUE(FatMakeDirectory("A:\\Logs"));
    ASSERT_TRUE(FatMakeDirectory("A:\\Logs\\2024 Season"));
    ASSERT_TRUE(FatMakeDirectory("A:\\EMPTY"));
    // Ends 17 bytes into a fourth cluster, so the append below has to fill a started cluster
    // before it chains a new one.
    put("CREATED.BIN", Pattern(3 * cluster + 17, 1));
    put("Logs/Sonar log with a long name.slg", Pattern(2 * cluster, 2));
    put("Logs/2024 Season/Grüße.txt", Pattern(600, 3));
    // Append.
    {
        i16 h = FatOpen("A:\\CREATED.BIN", kFatOpenReadWrite);
        ASSERT_GE(h, 0);
        u16 failed;
        FatSeek(h, 0, 2, &failed);
        std::vector<u8> more = Pattern(cluster + 5, 4);
        // The file grows to 4 clusters and 22 bytes: the write finishes the fourth cluster and
        // goes on into a fifth, and must report the full length.
        ASSERT_EQ(FatWrite(h, more.data(), u32(more.size())), i32(more.size()));
        FatClose(h);
        auto& e = (*expect)["CREATED.BIN"];
        e.insert(e.end(), more.begin(), more.end());
    }
    // Truncate.
    put("CUT.BIN", Pattern(5 * cluster, 5));
    {
        i16 h = FatOpen("A:\\CUT.BIN", kFatOpenReadWrite);
        // Leaves two of the five clusters, the second holding 100 bytes; the other three have to
        // be freed, or fsck.fat would find a chain longer than the size.
        ASSERT_TRUE(FatTruncate(h, cluster + 100));
        FatClose(h);
        (*expect)["CUT.BIN"].resize(cluster + 100);
    }
    // Rename across folders, with a long name.
    put("MOVE ME.dat", Pattern(4444, 6));
    // Only the name and folder change, so the content expected under the new path is the old one.
    // It is copied before the old key is erased.
    ASSERT_TRUE(FatRename("A:\\MOVE ME.dat", "A:\\Logs\\2024 Season\\Moved here.dat"));
    (*expect)["Logs/2024 Season/Moved here.dat"] = (*expect)["MOVE ME.dat"];
    expect->erase("MOVE ME.dat");
    // A moved folder has to name its new parent in its ".." entry. The expectation holds files
    // only, so the empty folder is left to fsck.fat.
    ASSERT_TRUE(FatRename("A:\\EMPTY", "A:\\Logs\\Moved folder"));
    // Delete and rmdir.
    put("DELETE.ME", Pattern(9999, 7));
    ASSERT_TRUE(FatDelete("A:\\DELETE.ME"));
    expect->erase("DELETE.ME");
    // Creates and removes a folder so that its cluster and its entry in the root both have to be
    // given back.
    ASSERT_TRUE(FatMakeDirectory("A:\\GONE"));
    ASSERT_TRUE(FatRemoveDirectory("A:\\GONE"));
    // Many long names: the folder grows by a cluster, aliases stay unique.
    for (int i = 0; i < int(cluster / 64) + 4; ++i) {
        // Each name needs three long-name entries and a short one, 128 bytes. With 4096-byte
        // clusters there are 68 files and thus 8704 bytes of entries, more than two clusters; with
        // 512-byte clusters, 12 files take 1536 bytes.
        std::string rel = "Logs/A long sonar log name number " + std::to_string(i) + ".slg";
        put(rel, Pattern(10 + i, 100 + i));
    }
    // Fill the card to "no space" (ever smaller writes), then delete.
    i16 h = FatOpen("A:\\FILL.BIN", kFatOpenWrite);
    ASSERT_GE(h, 0);
    std::vector<u8> chunk(1 << 20, 0x3C);
    // Halving from 1 MiB down to 1 byte fills what the larger writes could not. Each size is
    // repeated until a write falls short, and after the 1-byte round not a single byte fits.
    for (u32 size = u32(chunk.size()); size >= 1; size /= 2) {
        while (FatWrite(h, chunk.data(), size) == i32(size)) {
        }
        EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    }
    FatClose(h);
    // The free count has to reach exactly 0, so the count kept while writing agrees with a card
    // that refuses one more byte.
    EXPECT_EQ(FatGetFreeBytes(0), 0u);
    ASSERT_TRUE(FatDelete("A:\\FILL.BIN"));
}

// Checks one volume with both tool sets. "at" is the mtools offset of the volume within img, empty
// if it starts the image; fsckImage has to begin with the boot sector and may be a cut-out copy of
// the same volume.
void CheckWithTools(const std::string& img, const std::string& at,
                    const std::map<std::string, std::vector<u8>>& expect, const std::string& fsckImage) {
    std::string out;
    EXPECT_EQ(Shell("fsck.fat -n " + Q(fsckImage), &out), 0) << out;
    TempDir tmp;
    for (auto& [rel, data] : expect) {
        SCOPED_TRACE(rel);
        std::string got = tmp / "got.bin";
        ASSERT_EQ(Shell("mtype -i " + Q(img + at) + " " + Q("::" + rel) + " > " + Q(got)), 0);
        EXPECT_TRUE(ReadFile(got) == data);
    }
    // One recursive listing, hidden entries included, serves both the search for names and the
    // check for duplicate aliases below.
    ASSERT_EQ(Shell("mdir -a -/ -i " + Q(img + at) + " ::", &out), 0) << out;
    for (auto& [rel, data] : expect) {
        // Long names show as they are; 8.3 names as name and extension in columns.
        std::string leaf = rel.substr(rel.rfind('/') + 1);
        size_t dot = leaf.rfind('.');
        // A name of at most 12 characters without lower-case letters counts as 8.3. For
        // CREATED.BIN mdir prints name and extension in separate columns, so only "CREATED" is
        // searched for.
        bool isShort = leaf.size() <= 12 && leaf == [&] { std::string u = leaf; for (char& ch : u) ch = char(toupper(ch)); return u; }();
        std::string shown = isShort && dot != std::string::npos ? leaf.substr(0, dot) : leaf;
        EXPECT_NE(out.find(shown), std::string::npos) << leaf;
    }
    // Unique aliases: no 8.3 name appears twice within a folder listing.
    std::regex alias("^([A-Z0-9_~]{1,8}) +([A-Z0-9]{0,3}) +");
    // Counts by folder heading plus alias, because the same 8.3 name may well appear in two
    // different folders.
    std::map<std::string, int> seen;
    std::istringstream lines(out);
    std::string line, folder;
    while (std::getline(lines, line)) {
        // The heading applies to the lines after it, up to the next heading.
        if (line.rfind("Directory for", 0) == 0 || line.find("Directory for") != std::string::npos) folder = line;
        std::smatch m;
        if (std::regex_search(line, m, alias)) {
            // The second time an alias turns up in a folder the count is 2 and the check fails,
            // showing the line.
            EXPECT_EQ(++seen[folder + m[1].str() + "." + m[2].str()], 1) << line;
        }
    }
}

// Format, changes and free space all come from our side here. The inner block ends before any tool
// runs, so the image is detached and complete by then.
TEST(FatInterop, OurChangesSatisfyTheTools) {
    TempDir tmp;
    std::string img = tmp / "card.img", vol = tmp / "vol.img";
    ASSERT_TRUE(MakeSparse(img, 65536));
    std::map<std::string, std::vector<u8>> expect;
    {
        tFatTestDevice dev(kFatDeviceTypeMmc, img);
        DetachOnExit detachDev;
        FatBindDevice(0, &dev);
        ASSERT_TRUE(FatFormatDrive(0));
        ASSERT_TRUE(FatMountDrive(0));
        ChangeEverything(FatGetBytesPerCluster(0), &expect);
        Detach();
    }
    // Cut out after the changes, not after the format, so fsck.fat sees the final state; the 16384
    // bytes skipped are the same 32 sectors that "@@16384" steps over.
    ASSERT_EQ(Shell("dd if=" + Q(img) + " of=" + Q(vol) + " bs=16384 skip=1 conv=sparse status=none"), 0);
    CheckWithTools(img, "@@16384", expect, vol);
}

// The same changes on a volume laid out by mkfs.fat. One sector per cluster makes 140000 sectors
// enough for FAT32, and folders outgrow a cluster after 16 entries. The root is itself a cluster
// chain here, so it can grow too.
TEST(FatInterop, OurChangesOnAMkfsFat32Volume) {
    TempDir tmp;
    std::string img = tmp / "fat32.img";
    ASSERT_TRUE(MakeSparse(img, 140000));
    ASSERT_EQ(Shell("mkfs.fat -F 32 -s 1 " + Q(img)), 0);
    std::map<std::string, std::vector<u8>> expect;
    {
        tFatTestDevice dev(kFatDeviceTypeAta, img);
        DetachOnExit detachDev;
        ASSERT_TRUE(Attach(&dev));
        // Guards the premise: on another type the run would pass without testing FAT32.
        ASSERT_EQ(FatGetFatType(0), kFatType32);
        ChangeEverything(FatGetBytesPerCluster(0), &expect);
        // Set after the card was filled and emptied again, so the label has to fit into a root
        // directory that has seen many changes. mdir reads it back at the end.
        ASSERT_TRUE(FatSetVolumeLabel(0, "FISHCARD"));
        Detach();
    }
    // The volume starts at sector 0, so no offset is needed and one image serves both tool sets.
    CheckWithTools(img, "", expect, img);
    std::string out;
    Shell("mdir -i " + Q(img) + " ::", &out);
    EXPECT_NE(out.find("FISHCARD"), std::string::npos);
}

} // namespace

} // namespace fat_interop_test
