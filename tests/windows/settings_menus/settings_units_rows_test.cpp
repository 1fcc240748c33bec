// The Units rows of the settings menus: each row's entries edit their word of record 4,
// Mode applies presets, and the record is stored as the units settings read it.
#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"
#include "windows/settings_menus/units_rows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const tString& s) {
    char buf[128] = {};
    s.ToUtf8(buf, sizeof buf);
    return buf;
}

UnitsSettings Stored() {
    UnitsSettings u;
    LoadUnitsSettings(u);
    return u;
}

class UnitsRows : public ::testing::Test {
protected:
    // Starts from the preset of entry 0 (every word 0) with a depth scale of 0.
    void SetUp() override {
        UnitsSettings u{};
        ASSERT_EQ(SaveUnitsSettings(u), kWriteItemDone);
    }
};

struct tRowCase {
    u32 item;
    i32 word;
    const char* names[3];
};

const tRowCase kRowCases[] = {
    {kUnitsDistanceItem, kUnitsDistance, {"Miles", "Nautical miles", "Kilometers"}},
    {kUnitsSmallDistanceItem, kUnitsSmallDistance, {"Feet", "Yards", "Meters"}},
    {kUnitsSpeedItem, kUnitsSpeed, {"MPH", "Knots", "KPH"}},
    {kUnitsDepthItem, kUnitsDepth, {"Feet", "Fathoms", "Meters"}},
    {kUnitsAltitudeItem, kUnitsDepthScale, {"Feet", "Meters", nullptr}},
    {kUnitsTemperatureItem, kUnitsTemperature, {"Fahrenheit", "Celsius", nullptr}},
};

TEST_F(UnitsRows, EveryEntryOfAWordRowSetsItsWordAndTheCustomFlag) {
    for (const tRowCase& c : kRowCases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(UnitsRowWord(c.item), c.word);
        const u32 count = c.names[2] ? 3 : 2;
        ASSERT_EQ(UnitsRowEntryCount(c.item, Stored()), count);
        for (u32 entry = 0; entry < count; ++entry) {
            EXPECT_EQ(Text(UnitsRowEntryText(c.item, entry, 0)), c.names[entry]);
            ASSERT_EQ(SaveUnitsSettings(UnitsSettings{}), kWriteItemDone);
            ASSERT_TRUE(ChooseUnitsRowEntry(c.item, entry));
            const UnitsSettings u = Stored();
            for (i32 w = 0; w < kUnitsChoiceCount; ++w) EXPECT_EQ(u.choice[w], w == c.word ? i32(entry) : 0) << w;
            EXPECT_EQ(u.custom, 1);
            EXPECT_EQ(UnitsRowSelection(c.item, u), entry);
        }
        // Past the last entry nothing changes.
        ASSERT_EQ(SaveUnitsSettings(UnitsSettings{}), kWriteItemDone);
        EXPECT_FALSE(ChooseUnitsRowEntry(c.item, count));
        EXPECT_EQ(Stored().custom, 0);
        EXPECT_EQ(Text(UnitsRowEntryText(c.item, count, 0)), "");
    }
}

TEST_F(UnitsRows, DepthMetersIsStoredAsDepthWordTwoInTheRecordsByteOrder) {
    ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsDepthItem, 2));
    tPackedOptions stored;
    ASSERT_EQ(SettingsRecords().ReadItem(kUnitsRecord, 0, stored), kReadItemFound);
    // Choices 1, 2, 3, 4, 6, 5 as u16, the preset, the flag: the depth is the fifth u16.
    ASSERT_EQ(stored.ContentLength(), 15);
    const u8* b = stored.Content();
    EXPECT_EQ(b[8] | b[9] << 8, 2);
    EXPECT_EQ(b[14], 1);
}

TEST_F(UnitsRows, ModeAppliesPresetsKeepingTheAltitudeAndShowsCustomAfterAChange) {
    ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsAltitudeItem, 1));
    EXPECT_EQ(UnitsRowEntryCount(kUnitsModeItem, Stored()), 4u);
    EXPECT_EQ(UnitsRowSelection(kUnitsModeItem, Stored()), kUnitsModeCustomEntry);
    EXPECT_EQ(Text(UnitsRowEntryText(kUnitsModeItem, kUnitsModeCustomEntry, 0)), "Custom");

    struct {
        u32 entry;
        i32 choices[kUnitsChoiceCount];
        i32 preset;
    } const presets[] = {
        {2, {2, 2, 2, 1, 1, 2}, 2},
        {1, {1, 0, 1, 0, 1, 1}, 1},
        {0, {0, 0, 0, 0, 1, 0}, 0},
    };
    for (const auto& p : presets) {
        SCOPED_TRACE(p.entry);
        ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsModeItem, p.entry));
        const UnitsSettings u = Stored();
        for (i32 w = 0; w < kUnitsChoiceCount; ++w) EXPECT_EQ(u.choice[w], p.choices[w]) << w;
        EXPECT_EQ(u.preset, p.preset);
        EXPECT_EQ(u.custom, 0);
        EXPECT_EQ(UnitsRowSelection(kUnitsModeItem, u), p.entry);
        // Without the custom flag, Custom is not listed and cannot be chosen.
        EXPECT_EQ(UnitsRowEntryCount(kUnitsModeItem, u), 3u);
        EXPECT_FALSE(ChooseUnitsRowEntry(kUnitsModeItem, kUnitsModeCustomEntry));
    }
    // A single change after a preset: the preset word stays, the flag is set.
    ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsModeItem, 2));
    ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsSpeedItem, 1));
    const UnitsSettings u = Stored();
    EXPECT_EQ(u.preset, 2);
    EXPECT_EQ(u.custom, 1);
    EXPECT_EQ(u.choice[kUnitsSpeed], 1);
    EXPECT_EQ(u.choice[kUnitsDepth], 2);
    // Choosing Custom keeps everything as it is.
    ASSERT_TRUE(ChooseUnitsRowEntry(kUnitsModeItem, kUnitsModeCustomEntry));
    EXPECT_EQ(Stored().choice[kUnitsSpeed], 1);
    EXPECT_EQ(Stored().custom, 1);
}

TEST_F(UnitsRows, AStoredValueOutsideARowsEntriesSelectsTheFirstAndOtherRecordsAreNoRows) {
    UnitsSettings u{};
    u.choice[kUnitsTemperature] = kTemperatureKelvin;
    u.preset = 7;
    EXPECT_EQ(UnitsRowSelection(kUnitsTemperatureItem, u), 0u);
    EXPECT_EQ(UnitsRowSelection(kUnitsModeItem, u), 0u);
    for (u32 item : {0u, 44u, 52u, 78u}) {
        EXPECT_FALSE(IsUnitsRow(item));
        EXPECT_EQ(UnitsRowEntryCount(item, u), 0u);
        EXPECT_FALSE(ApplyUnitsRowEntry(item, 0, u));
    }
}

} // namespace
