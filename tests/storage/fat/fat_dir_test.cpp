// Directories: long names and aliases, the path walk, folders, delete, rename,
// attributes, label, find and the current directory.
#include "storage/fat/fat_internal.h"
#include "tests/support/fat_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace fat_dir_test {

using namespace fattest;

namespace {

// The raw 8.3 names of a directory's live entries, in order.
std::vector<std::string> ShortNames(const char* pattern) {
    std::vector<std::string> out;
    FatFindData f;
    // FatFindNext returns false when nothing more matches, which ends the loop. A failed
    // FatFindFirst skips it, so a missing folder and an empty one both give an empty list.
    for (bool ok = FatFindFirst(&f, pattern); ok; ok = FatFindNext(&f)) {
        // A formatted card keeps its label as an entry in the root. Skipping it lets the tests
        // compare file names alone.
        if (f.attributes & kFatAttrVolume) continue;
        std::string n = f.name;
        if (f.ext[0]) n += std::string(".") + f.ext;
        out.push_back(n);
    }
    FatFindClose(&f);
    return out;
}

// Creates a zero-length file, which takes a directory entry but no cluster, so tests that count
// entries or free space see only the entry.
bool Touch(const char* path) { return PutFile(path, {}); }

TEST(FatDir, ShortNamesAreStoredUpperCaseWithoutLongEntries) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(Touch("A:\\readme.txt"));
    FatWalk w;
    ASSERT_TRUE(FatWalkPath("A:\\README.TXT", false, &w));
    // The raw name is eight characters padded with blanks plus three for the extension, without
    // the dot: README and two blanks, then TXT.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.entry.raw), 11), "README  TXT");
    // A name that fits 8.3 apart from its case gets no long entry, so the lower case it was typed
    // in is not kept.
    EXPECT_EQ(w.entry.longCount, 0);
    EXPECT_EQ(w.entry.longLength, 0);
}

TEST(FatDir, LongNamesGetUniqueAliases) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(Touch("A:\\Long file name.txt"));
    ASSERT_TRUE(Touch("A:\\Long file name 2.txt"));
    FatWalk w;
    ASSERT_TRUE(FatWalkPath("A:\\long FILE name.txt", false, &w)); // case-insensitive
    // A long entry holds 13 UTF-16 units. This name has 18 characters, so it takes two entries in
    // front of the short one.
    EXPECT_EQ(w.entry.longCount, 2);
    // The alias drops the blanks, keeps the first six characters in upper case and adds a number:
    // "Long file name" becomes LONGFI, then ~1.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.entry.raw), 11), "LONGFI~1TXT");
    EXPECT_EQ(ShortNames("A:\\*.*"), (std::vector<std::string>{"LONGFI~1.TXT", "LONGFI~2.TXT"}));
    // ~1 and ~3 present: the next takes ~2 rather than a second ~3.
    ASSERT_TRUE(Touch("A:\\Long file name 3.txt"));
    ASSERT_TRUE(FatDelete("A:\\Long file name 2.txt"));
    ASSERT_TRUE(Touch("A:\\Long file name 4.txt"));
    auto names = ShortNames("A:\\*.*");
    // Sorted so that the check does not depend on which directory slot the last file took.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"LONGFI~1.TXT", "LONGFI~2.TXT", "LONGFI~3.TXT"}));
    // The short alias names the same file.
    ASSERT_TRUE(FatWalkPath("A:\\LONGFI~2.TXT", false, &w));
    // LONGFI~2 belonged to the deleted file, so reading the long name back proves that the alias
    // now leads to the new file and not to leftovers of the old one.
    char utf8[kFatLongNameBytes];
    FatUtf16ToUtf8(w.entry.longName, w.entry.longLength, utf8, sizeof utf8);
    EXPECT_STREQ(utf8, "Long file name 4.txt");
}

