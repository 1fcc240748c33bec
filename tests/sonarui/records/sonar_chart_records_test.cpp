// Records 14 and 15 of the sonar chart windows: stored bytes, defaults written back, the
// flag word's bit order and the zoom bounds of what is read.
#include "host/identity/model.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"
#include "tests/support/settings_records_test.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

class SonarChartRecords : public SettingsRecordsTest {
protected:
    // The defaults of record 15 depend on the product model, so one is selected before each test,
    // once the base fixture is up.
    void SetUp() override {
        SettingsRecordsTest::SetUp();
        SelectProductModel();
    }
};

TEST_F(SonarChartRecords, ViewOptionsAreFifteenLittleEndianBytesWithoutThePendingScroll) {
    // The bytes run level (2), cursor mode (1), row (2), column (4) and three offsets (2 each), 15
    // in all. The wide values have unequal bytes, so a swapped order shows.
    tSonarViewOptions v;
    v.zoomLevel = 2;
    v.cursorMode = 1;
    v.cursorRow = 0x0123;
    v.cursorColumn = 0x01020304;
    v.pendingScroll = 99;
    v.zoomOffset[0] = 0;
    v.zoomOffset[1] = 0x0123;
    v.zoomOffset[2] = 0x05A0;
    SaveSonarViewOptions(0, v);
    const Bytes expected = {2, 0, 1, 0x23, 0x01, 4, 3, 2, 1, 0, 0, 0x23, 0x01, 0xA0, 0x05};
    EXPECT_EQ(Stored(kSonarViewOptionsRecord, 0), expected);
    EXPECT_FALSE(Saved(kSonarViewOptionsRecord, 0)); // written, not flushed

    tSonarViewOptions read;
    LoadSonarViewOptions(0, &read);
    // The scroll is not among the stored bytes, so it reads back as 0 and the 99 has to be cleared
    // before comparing.
    v.pendingScroll = 0;
    EXPECT_EQ(read, v);
}

TEST_F(SonarChartRecords, MissingOrShortViewOptionsReadAsZerosAndAreWrittenBack) {
    const Bytes zeros(kSonarViewOptionsBytes, 0);
    // The second record has 14 bytes, one short. Its level, cursor fields and first two offsets
    // are complete, yet none of them is kept.
    for (const Bytes& stored : {Bytes{}, Bytes{1, 0, 1, 5, 0, 7, 0, 0, 0, 1, 0, 2, 0, 3}}) {
        SCOPED_TRACE(stored.size());
        tInterfaceDataStorage().DeleteAllRecords();
        if (!stored.empty()) Store(kSonarViewOptionsRecord, 0, stored);
        tSonarViewOptions read;
        // Values already in the target must not survive a failed read.
        read.zoomLevel = 1;
        read.cursorColumn = 7;
        LoadSonarViewOptions(0, &read);
        EXPECT_EQ(read, tSonarViewOptions{});
        EXPECT_EQ(Stored(kSonarViewOptionsRecord, 0), zeros);
    }
}

TEST_F(SonarChartRecords, StoredZoomLevelAndOffsetsAreHeldToTheZoomAxis) {
    // The level is held to 0 to 2, and each offset to its own level's limit (0, 480, 1440)
    // whatever level is stored. In the first case 16, 4096 and 32767 come down to those limits; in
    // the second -5 and -32768 rise to 0 while 300 stays, although the level is 0. The third sits
    // exactly on the limits.
    struct tCase {
        Bytes stored;
        i16 level;
        i16 offsets[3];
    } cases[] = {
        // Level 7 and offsets past each level's last window.
        {{7, 0, 0, 0, 0, 0, 0, 0, 0, 0x10, 0, 0x00, 0x10, 0xFF, 0x7F}, 2, {0, 480, 1440}},
        // A negative level and negative offsets.
        {{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0xFB, 0xFF, 0x00, 0x80, 0x2C, 0x01}, 0, {0, 0, 300}},
        // In bounds: kept.
        {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xE0, 0x01, 0xA0, 0x05}, 1, {0, 480, 1440}},
    };
    for (const tCase& c : cases) {
        Store(kSonarViewOptionsRecord, 0, c.stored);
        tSonarViewOptions read;
        LoadSonarViewOptions(0, &read);
        EXPECT_EQ(read.zoomLevel, c.level);
        for (int level = 0; level < 3; ++level) EXPECT_EQ(read.zoomOffset[level], c.offsets[level]) << level;
    }
}

