/*
 * Tests how the program takes its folder and base name from its own path, picks a product model
 * from such a name, and answers board queries. The feature tests call SelectProductModel first and
 * then read getters that take no model argument, so the answers come from one selection shared by
 * the whole process, and a test that skipped the call would see what an earlier one left. A name
 * either matches a row of the model table or leaves no row selected, in which case the getters
 * give fallback values. The board tests need no selection; they pass an index and look at what is
 * written or returned.
 */
#include "host/identity/board.h"
#include "host/startup/executable_name.h"
#include "host/identity/model.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The extension runs from the last dot of the base name: "Unit.x86.bin" loses only ".bin", and the
// dot in the folder "ff.v2" is left alone. A leading dot starts a name, not an extension, so
// ".hidden" stays whole. The root folder keeps its slash, while the doubled slash after "dir"
// disappears.
TEST(ExecutableNameTest, SplitsFolderAndStripsOnlyTheBaseNamesExtension) {
    struct tCase {
        const char* path;
        const char* folder;
        const char* base;
    } cases[] = {
        {"/opt/ff.v2/Unit.x86.bin", "/opt/ff.v2", "Unit.x86"},
        {"./fishfinder", ".", "fishfinder"},
        {"/usr/local/bin/FF210", "/usr/local/bin", "FF210"},
        {"/.hidden", "/", ".hidden"},
        {"dir//ff140.exe", "dir", "ff140"},
    };
    for (const tCase& c : cases) {
        std::string folder, base;
        SplitExecutablePath(c.path, folder, base);
        EXPECT_EQ(folder, c.folder) << c.path;
        EXPECT_EQ(base, c.base) << c.path;
    }
}

// The suffix passed in takes the place of the executable's own extension: ".bin" goes and ".dat"
// is joined to the base name. The dot in "run.d" must not be mistaken for the start of an
// extension.
TEST(ExecutableNameTest, SiblingFilesSitBesideTheExecutableAsStarted) {
    SetExecutablePath("/tmp/run.d/Fishfinder.bin");
    EXPECT_STREQ(GetExeFileName(), "Fishfinder");
    EXPECT_STREQ(GetExeFolder(), "/tmp/run.d");
    EXPECT_EQ(ExeSiblingPath(".dat"), "/tmp/run.d/Fishfinder.dat");
    EXPECT_EQ(ExeSiblingPath(".fl0"), "/tmp/run.d/Fishfinder.fl0");
}

TEST(ModelTest, TableCoversEveryFeatureCombinationAndUniqueNames) {
    const tModelRow* t = GetModelTable();
    // One set per column gathers the distinct values over all rows. Comparing it with the expected
    // set shows that each value occurs in some row and that no other value does. The columns are
    // checked one by one, so this does not tell which values occur together.
    std::set<std::string> names;
    std::set<u32> channels, levels;
    std::set<u16> ranges;
    std::set<u8> variants, serials, demos, capabilities, contrasts;
    for (int i = 0; i < kModelRowCount; ++i) {
        names.insert(t[i].name);
        channels.insert(t[i].channelCount);
        ranges.insert(t[i].maxRange);
        levels.insert(t[i].optionLevel);
        variants.insert(t[i].variantFlag);
        serials.insert(t[i].serialFlag);
        demos.insert(t[i].featureBytes[kDemoFeatureByte]);
        capabilities.insert(t[i].capability);
        contrasts.insert(t[i].furtherBytes[0]);
        // Every row must be reachable: no earlier row's name is a prefix of it.
        EXPECT_EQ(MatchModelRow(t[i].name), i) << t[i].name;
    }
    // A set drops duplicates, so two rows of the same name would make it smaller than the table.
    EXPECT_EQ(names.size(), size_t(kModelRowCount));
    EXPECT_EQ(channels, (std::set<u32>{1, 2}));
    EXPECT_EQ(ranges, (std::set<u16>{400, 1000}));
    EXPECT_EQ(levels, (std::set<u32>{1, 2}));
    EXPECT_EQ(variants, (std::set<u8>{0, 1}));
    EXPECT_EQ(serials, (std::set<u8>{0, 1}));
    EXPECT_EQ(demos, (std::set<u8>{0, 1}));
    EXPECT_EQ(capabilities, (std::set<u8>{0, 1}));
    EXPECT_EQ(contrasts, (std::set<u8>{0, 1}));
    EXPECT_EQ(GetModelRowCount(), u32(kModelRowCount));
}

// The row's name must be a prefix of the base name, not the other way round: "FF210D" is too short
// for FF210DX and falls back to FF210, and "FF1" matches nothing. "ff210dx" has to give FF210DX
// although FF210 is a prefix of it too.
TEST(ModelTest, SelectionByCaseInsensitivePrefix) {
    struct tCase {
        const char* baseName;
        const char* row; // null: no match
    } cases[] = {
        {"Fishfinder", "Fishfinder"},
        {"fishFINDER-debug", "Fishfinder"},
        {"ff210dx", "FF210DX"},
        {"FF210", "FF210"},
        {"FF210D", "FF210"},
        {"ff120 Stretch", "FF120"},
        {"FF1", nullptr},
        {"host_tests", nullptr},
        {"", nullptr},
    };
    for (const tCase& c : cases) {
        int row = MatchModelRow(c.baseName);
        if (!c.row) {
            EXPECT_EQ(row, -1) << c.baseName;
        } else {
            // Must stop the test on failure: -1 would index the table before its first row.
            ASSERT_GE(row, 0) << c.baseName;
            EXPECT_STREQ(GetModelTable()[row].name, c.row) << c.baseName;
        }
    }
}