TEST(FatDir, LongNameLimitsAndUnicode) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    // 251 characters and the four of ".txt" make 255, the longest name accepted. The extra "y"
    // below makes 256, which must fail.
    std::string n255(251, 'x');
    n255 += ".txt";
    ASSERT_TRUE(Touch(("A:\\" + n255).c_str()));
    std::string n256 = "y" + n255;
    EXPECT_FALSE(Touch(("A:\\" + n256).c_str()));
    ASSERT_TRUE(Touch("A:\\Grüße.txt"));
    ASSERT_TRUE(Touch("A:\\日本語.dat"));
    auto names = List("A:\\*");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Grüße.txt", n255, "日本語.dat"}));
    // Matching ignores case but does not spell ß out as SS, so this pattern finds nothing. The
    // next one differs from the stored name only in the case of plain letters and does match.
    EXPECT_EQ(List("A:\\GRÜSSE.TXT").size(), 0u);
    EXPECT_EQ(List("A:\\grüße.TXT").size(), 1u);
}

TEST(FatDir, PathWalk) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(FatMakeDirectory("A:\\DIR"));
    ASSERT_TRUE(FatMakeDirectory("A:/DIR/SUB"));
    ASSERT_TRUE(Touch("A:\\FILE"));
    ASSERT_TRUE(Touch("A:\\DIR\\SUB\\DEEP.TXT"));
    // The rows cover both kinds of slash, a path without a drive, a doubled separator and dot
    // names. ".." in the root stays in the root, and a file used as a folder counts as not found.
    // "\DIR\SUB\..\.." goes down two levels and back up two, so it ends in the root.
    struct { const char* path; bool found; bool isRoot; } cases[] = {
        {"A:\\DIR\\..\\FILE", true, false}, {"a:/dir/./sub/deep.txt", true, false},
        {"A:\\", true, true},               {"A:", true, true},
        {"\\DIR\\SUB\\..\\..", true, true}, {"A:\\DIR\\SUB\\..", true, false},
        {"A:\\..", true, true},             {"A:\\NOPE\\FILE", false, false},
        {"A:\\FILE\\X", false, false},      {"A:\\DIR\\\\SUB", true, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.path);
        FatWalk w;
        bool ok = FatWalkPath(c.path, false, &w);
        EXPECT_EQ(ok, c.found);
        // The walk result is compared only after success. A failed walk is judged by its error
        // code instead.
        if (ok) {
            EXPECT_EQ(w.isRoot, c.isRoot);
        }
        if (!ok) {
            EXPECT_EQ(FatGetLastError(), kFatErrNotFound);
        }
    }
    FatWalk w;
    EXPECT_FALSE(FatWalkPath("B:\\FILE", false, &w)); // no card on drive 1
    EXPECT_EQ(FatGetLastError(), kFatErrTransfer);
    EXPECT_FALSE(FatWalkPath("F:\\FILE", false, &w)); // past the last drive
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
    ASSERT_TRUE(FatWalkPath("A:\\DIR\\SUB\\..", false, &w));
    // A path ending in ".." gives the folder's own entry in its parent, with the name DIR, and not
    // the ".." entry stored inside SUB.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(w.entry.raw), 11), "DIR        ");
}

TEST(FatDir, CurrentDirectoryAndPath) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    char path[300];
    ASSERT_TRUE(FatGetCurrentPath(0, path, sizeof path));
    EXPECT_STREQ(path, "\\");
    ASSERT_TRUE(FatMakeDirectory("A:\\ONE"));
    ASSERT_TRUE(FatMakeDirectory("A:\\ONE\\TWO.X"));
    ASSERT_TRUE(FatSetCurrentDirectory("A:\\ONE\\TWO.X"));
    ASSERT_TRUE(FatGetCurrentPath(0, path, sizeof path));
    EXPECT_STREQ(path, "\\ONE\\TWO.X");
    // A path with neither drive nor leading separator starts at the current directory. The listing
    // of TWO.X by its full path below confirms where the file went.
    ASSERT_TRUE(Touch("REL.TXT"));
    EXPECT_TRUE(FatIsDirectory(".."));
    EXPECT_EQ(List("A:\\ONE\\TWO.X\\*"), (std::vector<std::string>{"REL.TXT"}));
    EXPECT_FALSE(FatRemoveDirectory("A:\\ONE\\TWO.X")); // current and not empty
    EXPECT_FALSE(FatSetCurrentDirectory("A:\\ONE\\TWO.X\\REL.TXT"));
    ASSERT_TRUE(FatSetCurrentDirectory("\\"));
}

