// Crafted bad volumes: every one is refused or handled; nothing crashes, hangs or writes
// outside the volume.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace fat_crafted_test {

using namespace fattest;

namespace {

constexpr u32 kSectors = 16384; // FAT12 behind a partition table after our card format

// volumeStart counts from the start of the device and is 0 without a partition table. The FAT
// start is relative to it, so both are added to reach a sector of the image.
struct Layout {
    u32 volumeStart, fatStart, fatSectors, rootStart, dataStart, spc, highest;
    u16 type;
};

// Where things lie, and the entry of a path (absolute sector and byte offset).
struct Base {
    std::vector<u8> image;
    Layout layout;
    // at() throws for a path that MakeBase did not record, so a mistyped name can't quietly damage
    // some other place.
    size_t EntryOffset(const char* path) const { return entries.at(path); }
    u32 ClusterOf(const char* path) const { return clusters.at(path); }
    std::map<std::string, size_t> entries;
    std::map<std::string, u32> clusters;
};

// Gives the byte offset in the image of a cluster's entry in one FAT copy. A FAT12 entry takes one
// and a half bytes: cluster 5 starts at byte 5 + 2 = 7 of the table, in the middle of that byte.
size_t FatEntryOffset(const Layout& l, u32 cluster, int copy) {
    size_t within = l.type == kFatType12 ? cluster + cluster / 2 : l.type == kFatType16 ? cluster * 2 : cluster * 4;
    return (size_t(l.volumeStart) + l.fatStart + size_t(copy) * l.fatSectors) * 512 + within;
}

void SetLink(std::vector<u8>& img, const Layout& l, u32 cluster, u32 value) {
    // Both copies get the same value, so the damage can't be noticed or undone by comparing them.
    for (int copy = 0; copy < 2; ++copy) {
        size_t at = FatEntryOffset(l, cluster, copy);
        if (l.type == kFatType12) {
            u16 word = Get16(img, at);
            // Two FAT12 entries share a byte, so the neighbour's four bits are kept. For odd
            // cluster 5 and value 0xABC the word becomes 0xABC0 plus its old low four bits; an
            // even cluster keeps the top four instead.
            word = (cluster & 1) ? u16((word & 0x000F) | ((value & 0xFFF) << 4)) : u16((word & 0xF000) | (value & 0xFFF));
            Put16(img, at, word);
        } else if (l.type == kFatType16) {
            Put16(img, at, u16(value));
        } else {
            Put32(img, at, value);
        }
    }
}

Base MakeBase(bool fat32) {
    Base b;
    tFatTestDevice dev(fat32 ? kFatDeviceTypeAta : kFatDeviceTypeMmc, fat32 ? 1 : kSectors);
    // Declared after the device, so it is destroyed first, while the device still exists.
    DetachOnExit detachDev;
    FatBindDevice(0, &dev);
    if (fat32) {
        // A small FAT32 volume of our own making.
        VolumeShape s{70000, 1, 32, 2, 0, 546, true};
        dev.Memory() = BuildVolume(s);
    } else {
        EXPECT_TRUE(FatFormatDrive(0));
    }
    EXPECT_TRUE(FatMountDrive(0));
    EXPECT_TRUE(PutFile("A:\\FILE.BIN", Pattern(20000, 1)));
    EXPECT_TRUE(PutFile("A:\\OTHER.BIN", Pattern(9000, 2)));
    EXPECT_TRUE(FatMakeDirectory("A:\\DIR"));
    EXPECT_TRUE(FatMakeDirectory("A:\\DIR\\SUB"));
    EXPECT_TRUE(PutFile("A:\\DIR\\A long name inside.txt", Pattern(700, 3)));
    FatVolume* v = FatVolumeOf(0);
    b.layout = Layout{v->partitioned ? v->partitionStart : 0, v->reservedSectors, v->sectorsPerFat,
                      v->firstRootSector, v->firstDataSector, v->sectorsPerCluster,
                      v->highestCluster, v->fatType};
    for (const char* p : {"A:\\FILE.BIN", "A:\\OTHER.BIN", "A:\\DIR", "A:\\DIR\\SUB",
                          "A:\\DIR\\A long name inside.txt"}) {
        FatWalk w;
        EXPECT_TRUE(FatWalkPath(p, false, &w));
        // Directory entries are 32 bytes long, so index 3 lies 96 bytes into its sector. The
        // walk's sectors count from the volume start, which is added here.
        b.entries[p] = (size_t(b.layout.volumeStart) + w.entry.location.sector) * 512 + w.entry.location.index * 32;
        b.clusters[p] = FatEntryCluster(v, w.entry.raw);
        if (std::string(p).find("long") != std::string::npos)
            b.entries["lfn"] = (size_t(b.layout.volumeStart) + w.entry.longLocations[0].sector) * 512 +
                               w.entry.longLocations[0].index * 32;
    }
    // The image is copied after the drive is detached, when the volume is no longer in use.
    Detach();
    b.image = dev.Memory();
    return b;
}

// Mounts and works the volume over: lists, reads, writes, renames, truncates, deletes.
void Exercise(tFatTestDevice& dev) {
    FatBindDevice(0, &dev);
    if (!FatMountDrive(0)) {
        FatBindDevice(0, nullptr);
        return;
    }
    std::vector<std::string> paths = {"A:\\FILE.BIN", "A:\\OTHER.BIN", "A:\\DIR\\A long name inside.txt",
                                      "A:\\DIR\\SUB\\X", "A:\\DIR\\SUB\\SUB\\SUB\\Y"};
    // Depth 0 lists the root, depth 1 \DIR, and each further step adds one \SUB. The fixed limit
    // ends the walk even where a crafted folder contains itself.
    for (int depth = 0; depth < 6; ++depth) {
        std::string dir = "A:";
        for (int i = 0; i < depth; ++i) dir += i == 0 ? "\\DIR" : "\\SUB";
        for (const std::string& n : List(dir + "\\*")) paths.push_back(dir + "\\" + n);
    }
    std::vector<u8> buf(70000);
    for (const std::string& p : paths) {
        i16 h = FatOpen(p.c_str(), kFatOpenRead);
        if (h < 0) continue;
        // The request is capped at the buffer size, so a directory entry that claims almost 2 GiB
        // can't ask for more than 70000 bytes.
        FatRead(h, buf.data(), u32(buf.size()));
        u16 failed;
        FatSeek(h, 10000, 0, &failed);
        FatSeek(h, 0, 2, &failed);
        FatClose(h);
    }
    // From here on most results are ignored, as a damaged volume may refuse any of these calls.
    // What counts is that they return, and where they write.
    PutFile("A:\\NEW.BIN", Pattern(30000, 4));
    i16 h = FatOpen("A:\\FILE.BIN", kFatOpenReadWrite);
    if (h >= 0) {
        u16 failed;
        FatSeek(h, 0, 2, &failed);
        FatWrite(h, buf.data(), 5000);
        FatTruncate(h, 100);
        FatClose(h);
    }
    FatRename("A:\\OTHER.BIN", "A:\\DIR\\Renamed other.bin");
    FatRename("A:\\DIR\\SUB", "A:\\SUBMOVED");
    FatMakeDirectory("A:\\DIR\\SUB\\NEWDIR");
    FatSetCurrentDirectory("A:\\DIR\\SUB");
    char cwd[300];
    FatGetCurrentPath(0, cwd, sizeof cwd);
    // Moves back to the root, so that \DIR\SUB is not the current folder when the deletes start.
    FatSetCurrentDirectory("A:\\");
    for (const std::string& p : paths) FatDelete(p.c_str());
    FatRemoveDirectory("A:\\DIR\\SUB");
    FatGetFreeBytes(0);
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
}

struct Fixture {
    const char* what;
    bool fat32;
    // What the first mount has to return. A volume that may not mount must not be written to
    // either.
    bool mounts;
    std::function<void(Base&)> craft;
    u32 cutSectors = 0; // the image is cut short to this many sectors
};

TEST(FatCrafted, BadVolumesAreRefusedOrHandled) {
    const Fixture fixtures[] = {
        {"sectors per cluster 0", false, false, [](Base& b) { b.image[(b.layout.volumeStart) * 512 + 13] = 0; }},
        {"bytes per sector 0", false, false, [](Base& b) { Put16(b.image, b.layout.volumeStart * 512 + 11, 0); }},
        {"bytes per sector 4096", false, false, [](Base& b) { Put16(b.image, b.layout.volumeStart * 512 + 11, 4096); }},
        {"no FATs", false, false, [](Base& b) { b.image[b.layout.volumeStart * 512 + 16] = 0; }},
        {"five FATs", false, false, [](Base& b) { b.image[b.layout.volumeStart * 512 + 16] = 5; }},
        {"total below the metadata", false, false, [](Base& b) { Put16(b.image, b.layout.volumeStart * 512 + 19, 40); }},
        {"partition beyond the device", false, false, [](Base& b) { Put32(b.image, 446 + 12, kSectors); }},
        {"GPT protective", false, false, [](Base& b) {
             // Builds a valid partition sector whose only entry, at byte 446, has type 0xEE and
             // covers the device from sector 1 on, so it offers no FAT partition.
             std::fill(b.image.begin(), b.image.begin() + 512, 0);
             b.image[446 + 4] = 0xEE;
             Put32(b.image, 446 + 8, 1);
             Put32(b.image, 446 + 12, kSectors - 1);
             b.image[510] = 0x55;
             b.image[511] = 0xAA;
         }},
        {"truncated image", false, false, [](Base&) {}, kSectors / 2},
        {"chain loop", false, true, [](Base& b) {
             // The third cluster leads back to the first, so following the chain never meets an
             // end mark.
             u32 c = b.ClusterOf("A:\\FILE.BIN");
             SetLink(b.image, b.layout, c + 2, c);
         }},
        {"link to cluster 1", false, true, [](Base& b) { SetLink(b.image, b.layout, b.ClusterOf("A:\\FILE.BIN"), 1); }},
        {"link beyond the highest cluster", false, true, [](Base& b) {
             SetLink(b.image, b.layout, b.ClusterOf("A:\\FILE.BIN") + 1, b.layout.highest + 5);
         }},
        {"entry cluster past the volume", false, true, [](Base& b) {
             // Bytes 26 and 27 of a directory entry hold the low half of its first cluster number.
             Put16(b.image, b.EntryOffset("A:\\OTHER.BIN") + 26, 0xFF0);
         }},
        {"cross-link", false, true, [](Base& b) {
             SetLink(b.image, b.layout, b.ClusterOf("A:\\OTHER.BIN"), b.ClusterOf("A:\\FILE.BIN") + 1);
         }},
        {"folder pointing at its parent", false, true, [](Base& b) {
             // SUB now opens the clusters of DIR, so \DIR\SUB\SUB can be followed without end.
             Put16(b.image, b.EntryOffset("A:\\DIR\\SUB") + 26, u16(b.ClusterOf("A:\\DIR")));
         }},
        {"folder chain loop", false, true, [](Base& b) {
             u32 c = b.ClusterOf("A:\\DIR");
             SetLink(b.image, b.layout, c, c);
         }},
        {"corrupt long-name run", false, true, [](Base& b) {
             // The entry claims to be number 30 of its run, with the last-entry flag 0x40, though
             // a long name has at most 20 entries and this one of 22 characters needs two.
             b.image[b.EntryOffset("lfn")] = 0x40 | 30;
         }},
        {"size beyond the chain", false, true, [](Base& b) {
             // The size field says almost 2 GiB while the chain holds 9000 bytes, so reads and
             // seeks run out of clusters long before the size.
             Put32(b.image, b.EntryOffset("A:\\OTHER.BIN") + 28, 0x7FFFFFF0);
         }},
        {"FAT32 FSInfo hint 0xFFFFFFFF", true, true, [](Base& b) { Put32(b.image, 512 + 492, 0xFFFFFFFF); }},
        {"FAT32 root cluster outside", true, false, [](Base& b) { Put32(b.image, 44, 0x0FFFFFF0); }},
        {"FAT32 chain loop", true, true, [](Base& b) {
             // The loop joins at the second cluster, so watching only for the first one to come
             // round again would not stop it.
             u32 c = b.ClusterOf("A:\\FILE.BIN");
             SetLink(b.image, b.layout, c + 5, c + 1);
         }},
    };
    Base fat12 = MakeBase(false);
    Base fat32 = MakeBase(true);
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.what);
        // Each case damages its own copy, so the two base volumes are built once and stay intact.
        Base b = f.fat32 ? fat32 : fat12;
        f.craft(b);
        if (f.cutSectors) b.image.resize(size_t(f.cutSectors) * 512);
        // Counted after the cut, so the write limit below is that of the shortened image.
        u32 sectors = u32(b.image.size() / 512);
        tFatTestDevice dev(f.fat32 ? kFatDeviceTypeAta : kFatDeviceTypeMmc, b.image);
        DetachOnExit detachDev;
        FatBindDevice(0, &dev);
        EXPECT_EQ(FatMountDrive(0), f.mounts);
        // Drops the first mount, so Exercise binds and mounts the volume afresh.
        FatBindDevice(0, nullptr);
        Exercise(dev);
        if (!f.mounts) {
            EXPECT_EQ(dev.writes, 0);
        }
        EXPECT_LE(dev.highestWrittenEnd, sectors);
        if (dev.writes) {
            // Sectors ahead of the volume, such as the partition table, must stay untouched. The
            // lowest sector means something only after a write.
            EXPECT_GE(dev.lowestWritten, b.layout.volumeStart);
        }
    }
}

TEST(FatCrafted, CrossLinkedFileKeepsReadingSafely) {
    Base b = MakeBase(false);
    // OTHER.BIN keeps its own first cluster and then runs into the start of FILE.BIN, so deleting
    // FILE.BIN frees the rest of its chain.
    SetLink(b.image, b.layout, b.ClusterOf("A:\\OTHER.BIN"), b.ClusterOf("A:\\FILE.BIN"));
    tFatTestDevice dev(kFatDeviceTypeMmc, b.image);
    DetachOnExit detachDev;
    ASSERT_TRUE(Attach(&dev));
    ASSERT_TRUE(FatDelete("A:\\FILE.BIN")); // frees the shared clusters
    std::vector<u8> back;
    EXPECT_FALSE(GetFile("A:\\OTHER.BIN", &back)); // its chain now runs into free clusters
    // The delete has to succeed although most of the chain is already free.
    EXPECT_TRUE(FatDelete("A:\\OTHER.BIN"));
    Detach();
}

} // namespace

} // namespace fat_crafted_test