TEST(ModelTest, DefaultModelHasTwoChannelsAndTheDemoFeature) {
    SelectProductModel("Fishfinder");
    EXPECT_EQ(GetProductModelIndex(), 0);
    EXPECT_EQ(GetProductChannelCount(), 2u);
    EXPECT_EQ(GetProductMaxRange(), 1000);
    EXPECT_TRUE(HasProductDemoFeature());
    // Bits 0 to 4 are set and bit 5 is clear, so index 32 giving true shows that it wraps round to
    // bit 0 and is not refused as out of range.
    for (int bit = 0; bit < 5; ++bit) EXPECT_TRUE(HasProductFeature(bit)) << bit;
    EXPECT_FALSE(HasProductFeature(5));
    EXPECT_FALSE(HasProductFeature(-1));
    EXPECT_TRUE(HasProductFeature(32)); // bit n modulo 32
}

TEST(ModelTest, FeatureMaskMapsTheFeatureBytes) {
    // Feature byte 2 answers as bit 0, so a bit number is not the index of its feature byte.
    SelectProductModel("FF120"); // only the 200 kHz byte (feature byte 2) set
    EXPECT_TRUE(HasProductFeature(0));
    for (int bit = 1; bit < 5; ++bit) EXPECT_FALSE(HasProductFeature(bit)) << bit;
    EXPECT_EQ(GetProductOptionLevel(), 1u);
    EXPECT_EQ(GetProductMaxRange(), 400);
    SetProductOptionLevelDefault(7); // a matched row keeps its own level
    EXPECT_EQ(GetProductOptionLevel(), 1u);
}

TEST(ModelTest, CapabilityZeroModelHasNeitherChooserNorSonarFeatures) {
    SelectProductModel("FF100");
    // With no row selected the range is also 0 and the features are also off, so some checks below
    // would pass on the fallbacks alone. The row has to be there first.
    ASSERT_NE(GetProductModelRow(), nullptr);
    EXPECT_EQ(GetModelCapabilityByte(0), 0);
    EXPECT_EQ(GetModelCapabilityByte(1), 0);
    EXPECT_EQ(GetProductMaxRange(), 0);
    EXPECT_FALSE(HasProductFeature(0));
}

TEST(ModelTest, TestWindowBytesReachEveryBranch) {
    // FF140 is the baseline, and each other case departs from it in the columns its remark names.
    // The serial test is off only for FF270: with serial option 0 it runs anyway, and with option
    // 1 it depends on the serial flag, as FF280 shows.
    struct tCase {
        const char* model;
        u8 capability;
        bool downLooking;
        u8 modeKey;
        bool refusesDemo;
        u32 serialOption;
        bool serialTest;
    } const cases[] = {
        {"FF140", 1, false, 1, false, 0, true},  // as every older row
        {"FF190", 1, true, 1, false, 0, true},   // down-looking sonar
        {"FF115", 1, false, 0, false, 0, true},  // "MODE"
        {"FF100", 0, false, 1, false, 0, true},  // no sonar, demo allowed
        {"FF105", 0, false, 1, true, 0, true},   // no sonar, demo refused
        {"FF270", 1, false, 1, false, 1, false}, // serial option without the serial flag
        {"FF280", 1, false, 1, false, 1, true},  // serial option with it
    };
    for (const tCase& c : cases) {
        SelectProductModel(c.model);
        ASSERT_NE(GetProductModelRow(), nullptr) << c.model;
        // The exact name is compared because a prefix match could have served the case from a row
        // with a shorter name.
        EXPECT_STREQ(GetProductModelRow()->name, c.model);
        EXPECT_EQ(GetModelCapabilityByte(0), c.capability) << c.model;
        EXPECT_EQ(HasProductDownLookingSonar(), c.downLooking) << c.model;
        EXPECT_EQ(GetProductModeKeyByte(), c.modeKey) << c.model;
        EXPECT_EQ(ProductRefusesDemo(), c.refusesDemo) << c.model;
        EXPECT_EQ(GetProductSerialOption(), c.serialOption) << c.model;
        EXPECT_EQ(IsSerialTestEnabled(), c.serialTest) << c.model;
        EXPECT_FALSE(HasProductDemoFeature()) << c.model;
    }
    // The older rows keep what they did: MODE byte set, the other two clear.
    const tModelRow* t = GetModelTable();
    // The older rows are taken by position, the first 19 of the table. A new row inserted among
    // them would push the last of them out of this check.
    for (int i = 0; i < 19; ++i) {
        EXPECT_EQ(t[i].modeKey, 1) << t[i].name;
        EXPECT_EQ(t[i].downLooking, 0) << t[i].name;
        EXPECT_EQ(t[i].demoRefused, 0) << t[i].name;
    }
    // Without a row the MODE byte falls back to 1, not 0, which agrees with the older rows.
    SelectProductModel("NoSuchUnit");
    EXPECT_FALSE(HasProductDownLookingSonar());
    EXPECT_EQ(GetProductModeKeyByte(), 1);
    EXPECT_FALSE(ProductRefusesDemo());
}