TEST(FatDir, FoldersGrowAndTheFixedRootFills) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(FatMakeDirectory("A:\\BIG"));
    u32 bpc = FatGetBytesPerCluster(0);
    // A directory entry takes 32 bytes, so a 4 KiB cluster holds 128. With "." and ".." the 133
    // files need 135 slots, which forces a second cluster.
    u32 perCluster = bpc / 32;
    // More entries than one cluster holds: the folder grows by zeroed clusters.
    for (u32 i = 0; i < perCluster + 5; ++i) {
        char name[32];
        // The names fit 8.3, so each file costs exactly one slot. A long name would take more and
        // upset the counts here and in the root below.
        std::snprintf(name, sizeof name, "A:\\BIG\\F%05u.TXT", i);
        ASSERT_TRUE(Touch(name)) << i;
    }
    EXPECT_EQ(List("A:\\BIG\\*").size(), perCluster + 5);
    // The fixed root of 512 entries: one label entry, then files until it is full.
    int made = 0;
    // 600 is more than the root can hold, so the loop is meant to end at the break, with the error
    // of the failed creation still set for the check below.
    for (int i = 0; i < 600; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "A:\\R%05d", i);
        if (!Touch(name)) break;
        ++made;
    }
    EXPECT_EQ(made, 512 - 2); // label and BIG
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    EXPECT_FALSE(FatMakeDirectory("A:\\NOROOM"));
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
}

TEST(FatDir, DeleteAndRemoveDirectory) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    // Taken before the folder exists. Once the file and the folder are gone, the same figure must
    // come back, which shows that the file's three clusters (9000 bytes at 4 KiB each) and the
    // folder's own were all freed.
    u64 free0 = FatGetFreeBytes(0);
    ASSERT_TRUE(FatMakeDirectory("A:\\D"));
    ASSERT_TRUE(PutFile("A:\\D\\A very long name that spans entries.bin", Pattern(9000, 3)));
    EXPECT_FALSE(FatRemoveDirectory("A:\\D"));
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
    EXPECT_FALSE(FatDelete("A:\\D"));
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
    // An open handle blocks deletion even when it only reads. The same call succeeds after
    // FatClose.
    i16 h = FatOpen("A:\\D\\A very long name that spans entries.bin", kFatOpenRead);
    ASSERT_GE(h, 0);
    EXPECT_FALSE(FatDelete("A:\\D\\A very long name that spans entries.bin"));
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
    FatClose(h);
    ASSERT_TRUE(FatDelete("A:\\D\\A very long name that spans entries.bin"));
    EXPECT_FALSE(FatDelete("A:\\D\\missing"));
    EXPECT_EQ(FatGetLastError(), kFatErrNotFound);
    ASSERT_TRUE(FatRemoveDirectory("A:\\D"));
    EXPECT_EQ(FatGetFreeBytes(0), free0);
    ASSERT_TRUE(Touch("A:\\RO.TXT"));
    ASSERT_TRUE(FatSetAttributes("A:\\RO.TXT", kFatAttrReadOnly));
    EXPECT_FALSE(FatDelete("A:\\RO.TXT"));
    EXPECT_EQ(FatOpen("A:\\RO.TXT", kFatOpenReadWrite), -1);
    // The directory bit cannot be set on a file, and the refused call must leave the attributes as
    // they were, as the read back below checks.
    EXPECT_FALSE(FatSetAttributes("A:\\RO.TXT", kFatAttrDirectory));
    EXPECT_EQ(FatGetLastError(), kFatErrNoSpace);
    u16 attr;
    ASSERT_TRUE(FatGetAttributes("A:\\RO.TXT", &attr));
    EXPECT_EQ(attr, kFatAttrReadOnly);
}

