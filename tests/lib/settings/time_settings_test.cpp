// The clock settings (record 18) and time zone (record 88) records.
#include <gtest/gtest.h>

#include <vector>

#include "lib/time/datetime.h"
#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record_ram.h"
#include "lib/time/time_clock.h"
#include "lib/settings/time_settings.h"

namespace time_settings_test {

namespace {

std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

// The RAM store and the default flag are shared by the whole process, so each test starts with an
// empty store and leaves both as other tests expect them.
class TimeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { RamSettingsRecords().Clear(); }
    void TearDown() override {
        RamSettingsRecords().Clear();
        SetClockSettingsDefaultFlag(0);
    }
};

TEST_F(TimeSettingsTest, MissingClockSettingsAreWrittenBack) {
    SetClockSettingsDefaultFlag(1);
    // The sevens are there to be overwritten: a load that left its target alone on a missing
    // record would fail the checks below.
    tClockSettings c{7, 7};
    LoadClockSettings(c);
    EXPECT_EQ(c.mode, 1);
    EXPECT_EQ(c.flag, 1);
    tPackedOptions stored;
    ASSERT_EQ(RamSettingsRecords().ReadItem(kClockSettingsRecord, 0, stored), kReadItemFound);
    // Two 16-bit fields, low byte first: mode 1, then flag 1. The load writes the defaults to the
    // store but does not save them, as the next check shows.
    EXPECT_EQ(Content(stored), (std::vector<u8>{1, 0, 1, 0}));
    EXPECT_FALSE(RamSettingsRecords().IsSaved(kClockSettingsRecord, 0));

    EXPECT_EQ(SaveClockSettings(tClockSettings{2, 0}), kWriteItemDone);
    LoadClockSettings(c);
    EXPECT_EQ(c.mode, 2);
    EXPECT_EQ(c.flag, 0);

    // A short record keeps the default of the missing field.
    tPackedOptions shortRecord;
    // Two bytes cover the mode only. The flag in c was 0 from the previous load, so the 1 found
    // afterwards comes from the default flag set at the top of the test.
    shortRecord << u16{0};
    RamSettingsRecords().WriteItem(kClockSettingsRecord, 0, shortRecord);
    LoadClockSettings(c);
    EXPECT_EQ(c.mode, 0);
    EXPECT_EQ(c.flag, 1);
}

// The record is 30 bytes long: 4 for the zone, 12 for each of the two day rules and 2 for the
// hour. A rule has two 32-bit fields followed by two 16-bit ones.
TEST_F(TimeSettingsTest, TimeZoneRecordByteForByte) {
    tTimeZoneSettings z;
    // The load must replace 99 with the default zone, although there is no record to read.
    z.zone = 99;
    LoadTimeZone(z);
    EXPECT_EQ(z.zone, kDefaultTimeZone);
    EXPECT_EQ(z.daylight.end.kind, static_cast<u32>(kRuleLast));
    tPackedOptions missing;
    EXPECT_EQ(RamSettingsRecords().ReadItem(kTimeZoneRecord, 0, missing), kReadItemNoRecord); // not written back

    z.zone = 0x01020304;
    z.daylight.start = tDayRule{1, 2, 3, 4};
    z.daylight.end = tDayRule{5, 6, 7, 8};
    z.daylight.hour = 9;
    EXPECT_EQ(SaveTimeZone(z), kWriteItemDone);
    tPackedOptions stored;
    ASSERT_EQ(RamSettingsRecords().ReadItem(kTimeZoneRecord, 0, stored), kReadItemFound);
    EXPECT_EQ(Content(stored), (std::vector<u8>{4, 3, 2, 1, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 4, 0,
                                                5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 8, 0, 9, 0}));
    tTimeZoneSettings back;
    LoadTimeZone(back);
    EXPECT_EQ(back.zone, z.zone);
    EXPECT_EQ(back.daylight.end.month, 8);
    EXPECT_EQ(back.daylight.hour, 9);

    // Cut after the zone: the rule keeps its defaults.
    tPackedOptions shortRecord;
    // These 8 bytes hold the zone and the kind of the start rule; everything after them is absent.
    // The hour was 9 from the load before, so the 2 checked below can only be a default.
    shortRecord << u32{5} << u32{3};
    RamSettingsRecords().WriteItem(kTimeZoneRecord, 0, shortRecord);
    LoadTimeZone(back);
    EXPECT_EQ(back.zone, 5u);
    EXPECT_EQ(back.daylight.start.kind, 3u);
    EXPECT_EQ(back.daylight.start.month, 4);
    EXPECT_EQ(back.daylight.hour, 2);
}

TEST_F(TimeSettingsTest, DateRecordStreamForm) {
    tDateTime d(123456789);
    tPackedOptions p;
    p << d;
    ASSERT_EQ(p.ContentLength(), 12);
    tDateTime back;
    // The value 5 acts as a marker: the 12 bytes do not carry milliseconds, so the reader has to
    // leave it in place.
    back.milliseconds = 5;
    p >> back;
    EXPECT_EQ(back.ToSeconds(), d.ToSeconds());
    EXPECT_EQ(back.milliseconds, 5); // not part of the stream form
}

TEST_F(TimeSettingsTest, MillisecondsStartAtZero) {
    const u32 first = GetMilliseconds();
    EXPECT_LT(first, 1000u); // the first call of the process returns 0; others run in this one
    // The cast makes a step backwards visible: 5 - 6 becomes -1. Compared as an unsigned number,
    // the difference could not be below 0 and the check would pass for anything.
    EXPECT_GE(static_cast<i32>(GetMilliseconds() - first), 0);
}

} // namespace

} // namespace time_settings_test