TEST(ModelTest, OnlyTheIceSkippingRowLeavesOutTheWizardsIceQuestion) {
    const tModelRow* t = GetModelTable();
    // Selecting each row by its own name relies on that name matching its own row, which the table
    // test checks.
    for (int i = 0; i < kModelRowCount; ++i) {
        SelectProductModel(t[i].name);
        EXPECT_EQ(ProductSkipsIceQuestion(), std::string(t[i].name) == "FF290") << t[i].name;
    }
    SelectProductModel("NoSuchUnit");
    EXPECT_FALSE(ProductSkipsIceQuestion());
}

// The fallbacks are not all zero: one channel, option level 2 and capability 1, but range 0 and no
// feature bits. The level must read 2 even when an earlier test in the same process has set a
// default of 7 on a matched row.
TEST(ModelTest, NoMatchGivesTheDefaults) {
    SelectProductModel("NoSuchUnit");
    EXPECT_EQ(GetProductModelRow(), nullptr);
    EXPECT_EQ(GetProductChannelCount(), 1u);
    EXPECT_EQ(GetProductOptionLevel(), 2u);
    EXPECT_EQ(GetModelCapabilityByte(0), 1);
    EXPECT_EQ(GetModelCapabilityByte(1), 1);
    EXPECT_EQ(GetProductMaxRange(), 0);
    for (int bit = 0; bit < 32; ++bit) EXPECT_FALSE(HasProductFeature(bit));
    EXPECT_FALSE(HasProductDemoFeature());
    EXPECT_EQ(LoadProductFeatures(), 0u);
    EXPECT_TRUE(IsSerialTestEnabled());
    // With no row to supply a level the new default takes effect, unlike on FF120, which kept its
    // 1.
    SetProductOptionLevelDefault(1);
    EXPECT_EQ(GetProductOptionLevel(), 1u);
}

TEST(ModelTest, EthernetAddressIsLocallyAdministered) {
    u8 a[6];
    GetProductEthernetAddress(a);
    EXPECT_EQ(a[0] & 0x02, 0x02); // locally administered
    EXPECT_EQ(a[0] & 0x01, 0x00); // unicast
}

// The four words are left, top, right and bottom. On a 480 by 400 area, index 2 spans 5 to 158 and
// index 1 spans 242 to 474, both between 352 and 395 from the top.
TEST(BoardTest, ButtonRowRectangles) {
    u16 r[4] = {};
    GetButtonRowRect(2, r, 480, 400);
    EXPECT_EQ((std::vector<u16>{r[0], r[1], r[2], r[3]}), (std::vector<u16>{5, 352, 158, 395}));
    GetButtonRowRect(1, r, 480, 400);
    EXPECT_EQ((std::vector<u16>{r[0], r[1], r[2], r[3]}), (std::vector<u16>{242, 352, 474, 395}));
    // An index without a rectangle leaves the caller's array as it was, so the starting values
    // must survive.
    u16 kept[4] = {1, 2, 3, 4};
    GetButtonRowRect(5, kept, 480, 400);
    EXPECT_EQ(kept[0], 1);
}

TEST(BoardTest, ValuesPointersAndLimits) {
    // Starting from 77 proves that index 3 writes. The 4096 it leaves then serves as the marker
    // that indexes 2 and 6 must not disturb.
    u32 v = 77;
    GetBoardValue(3, &v);
    EXPECT_EQ(v, 4096u);
    GetBoardValue(2, &v); // an address: only through the pointer getter
    EXPECT_EQ(v, 4096u);
    GetBoardValue(6, &v);
    EXPECT_EQ(v, 4096u);
    EXPECT_NE(GetBoardWorkBuffer(), nullptr);
    EXPECT_STREQ(GetBoardPackageNames()[0], "Idle");
    // Both start at 9 so that the 0 read back in b is known to have been written. Index 16 then
    // has to leave the 300 in a.
    u16 a = 9, b = 9;
    GetBoardPair(15, &a, &b);
    EXPECT_EQ(a, 300);
    EXPECT_EQ(b, 0);
    GetBoardPair(16, &a, &b);
    EXPECT_EQ(a, 300);
    EXPECT_EQ(GetBoardWord(1), 270);
    // The count itself is the first index past the end: the write is dropped, and reading it back
    // gives 0.
    SetBoardWord(kBoardWordCount, 5); // out of range: ignored
    EXPECT_EQ(GetBoardWord(kBoardWordCount), 0);
    EXPECT_EQ(SwapBytes32(0x11223344u), 0x44332211u);
    EXPECT_EQ(SwapBytes16(0x1122), 0x2211);
}

} // namespace