TEST(FatDir, DeletingMarksLongEntriesInThePreviousSector) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(FatMakeDirectory("A:\\D"));
    // ".", ".." and 12 short files fill 14 slots; the long name then straddles sectors.
    for (int i = 0; i < 12; ++i) {
        char n[20];
        std::snprintf(n, sizeof n, "A:\\D\\S%d", i);
        ASSERT_TRUE(Touch(n));
    }
    // A sector holds 16 entries. The name has 38 characters, so its three long entries take slots
    // 14, 15 and 16 and the short entry slot 17: two in the first sector, two in the second.
    const char* longName = "A:\\D\\This name needs three long entries.txt";
    ASSERT_TRUE(Touch(longName));
    FatWalk w;
    ASSERT_TRUE(FatWalkPath(longName, false, &w));
    ASSERT_EQ(w.entry.longCount, 3);
    EXPECT_NE(w.entry.longLocations[0].sector, w.entry.location.sector);
    ASSERT_TRUE(FatDelete(longName));
    FatVolume* v = FatVolumeOf(0);
    // The walk result was filled before the delete and still holds the places of the entries,
    // which could no longer be found by name. 0xE5 in the first byte marks a slot as free.
    for (int i = 0; i < 3; ++i) {
        u8* data = FatBufferRead(v, w.entry.longLocations[i].sector);
        EXPECT_EQ(data[w.entry.longLocations[i].index * 32], 0xE5);
    }
}

TEST(FatDir, RenameKeepsTheOldNameUntilTheNewExists) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(PutFile("A:\\OLD.TXT", Pattern(5000, 4)));
    ASSERT_TRUE(FatMakeDirectory("A:\\TO"));
    ASSERT_TRUE(Touch("A:\\TAKEN.TXT"));
    EXPECT_FALSE(FatRename("A:\\OLD.TXT", "A:\\TAKEN.TXT"));
    EXPECT_EQ(FatGetLastError(), kFatErrExists);
    ASSERT_TRUE(FatRename("A:\\OLD.TXT", "A:\\TO\\A new long name.txt"));
    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\TO\\A new long name.txt", &back));
    EXPECT_EQ(back, Pattern(5000, 4));
    EXPECT_FALSE(GetFile("A:\\OLD.TXT", &back));
    // A failing write keeps the old name.
    card.device.failAfterWrites = card.device.writes;
    // The write limit equals the number of writes already made, so the first write of this rename
    // fails.
    EXPECT_FALSE(FatRename("A:\\TO\\A new long name.txt", "A:\\BACK.TXT"));
    card.device.failAfterWrites = -1;
    card.device.ClearErrorLatch();
    // Unmounting and mounting again makes the lookup below read the card itself rather than state
    // kept in memory.
    FatUnmountDrive(0);
    ASSERT_TRUE(FatMountDrive(0));
    EXPECT_TRUE(GetFile("A:\\TO\\A new long name.txt", &back));
}

TEST(FatDir, MovingAFolderRewritesItsParentLink) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(FatMakeDirectory("A:\\P"));
    ASSERT_TRUE(FatMakeDirectory("A:\\P\\C"));
    ASSERT_TRUE(FatMakeDirectory("A:\\Q"));
    ASSERT_TRUE(Touch("A:\\P\\C\\F"));
    // A folder cannot move below itself, whether into a grandchild's place or directly inside: its
    // chain of parents would then never reach the root.
    EXPECT_FALSE(FatRename("A:\\P", "A:\\P\\C\\P2"));
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
    EXPECT_FALSE(FatRename("A:\\P", "A:\\P\\P2"));
    ASSERT_TRUE(FatRename("A:\\P\\C", "A:\\Q\\C"));
    // Goes through the ".." entry stored in the moved folder. Had the move left that entry alone,
    // the path would come out as \P.
    ASSERT_TRUE(FatSetCurrentDirectory("A:\\Q\\C\\.."));
    char path[100];
    ASSERT_TRUE(FatGetCurrentPath(0, path, sizeof path));
    EXPECT_STREQ(path, "\\Q");
    ASSERT_TRUE(FatSetCurrentDirectory("A:\\"));
    // A move into the root is a case of its own, as FAT stores cluster 0 in ".." when the parent
    // is the root.
    ASSERT_TRUE(FatRename("A:\\Q\\C", "A:\\C"));
    FatWalk w;
    ASSERT_TRUE(FatWalkPath("A:\\C\\..", false, &w));
    EXPECT_TRUE(w.isRoot);
}