TEST_F(SonarChartRecords, DisplayFlagWordKeepsTheStoredBitOrder) {
    // Flags 0 to 7 listed here sit at the bit of their own number, but flag 10 takes bit 8, which
    // moves flag 8 to bit 9 and flag 9 to bit 10.
    struct tCase {
        int flag;
        u16 word;
    } cases[] = {{0, 0x0001}, {2, 0x0004}, {5, 0x0020}, {6, 0x0040}, {7, 0x0080},
                 {10, 0x0100}, {8, 0x0200}, {9, 0x0400}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.flag);
        tSonarDisplayFlags v;
        // The value is signed and stored first: -2 is 0xFFFE, giving the bytes 0xFE, 0xFF.
        v.value = -2;
        v.f[c.flag] = 1;
        SaveSonarDisplayFlags(0, v);
        EXPECT_EQ(Stored(kSonarDisplayFlagsRecord, 0), (Bytes{0xFE, 0xFF, u8(c.word), u8(c.word >> 8)}));
        EXPECT_TRUE(Saved(kSonarDisplayFlagsRecord, 0));
        tSonarDisplayFlags read;
        LoadSonarDisplayFlags(0, &read);
        EXPECT_EQ(read, v);
    }
}

TEST_F(SonarChartRecords, HighFlagBitsAreDroppedOnReadAndNeverWritten) {
    // The word is 0xFF21. Bits 0 and 5 are flags 0 and 5, bits 8 to 10 are flags 10, 8 and 9, and
    // bits 11 to 15 belong to no flag, so saving gives 0x0721.
    Store(kSonarDisplayFlagsRecord, 0, {3, 0, 0x21, 0xFF});
    tSonarDisplayFlags read;
    LoadSonarDisplayFlags(0, &read);
    EXPECT_EQ(read.value, 3);
    EXPECT_TRUE(read.f[0] && read.f[5] && read.f[10] && read.f[8] && read.f[9]);
    EXPECT_FALSE(read.f[1] || read.f[6]);
    SaveSonarDisplayFlags(0, read);
    EXPECT_EQ(Stored(kSonarDisplayFlagsRecord, 0), (Bytes{3, 0, 0x21, 0x07}));
}

TEST_F(SonarChartRecords, MissingOrShortDisplayFlagsTakeTheModelDefaultsWrittenAndSaved) {
    // Every model of the table has serial option 0: all clear.
    ASSERT_EQ(GetProductSerialOption(), 0u);
    // The cleared defaults expected below hold for serial option 0, which is why the option is
    // asserted first.
    EXPECT_EQ(DefaultSonarDisplayFlags(), tSonarDisplayFlags{});
    // The short record ends after the low half of the flag word. Its 0x84 would set flags 2 and 7
    // and its value is 3, but neither part is used.
    for (const Bytes& stored : {Bytes{}, Bytes{3, 0, 0x84}}) {
        SCOPED_TRACE(stored.size());
        tInterfaceDataStorage().DeleteAllRecords();
        if (!stored.empty()) Store(kSonarDisplayFlagsRecord, 0, stored);
        tSonarDisplayFlags read;
        read.f[9] = 1;
        LoadSonarDisplayFlags(0, &read);
        EXPECT_EQ(read, tSonarDisplayFlags{});
        EXPECT_EQ(Stored(kSonarDisplayFlagsRecord, 0), (Bytes{0, 0, 0, 0}));
        // Unlike a save of record 14, which leaves its item unflagged, writing these defaults back
        // also marks the item as saved.
        EXPECT_TRUE(Saved(kSonarDisplayFlagsRecord, 0));
    }
}

} // namespace
