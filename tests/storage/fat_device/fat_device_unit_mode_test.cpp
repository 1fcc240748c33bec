// The FAT device in unit mode: the unit's own card layout on a card image (type 2, which
// the FAT layer refuses), its two table copies and its handling of corrupt tables.
#include "storage/fat_device/fat_device.h"
#include "storage/fat_device/unit_layout.h"
#include "tests/storage/fat_device/sector_card.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace fat_device_unit_mode_test {

using namespace fattest;

namespace {

std::string Text(const tString& s) {
    char buffer[256];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

constexpr u32 kCardSectors = 16384; // 8 MiB: 1024 units
// A unit is 16 sectors of 512 bytes, or 8192 bytes, the same size as kUnitBytes.
constexpr u32 kCardUnits = kCardSectors / 16;

// A card of the image type, so Mount looks for unit tables. Several of these can be built on the
// same sectors, which is how the tests check what really reached the medium.
class tUnitCard : public tSectorCard {
public:
    explicit tUnitCard(tFatTestDevice& sectors, u16 number = 1)
        : tSectorCard(sectors, kDeviceTypeCardImage, number) {}
};

tCreateAttributes Attributes(u16 type) {
    tCreateAttributes a;
    a.fileType = type;
    return a;
}

// The step of 7 makes neighbouring bytes differ, and blocks of different seeds differ at every
// position, so a swapped block cannot pass for the right one.
std::vector<u8> Block(u8 seed) {
    std::vector<u8> b(kUnitBytes);
    for (u32 i = 0; i < kUnitBytes; ++i) b[i] = u8(seed + i * 7);
    return b;
}

// Writes a layout straight to the medium: both copies, as the device would.
void PutTables(tFatTestDevice& card, const tUnitTables& t, bool copy0 = true, bool copy1 = true) {
    std::vector<u8> bytes = SerializeUnitTables(t);
    u32 units = u32(bytes.size() / kUnitBytes);
    for (u32 c = 0; c < 2; ++c) {
        if ((c == 0 && !copy0) || (c == 1 && !copy1)) continue;
        // The copies are interleaved unit by unit: copy 0 takes units 0, 2, 4 and copy 1 takes 1,
        // 3, 5. With tables of one unit each, they start at sectors 0 and 16.
        for (u32 i = 0; i < units; ++i) card.WriteSectors((c + 2 * i) * 16, 16, bytes.data() + i * kUnitBytes);
    }
}

// Fills only the record; the caller links the units in t.map. There each unit holds the number of
// the next, and the last one holds its own number, so map[2] = 3 and map[3] = 3 make a file of
// units 2 and 3. A name longer than the field is cut.
void SetRecord(tUnitTables& t, u16 h, u32 size, u16 first, const char* name) {
    u8* r = t.Record(h);
    PutLe32(r + kUnitRecordSize, size);
    PutLe16(r + kUnitRecordFirst, first);
    std::memcpy(r + kUnitRecordName, name, std::min<size_t>(std::strlen(name), kUnitNameBytes));
}

// Uses the same file count as the format would, 138 for this card, so the tables take one unit per
// copy and data starts at unit 2.
tUnitTables EmptyTables(const char* name = "CARD") {
    return MakeEmptyUnitTables(kCardUnits, UnitFileCountForOneUnit(kCardUnits), reinterpret_cast<const u8*>(name),
                               u32(std::strlen(name)));
}

TEST(FatDeviceUnitLayout, FormatTakesTheLargestFileCountWhoseTableFitsOneUnit) {
    // 38 + 44 x 138 + 2 x 1024 = 8158 bytes; one more record would need 8202.
    EXPECT_EQ(UnitFileCountForOneUnit(kCardUnits), 138);
    // The limit is one unit of 8192 bytes: 138 records fit, and the 8202 bytes for 139 spill into
    // a second unit. The two copies then come before the data, which puts the first data unit at
    // 2.
    EXPECT_EQ(UnitTableUnits(138, kCardUnits), 1u);
    EXPECT_EQ(UnitTableUnits(139, kCardUnits), 2u);
    EXPECT_EQ(UnitFirstDataUnit(138, kCardUnits), 2u);
    // Here the fit is exact: 38 + 44 x 139 + 2 x 1019 = 8192. With 100 units, 180 records give
    // 8158 bytes and one more would not fit. With 5000 units the map alone takes 10000 bytes.
    EXPECT_EQ(UnitFileCountForOneUnit(1019), 139);
    EXPECT_EQ(UnitFileCountForOneUnit(100), 180);
    EXPECT_EQ(UnitFileCountForOneUnit(5000), 1); // no count fits: one file, more table units
}

TEST(FatDeviceUnitMode, FormatCreateWriteAndRemountKeepTheFile) {
    tFatTestDevice sectors(kDeviceTypeCardImage, kCardSectors);
    tUnitCard card(sectors);
    card.Mount();
    EXPECT_EQ(card.present, 1);
    EXPECT_EQ(card.status, 0); // blank card: no tables
    ASSERT_EQ(card.FormatBrenmoor(tString("My Card")), 0);
    u32 st = 0;
    card.GetStatus(&st);
    EXPECT_EQ(st, 2u);
    // The two table copies take one unit each, which leaves 1022 of the 1024 units free.
    EXPECT_EQ(card.freeBytes, u64(kCardUnits - 2) * kUnitBytes);

    u16 h = kNoFileHandle;
    tCreateAttributes dated = Attributes(5);
    dated.date = 851000000;
    ASSERT_EQ(card.CreateFile(7, tString("a name longer than thirty bytes.slg"), dated, &h), 0);
    // CreateFile already gave the file its first unit, so one more call makes room for the second
    // block.
    ASSERT_TRUE(card.AllocateNextUnit(h));
    std::vector<u8> b0 = Block(1), b1 = Block(2);
    EXPECT_TRUE(card.WriteBlock(h, 0, b0.data()));
    EXPECT_TRUE(card.WriteBlock(h, kUnitBytes, b1.data()));
    // Beyond the file's units nothing reaches the medium.
    u32 writes = sectors.writes;
    EXPECT_FALSE(card.WriteBlock(h, 2 * kUnitBytes, b0.data()));
    EXPECT_FALSE(card.ReadBlock(h, 2 * kUnitBytes));
    EXPECT_EQ(sectors.writes, writes);
    ASSERT_TRUE(card.SetFileLength(h, kUnitBytes + 100));

    // A second device on the same sectors knows only what the first one wrote, so these checks
    // cover the stored tables and not the first device's memory.
    tUnitCard again(sectors);
    again.Mount();
    ASSERT_EQ(again.status, 1);
    tString name;
    // The record holds 30 bytes of name, so the final "s" and the extension are gone.
    EXPECT_EQ(Text(again.GetFileName(h, name)), "a name longer than thirty byte");
    EXPECT_EQ(again.GetDeviceName(name).Length(), 7);
    EXPECT_EQ(again.GetFileSize(h), i32(kUnitBytes + 100));
    EXPECT_EQ(again.GetFileType(h), 5);
    EXPECT_EQ(again.GetFileDate(h), 851000000);
    const u8* r0 = again.ReadBlock(h, 0);
    ASSERT_TRUE(r0);
    EXPECT_EQ(std::memcmp(r0, b0.data(), kUnitBytes), 0);
    const u8* r1 = again.ReadBlock(h, kUnitBytes);
    ASSERT_TRUE(r1);
    EXPECT_EQ(std::memcmp(r1, b1.data(), kUnitBytes), 0);
    // The length of 8292 bytes still needs both units of the file, so with the two table units
    // four are in use.
    EXPECT_EQ(again.freeBytes, u64(kCardUnits - 4) * kUnitBytes);
}

TEST(FatDeviceUnitMode, NamesAreUniqueInAnyCaseAndRenameLeavesItsOwnOut) {
    tFatTestDevice sectors(kDeviceTypeCardImage, kCardSectors);
    tUnitCard card(sectors);
    card.Mount();
    ASSERT_EQ(card.FormatBrenmoor(tString("C")), 0);
    u16 a = 0, b = 0;
    ASSERT_EQ(card.CreateFile(1, tString("Route.rte"), Attributes(3), &a), 0);
    EXPECT_EQ(card.CreateFile(2, tString("ROUTE.RTE"), Attributes(3), &b), 8);
    EXPECT_EQ(b, kNoFileHandle);
    ASSERT_EQ(card.CreateFile(2, tString("Other.rte"), Attributes(3), &b), 0);
    // Another file's name gives 6 in any case, but a file may change the case of its own name. A
    // forbidden character gives 4, and a handle that holds no file gives 1.
    EXPECT_EQ(card.RenameFile(b, tString("route.RTE")), 6);
    EXPECT_EQ(card.RenameFile(a, tString("ROUTE.rte")), 0);
    EXPECT_EQ(card.RenameFile(a, tString("bad*name")), 4);
    EXPECT_EQ(card.RenameFile(999, tString("x")), 1);
}

TEST(FatDeviceUnitMode, SetFileLengthZeroFreesTheUnitsAndDropsTheFile) {
    tFatTestDevice sectors(kDeviceTypeCardImage, kCardSectors);
    tUnitCard card(sectors);
    card.Mount();
    ASSERT_EQ(card.FormatBrenmoor(tString("C")), 0);
    u64 empty = card.freeBytes;
    u16 h = 0;
    ASSERT_EQ(card.CreateFile(1, tString("gone.slg"), Attributes(3), &h), 0);
    ASSERT_TRUE(card.AllocateNextUnit(h));
    // One unit comes from CreateFile and one from AllocateNextUnit, and both must be free again
    // after the length is set to 0.
    EXPECT_EQ(card.freeBytes, empty - 2 * kUnitBytes);
    ASSERT_TRUE(card.SetFileLength(h, 0));
    EXPECT_FALSE(card.IsValidFile(h));
    EXPECT_EQ(card.freeBytes, empty);
    u16 found = 0;
    EXPECT_FALSE(card.FindFile(tString("gone.slg"), &found));
    // The removal must also be in the stored tables, or the file would come back with the next
    // mount.
    tUnitCard again(sectors);
    again.Mount();
    EXPECT_FALSE(again.IsValidFile(h));
    EXPECT_EQ(again.freeBytes, empty);
}

TEST(FatDeviceUnitMode, DeleteFreesUnitsAndFormatOnACardImageErasesTheTables) {
    tFatTestDevice sectors(kDeviceTypeCardImage, kCardSectors);
    tUnitCard card(sectors);
    card.Mount();
    ASSERT_EQ(card.FormatBrenmoor(tString("C")), 0);
    u64 empty = card.freeBytes;
    u16 h = 0;
    ASSERT_EQ(card.CreateFile(1, tString("x.slg"), Attributes(3), &h), 0);
    ASSERT_TRUE(card.SetFileLength(h, 10));
    EXPECT_EQ(card.DeleteFile(h), 0);
    EXPECT_EQ(card.DeleteFile(h), 2);
    EXPECT_EQ(card.freeBytes, empty);

    // On a card image Format reports 6 and still erases the tables: the next mount finds none, and
    // FormatBrenmoor has to lay the card out anew.
    EXPECT_EQ(card.Format(tString("NEW")), 6);
    tUnitCard again(sectors);
    again.Mount();
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.FormatBrenmoor(tString("C")), 0);
    EXPECT_EQ(again.status, 1);
    EXPECT_FALSE(again.IsValidFile(0));

    // A medium too small for tables and data, or one whose tables do not reach it.
    tFatTestDevice tiny(kDeviceTypeCardImage, 32);
    // The 32 sectors make two units, which the two table copies would fill, leaving nothing for
    // data.
    tUnitCard small(tiny);
    small.Mount();
    EXPECT_EQ(small.FormatBrenmoor(tString("C")), 2);
    tFatTestDevice readOnly(kDeviceTypeCardImage, kCardSectors);
    // With a limit of 0 the very first write fails, so the tables cannot be stored and the device
    // must stay at status 0.
    readOnly.failAfterWrites = 0;
    tUnitCard locked(readOnly);
    locked.Mount();
    EXPECT_EQ(locked.FormatBrenmoor(tString("C")), 2);
    EXPECT_EQ(locked.status, 0);
}

TEST(FatDeviceUnitMode, CorruptTablesAreHandled) {
    // Each case damages the tables through make or overwrites whole copies, then states what the
    // mount should leave: the number of readable units and the size for handles 0 and 1.
    struct Case {
        const char* what;
        void (*make)(tUnitTables&);
        bool copy0Bad;
        bool copy1Bad;
        bool status;
        std::vector<u32> units; // units listed per handle 0 and 1
        std::vector<i32> sizes;
    };
    // The loop 2, 3, 4, 2 ends after three units. In the cross link, file b runs 5, 6, 3, but unit
    // 3 belongs to file a, so b is cut to two units and its size with it. An oversize record
    // shrinks to the one unit its chain has, and a file starting in unit 0, inside the tables, is
    // dropped.
    const Case cases[] = {
        {"map loop", [](tUnitTables& t) { SetRecord(t, 0, 3 * kUnitBytes, 2, "loop"); t.map[2] = 3; t.map[3] = 4; t.map[4] = 2; },
         false, false, true, {3, 0}, {i32(3 * kUnitBytes), 0}},
        {"cross link", [](tUnitTables& t) {
             SetRecord(t, 0, 2 * kUnitBytes, 2, "a"); t.map[2] = 3; t.map[3] = 3;
             SetRecord(t, 1, 3 * kUnitBytes, 5, "b"); t.map[5] = 6; t.map[6] = 3;
         }, false, false, true, {2, 2}, {i32(2 * kUnitBytes), i32(2 * kUnitBytes)}},
        {"oversize record", [](tUnitTables& t) { SetRecord(t, 0, 0x7FFFFFFF, 2, "big"); t.map[2] = 2; },
         false, false, true, {1, 0}, {i32(kUnitBytes), 0}},
        {"first unit in the tables", [](tUnitTables& t) { SetRecord(t, 0, 100, 0, "t"); },
         false, false, true, {0, 0}, {0, 0}},
        {"copy 0 bad, copy 1 used", [](tUnitTables& t) { SetRecord(t, 0, 100, 2, "c"); t.map[2] = 2; },
         true, false, true, {1, 0}, {100, 0}},
        {"both copies bad", [](tUnitTables& t) { SetRecord(t, 0, 100, 2, "c"); t.map[2] = 2; },
         true, true, false, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tFatTestDevice sectors(kDeviceTypeCardImage, kCardSectors);
        tUnitTables t = EmptyTables();
        c.make(t);
        PutTables(sectors, t);
        std::vector<u8> garbage(kUnitBytes, 0x5A);
        // Garbage over the first unit of a copy makes that copy unusable: sector 0 starts copy 0
        // and sector 16 starts copy 1.
        if (c.copy0Bad) sectors.WriteSectors(0, 16, garbage.data());
        if (c.copy1Bad) sectors.WriteSectors(16, 16, garbage.data());
        tUnitCard card(sectors);
        card.Mount();
        ASSERT_EQ(card.status != 0, c.status);
        for (u16 h = 0; h < 2; ++h) {
            EXPECT_EQ(card.IsValidFile(h), c.units[h] > 0) << h;
            EXPECT_EQ(card.GetFileSize(h), c.sizes[h]) << h;
            for (u32 i = 0; i < c.units[h]; ++i) EXPECT_TRUE(card.ReadBlock(h, i * kUnitBytes)) << h << " " << i;
            // The first offset past the units that were kept must give nothing, so a cut chain
            // really ends there.
            EXPECT_FALSE(card.ReadBlock(h, c.units[h] * kUnitBytes)) << h;
        }
        // With both copies bad there are no tables, so no file can be created to test against.
        if (!c.status) continue;
        // A new file never takes a unit that a listed file holds.
        std::vector<std::vector<u8>> before(2);
        for (u16 h = 0; h < 2; ++h)
            for (u32 i = 0; i < c.units[h]; ++i) {
                // The bytes are copied out now, to compare with what the same units hold after the
                // new file has been written.
                const u8* b = card.ReadBlock(h, i * kUnitBytes);
                before[h].insert(before[h].end(), b, b + kUnitBytes);
            }
        u16 n = 0;
        ASSERT_EQ(card.CreateFile(9, tString("new"), Attributes(3), &n), 0);
        std::vector<u8> fill(kUnitBytes, 0xEE);
        // Fills four units with 0xEE, the first from CreateFile and three from AllocateNextUnit.
        // If the allocator handed out a unit of a damaged file, its contents would change.
        for (u32 i = 0; i < 4; ++i) {
            if (i > 0) {
                ASSERT_TRUE(card.AllocateNextUnit(n));
            }
            ASSERT_TRUE(card.WriteBlock(n, i * kUnitBytes, fill.data()));
        }
        ASSERT_TRUE(card.SetFileLength(n, 4 * kUnitBytes));
        for (u16 h = 0; h < 2; ++h)
            for (u32 i = 0; i < c.units[h]; ++i)
                EXPECT_EQ(std::memcmp(card.ReadBlock(h, i * kUnitBytes), before[h].data() + i * kUnitBytes, kUnitBytes), 0);
    }
}

// The fuzz seeds hold layouts this device reads as its own.
TEST(FatDeviceUnitMode, FuzzSeedsMountWithTheirFiles) {
    // Not from __FILE__: a compiler cache may make it relative to the build folder.
    const std::string dir = FF_FUZZ_CORPUS_DIR "/fat_unit_tables/";
    // The counts for the damaged seeds agree with the table test above: a looping or oversize file
    // stays listed, and so do both cross-linked ones.
    const struct {
        const char* seed;
        int files;
    } seeds[] = {{"empty", 0}, {"two_files", 2}, {"map_loop", 1}, {"cross_link", 2}, {"oversize", 1}};
    for (const auto& s : seeds) {
        SCOPED_TRACE(s.seed);
        std::vector<u8> image = ReadFile(dir + s.seed);
        // Checked before the resize, which would turn a seed that could not be read into a blank
        // card and hide the cause.
        ASSERT_FALSE(image.empty());
        // Brings every image to 64 units, or 512 KiB, with zeros after the bytes the seed
        // supplies.
        image.resize(64 * kUnitBytes, 0);
        tFatTestDevice sectors(kDeviceTypeCardImage, image);
        tUnitCard card(sectors);
        card.Mount();
        ASSERT_EQ(card.status, 1);
        int files = 0;
        for (u16 h = 0; h < card.fileHandleCount; ++h) files += card.IsValidFile(h) ? 1 : 0;
        EXPECT_EQ(files, s.files);
    }
}

} // namespace

} // namespace fat_device_unit_mode_test