TEST(FatDir, VolumeLabel) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    EXPECT_TRUE(FatQueryPath(2, "A:\\ZURUDU"));
    ASSERT_TRUE(FatSetVolumeLabel(0, "fish_01"));
    EXPECT_TRUE(FatQueryPath(2, "A:\\FISH_01"));
    const std::vector<u8>& m = card.device.Memory();
    // The label is kept twice, in a root entry and in the boot sector. That sector is number 32 on
    // this card and its 11-byte label field starts at byte 43, so the text lies at byte 16427, in
    // upper case and padded with blanks.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[32 * 512 + 43]), 11), "FISH_01    ");
    // A blank inside a label is kept; one in front, or a dot, is refused.
    ASSERT_TRUE(FatSetVolumeLabel(0, "Card 12"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&m[32 * 512 + 43]), 11), "CARD 12    ");
    EXPECT_TRUE(FatQueryPath(2, "A:\\CARD 12"));
    for (const char* refused : {" LEAD", "BAD.LABEL"}) {
        EXPECT_FALSE(FatSetVolumeLabel(0, refused)) << refused;
        EXPECT_EQ(FatGetLastError(), kFatErrNotFound) << refused;
    }
    // Drive 1 has no card; there is no drive past the last.
    EXPECT_FALSE(FatSetVolumeLabel(1, "X"));
    EXPECT_EQ(FatGetLastError(), kFatErrTransfer);
    EXPECT_FALSE(FatSetVolumeLabel(kFatDriveCount, "X"));
    EXPECT_EQ(FatGetLastError(), kFatErrBadDrive);
}

TEST(FatDir, FindReportsEntriesAndPatterns) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    // The blank forces a long name, and the alias leaves it out: LOG1~1. LOG2.SLG fits 8.3 and so
    // reports an empty long name.
    ASSERT_TRUE(PutFile("A:\\Log 1.slg", Pattern(100, 1)));
    ASSERT_TRUE(PutFile("A:\\LOG2.SLG", Pattern(200, 1)));
    ASSERT_TRUE(PutFile("A:\\MAP.DAT", Pattern(300, 1)));
    FatFindData f;
    ASSERT_TRUE(FatFindFirst(&f, "A:\\*.SLG"));
    EXPECT_STREQ(f.longName, "Log 1.slg");
    EXPECT_STREQ(f.name, "LOG1~1");
    EXPECT_STREQ(f.ext, "SLG");
    EXPECT_EQ(f.size, 100u);
    ASSERT_TRUE(FatFindNext(&f));
    EXPECT_STREQ(f.name, "LOG2");
    EXPECT_EQ(f.longName[0], 0);
    EXPECT_FALSE(FatFindNext(&f));
    EXPECT_EQ(FatGetLastError(), kFatErrNotFound);
    FatFindClose(&f);
    // A bare "*" also matches the label entry, which comes first in the root. Callers that want
    // only files must test the volume attribute, as ShortNames does.
    ASSERT_TRUE(FatFindFirst(&f, "A:\\*"));
    EXPECT_TRUE(f.attributes & kFatAttrVolume);
    EXPECT_STREQ(f.name, "ZURUDU");
    FatFindClose(&f);
    EXPECT_FALSE(FatFindFirst(&f, "A:\\NODIR\\*"));
    EXPECT_FALSE(FatFindFirst(&f, "A:\\*.XYZ"));
}

TEST(FatDir, CorruptLongNamesAreIgnored) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(Touch("A:\\A rather long file name.txt"));
    FatWalk w;
    ASSERT_TRUE(FatWalkPath("A:\\A rather long file name.txt", false, &w));
    FatVolume* v = FatVolumeOf(0);
    // Each row damages one byte of one long entry, counted in disk order, so entry 0 carries the
    // 0x40 start flag. Twenty entries of 13 units cover the 255 allowed, so ordinal 21 is out of
    // range. 0x02 lacks the start flag. Byte 13 holds the checksum of the short name.
    struct { const char* what; int entry; int offset; u8 value; } cases[] = {
        {"ordinal above 20", 0, 0, 0x40 | 21},
        {"missing start", 0, 0, 0x02},
        {"wrong checksum", 1, 13, 0x00},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatEntryLocation at = w.entry.longLocations[c.entry];
        u8* data = FatBufferRead(v, at.sector);
        u8 saved = data[at.index * 32 + c.offset];
        // A value of 0 means "change whatever is there": the exclusive-or with 0x55 always gives a
        // different byte, so the checksum is sure to be wrong.
        data[at.index * 32 + c.offset] = c.value == 0 ? u8(saved ^ 0x55) : c.value;
        ASSERT_TRUE(FatBufferWrite(v));
        auto names = ShortNames("A:\\*");
        EXPECT_EQ(names.size(), 1u);
        EXPECT_EQ(List("A:\\*")[0], "ARATHE~1.TXT"); // the alias, no long name
        // The listings in between may have put another sector in the buffer, so the sector is read
        // again before the byte is restored.
        data = FatBufferRead(v, at.sector);
        data[at.index * 32 + c.offset] = saved;
        ASSERT_TRUE(FatBufferWrite(v));
    }
    EXPECT_EQ(List("A:\\*")[0], "A rather long file name.txt");
    // A run that reaches ordinal 1 and goes on with an entry of ordinal 0.
    const u8 ordinals[3] = {0x42, 0x01, 0x80};
    // On disk the entries now read start flag with 2, then 1, then 0, then the short entry. The
    // run is complete one entry too early, so the name must be dropped and the alias shown.
    for (int i = 0; i < 3; ++i) {
        FatEntryLocation at = w.entry.longLocations[i];
        u8* data = FatBufferRead(v, at.sector);
        data[at.index * 32] = ordinals[i];
        ASSERT_TRUE(FatBufferWrite(v));
    }
    auto names = List("A:\\*");
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "ARATHE~1.TXT");
}

// Names an 8.3 entry cannot hold as they are get a long name and an alias: a leading dot,
// the characters + , ; = [ ], and characters beyond U+FFFF (a surrogate pair on disk).
TEST(FatDir, NamesThatNeedALongNameAndAnAlias) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    struct {
        const char* name;
        // A leading dot is dropped, and each character that 8.3 does not allow becomes "_". For
        // x[1],y;z=w.d+t the first six are X_1__Y and the extension becomes D_T.
        const char* alias;
        // For the fish, U+1F41F less 0x10000 is 0xF41F. Its upper ten bits, 0x3D, give 0xD83D and
        // its lower ten, 0x1F, give 0xDC1F.
        std::vector<u16> onDisk; // the long name's units; empty: the name's own
    } cases[] = {
        {".dotfile", "DOTFIL~1", {}},
        {".config.bak", "CONFIG~1.BAK", {}},
        {"A+B.BIN", "A_B~1.BIN", {}},
        {"x[1],y;z=w.d+t", "X_1__Y~1.D_T", {}},
        {"fish-\xF0\x9F\x90\x9F.bin", "FISH-_~1.BIN",
         {'f', 'i', 's', 'h', '-', 0xD83D, 0xDC1F, '.', 'b', 'i', 'n'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The seed is the length of the name in bytes, which differs for each row, so a lookup
        // that landed on another row's file would show up as wrong content.
        std::vector<u8> data = Pattern(700, u32(std::strlen(c.name)));
        std::string path = std::string("A:\\") + c.name;
        ASSERT_TRUE(PutFile(path.c_str(), data));
        FatWalk w;
        ASSERT_TRUE(FatWalkPath(path.c_str(), false, &w));
        // Eight characters, a dot, three more and the closing zero make 13.
        char alias[13];
        FatShortDisplay(w.entry.raw, alias);
        EXPECT_STREQ(alias, c.alias);
        std::vector<u16> units(w.entry.longName, w.entry.longName + w.entry.longLength);
        if (!c.onDisk.empty()) {
            EXPECT_EQ(units, c.onDisk);
        }
        std::vector<u8> back;
        ASSERT_TRUE(GetFile(path.c_str(), &back));
        EXPECT_EQ(back, data);
        ASSERT_TRUE(GetFile((std::string("A:\\") + c.alias).c_str(), &back));
        EXPECT_EQ(back, data);
        // The long name and the alias belong to one entry, so it must be listed once.
        EXPECT_EQ(List(path).size(), 1u);
    }
    // A new name never holds a surrogate without its partner.
    EXPECT_FALSE(Touch("A:\\half-\xED\xA0\xBD.bin"));
    // The bytes ED A0 BD spell the high surrogate 0xD83D on its own. The next case does the same
    // with a low one, and the rename shows that the check covers new names there too and leaves
    // the old file in place.
    EXPECT_EQ(FatGetLastError(), kFatErrRefused);
    EXPECT_FALSE(Touch("A:\\half-\xED\xB0\x9F" "x.bin"));
    EXPECT_FALSE(FatRename("A:\\A+B.BIN", "A:\\half-\xED\xA0\xBD.bin"));
    EXPECT_EQ(List("A:\\A+B.BIN").size(), 1u);
}

// Entries written before: a bare 8.3 entry holding '+' and a long name holding a lone
// surrogate are still found by their names and can be read and deleted.
TEST(FatDir, OlderEntriesWithOddNamesStayReachable) {
    FormattedCard card(65536);
    ASSERT_TRUE(card.mounted);
    ASSERT_TRUE(PutFile("A:\\AXB.BIN", Pattern(100, 1)));
    ASSERT_TRUE(PutFile("A:\\half-XY b.bin", Pattern(200, 2)));
    FatVolume* v = FatVolumeOf(0);
    FatWalk w;
    ASSERT_TRUE(FatWalkPath("A:\\AXB.BIN", false, &w));
    u8* data = FatBufferRead(v, w.entry.location.sector);
    // Changes the second character of the short name directly on the card. This file has no long
    // entries, so there is no checksum of the short name to keep in step.
    data[w.entry.location.index * 32 + 1] = '+';
    ASSERT_TRUE(FatBufferWrite(v));
    ASSERT_TRUE(FatWalkPath("A:\\half-XY b.bin", false, &w));
    ASSERT_EQ(w.entry.longCount, 1); // characters 1-13 in one entry
    FatEntryLocation at = w.entry.longLocations[0];
    data = FatBufferRead(v, at.sector);
    // A long entry keeps characters 1-5 in bytes 1-10 and continues with character 6 at byte 14.
    // The checksum covers only the short name, so the changed long name still counts as valid.
    PutU16(data + at.index * 32 + 14, 0xD83D); // character 6: X, a lone high surrogate
    ASSERT_TRUE(FatBufferWrite(v));

    std::vector<u8> back;
    ASSERT_TRUE(GetFile("A:\\a+b.bin", &back));
    EXPECT_EQ(back, Pattern(100, 1));
    auto names = List("A:\\*");
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], "A+B.BIN");
    EXPECT_EQ(names[1], "half-\xED\xA0\xBDY b.bin"); // the unit in its three-byte form
    // Looking up an existing name accepts the lone surrogate that creating a file refuses. Without
    // that, the name a listing returns could not be used to open or delete the file.
    ASSERT_TRUE(GetFile(("A:\\" + names[1]).c_str(), &back));
    EXPECT_EQ(back, Pattern(200, 2));
    EXPECT_TRUE(FatDelete(("A:\\" + names[1]).c_str()));
    EXPECT_TRUE(FatDelete("A:\\A+B.BIN"));
    EXPECT_TRUE(List("A:\\*").empty());
}

} // namespace

} // namespace fat_dir_test
