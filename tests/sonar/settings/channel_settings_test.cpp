// The channel, range, frequency and sensitivity settings of the sonar server, and what
// they do to the chart views.
#include "tests/sonar/views/views_fixture.h"

#include "sonar/gain/sensitivity_gain.h"
#include "tests/support/fish_records.h"

#include <cmath>
#include <limits>
#include <set>

namespace channel_settings_test {

using namespace viewstest;

namespace {

// Drives the server's setters directly, then compares its fields, chart entries and canvas pixels
// with values worked out by hand. Range builds the record for ApplyRangeSettings, by default with
// speed 8 and the sonar on. The chart tests make a primary view and feed it columns before the
// setting under test; derived views are compared with an earlier snapshot or a fresh drawing.
// Pixels are read under the graphics lock, in scopes that end before the next setter call.
tSonarRecord7 Range(f32 top, f32 bottom, u16 speed = 8, u8 on = 1) {
    tSonarRecord7 r;
    r.sonarOn = on;
    r.chartSpeed = speed;
    r.rangeStart = top;
    r.rangeEnd = bottom;
    return r;
}

} // namespace

using ChannelSettingsTest = ChartViewTest;

TEST_F(ChannelSettingsTest, PingParametersAndTheUsersSensitivity) {
    server.limits.sensitivity[3] = 50;
    server.processing.channel[1].gain = 77;
    tSonarPingParameters p;
    // 50 and 77 are seeded above so that a write made despite the -1000 would show. The limit of
    // 150 reaches the views as 99.
    p.channel = 1;
    p.frequency = 2;
    p.sensitivity = -1000;
    p.channelLimit = 150;
    server.SetChannelParameters(p);
    EXPECT_EQ(server.channelIndex, 1u);
    EXPECT_EQ(server.limits.sensitivity[3], 50) << "-1000 leaves the sensitivity";
    EXPECT_EQ(server.processing.channel[1].gain, 77);
    EXPECT_EQ(server.views.settings.channelLimit, 99u);

    p.sensitivity = 60;
    p.channelLimit = 40;
    // Seeded so that the settle count has a recognisable source: the call that sets the
    // sensitivity must take the 12 from here.
    server.processing.channel[1].received = 12;
    server.SetChannelParameters(p);
    EXPECT_EQ(server.limits.sensitivity[3], 60);
    EXPECT_EQ(server.processing.channel[1].sensitivitySetting, 60);
    EXPECT_EQ(server.processing.channel[1].gain, SensitivityToGain(60, 2));
    EXPECT_EQ(server.processing.channel[1].settleCount, 12u) << "the next column is dropped";
    // The limit has now gone 99, 40, 80. The upper one follows the last value, the lower one keeps
    // the smallest, 40.
    p.channelLimit = 80;
    server.SetChannelParameters(p);
    EXPECT_EQ(server.views.settings.channelLimit, 80u);
    EXPECT_EQ(server.views.settings.lowerChannelLimit, 40u) << "the lower limit only shrinks";

    p.channel = 7; // no such channel: the first
    p.frequency = 9;
    // Frequency 9 falls back to index 0 as the channel does. The calls above left the channel
    // index at 1, so its 0 cannot be a leftover.
    server.SetChannelParameters(p);
    EXPECT_EQ(server.channelIndex, 0u);
    EXPECT_EQ(server.frequencyIndex, 0u);
}

TEST_F(ChannelSettingsTest, ARangeWhoseBottomIsNotBelowItsTopKeepsTheOldRange) {
    server.ApplyRangeSettings(Range(0, 60));
    // A NaN compares false with everything and an infinite bottom is below any finite top, so
    // testing only for a bottom at or above the top would let these through.
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const struct {
        const char* what;
        f32 top, bottom;
    } cases[] = {
        {"bottom equal to top", 30, 30}, {"bottom above top", 40, 10}, {"not finite bottom", 0, nan},
        {"not finite top", nan, 50},     {"infinite bottom", 0, inf},  {"top past the deepest bottom", 20000, 30000},
    };
    // No case resets the range, because each must leave 0..60 standing for the next. 20000..30000
    // is in order as given, but a bottom is stored as 10000 at most, which lies above that top.
    for (const auto& c : cases) {
        server.ApplyRangeSettings(Range(c.top, c.bottom, 3));
        EXPECT_EQ(server.record7.rangeStart, 0.0f) << c.what;
        EXPECT_EQ(server.record7.rangeEnd, 60.0f) << c.what;
        EXPECT_EQ(server.record7.chartSpeed, 3) << c.what << ": the other words are taken";
        EXPECT_TRUE(std::isfinite(server.rangePerSample)) << c.what;
    }
    server.ApplyRangeSettings(Range(0, 20000));
    EXPECT_EQ(server.record7.rangeEnd, 10000.0f) << "a bottom of 20000 is stored as 10000";
}

TEST_F(ChannelSettingsTest, TheChartSpeedAloneKeepsTheChart) {
    tHandle primary = MakePrimary(16, 120);
    server.ApplyRangeSettings(Range(0, 60, 8));
    Feed(primary, 16);
    tHandle view;
    ASSERT_EQ(MakeDerived(8, 60, 2, 0, &view), 0);
    Follow(view);
    const std::vector<u8> before = Shown(view);

    // A pending countdown is cut to 8 less the new speed when it is longer: 5 becomes 3 at speed
    // 5, then 3 becomes 1 at speed 7.
    server.processing.channel[0].skipCountdown = 5;
    server.processing.channel[1].skipCountdown = 1;
    server.ApplyRangeSettings(Range(0, 60, 5)); // leaves 8
    EXPECT_EQ(server.processing.channel[0].skipCountdown, 3) << "8 - 5 columns skipped";
    server.ApplyRangeSettings(Range(0, 60, 7));
    EXPECT_EQ(server.processing.channel[0].skipCountdown, 1) << "lowered to 8 - 7";
    // Set back to 5 so that the 0 comes from the next call. Speed 12 counts as 8, giving 8 - 8 =
    // 0, where 8 - 12 would fall below zero.
    server.processing.channel[0].skipCountdown = 5;
    server.ApplyRangeSettings(Range(0, 60, 12));
    EXPECT_EQ(server.processing.channel[0].skipCountdown, 0) << "a speed above 8 counts as 8";
    EXPECT_EQ(Shown(view), before);
}

TEST_F(ChannelSettingsTest, ANewBottomUnderATopOfZeroRescalesTheViews) {
    server.ApplyRangeSettings(Range(0, 60));
    tHandle primary = MakePrimary(16, 120);
    Feed(primary, 16);
    tSonarChart* p = Chart(primary);
    tChartViewEntry& e = p->EntryAt(3);
    // Known rows for the halving from 60 to 120 ft. 10, 100 and 120 all halve evenly, so the
    // expected values do not depend on the rounding.
    e.surfaceRow = 10;
    e.bottomRow = 100;
    e.bottomCanvasRow = 120;
    tHandle scaled;
    ASSERT_EQ(MakeDerived(8, 30, 2, 40, &scaled, 0, 1), 0);

    server.ApplyRangeSettings(Range(0, 120)); // twice as deep: everything at half height
    EXPECT_EQ(e.surfaceRow, 5);   // (10 x 60 + 119) / 120
    EXPECT_EQ(e.bottomRow, 50);
    EXPECT_EQ(e.bottomCanvasRow, 60);
    // Made with its top at row 40, which is 20 ft at 2 rows a foot. At 1 row a foot the same depth
    // is row 20.
    EXPECT_EQ(Chart(scaled)->TopRow(), 20) << "a scaled view keeps its depth";
    EXPECT_FLOAT_EQ(p->RowScale(), 1.0f);
    EXPECT_EQ(server.views.referenceBottom, 120.0f);
    EXPECT_EQ(Shown(scaled), FreshShown(scaled)) << "derived views drawn again";
    {
        // The old picture now fills rows 0 to 59, so row 100 lies in the freed half. The block
        // lets go of the lock before the next range call.
        tServerLockGuard graphics(GraphicsLock());
        EXPECT_EQ(*tViewPixels::Of(p->Canvas()).At(3, 100), server.ChannelBackground(0)) << "freed rows";
    }

    server.ApplyRangeSettings(Range(10, 120)); // a new top
    EXPECT_FLOAT_EQ(Chart(scaled)->RowScale(), p->RowScale());
}

// A range with a top moves every stored column's rows to the depths they show: 0..60 ft
// on 120 rows (2 rows a foot) to 10..40 ft (4 rows a foot) and back.
TEST_F(ChannelSettingsTest, ARangeWithATopShowsWhatTheStoredColumnsHoldAtItsDepths) {
    server.ApplyRangeSettings(Range(0, 60));
    tHandle primary = MakePrimary(16, 120);
    Feed(primary, 16);
    tSonarChart* p = Chart(primary);
    tChartViewEntry& e = p->EntryAt(3);
    // Entry rows count 1920 to the range, not the canvas's 120: over 60 ft that is 32 a foot, so 2
    // ft is 64 and 30 ft is 960.
    e.surfaceRow = 64;   // 2 ft of 1920 rows
    e.bottomRow = 960;   // 30 ft
    e.bottomCanvasRow = 120;
    const u32 id = e.id;
    tHandle view;
    ASSERT_EQ(MakeDerived(8, 60, 2, 0, &view), 0);
    // Locks for a single read, so that the graphics lock is not held across the range calls
    // between the loops.
    const auto pixel = [&](i32 y) {
        tServerLockGuard graphics(GraphicsLock());
        return *tViewPixels::Of(p->Canvas()).At(3, y);
    };
    const u8 background = server.ChannelBackground(0);

    server.ApplyRangeSettings(Range(10, 40));
    // Row y now shows 10 + y / 4 ft, which stood at row 2 x (10 + y / 4) = 20 + y / 2 before: row
    // 0 takes old row 20, row 119 old row 79.
    for (i32 y = 0; y < 120; ++y) ASSERT_EQ(pixel(y), Sample(id, 20 + y / 2)) << "row " << y;
    EXPECT_EQ(e.surfaceRow, 0) << "the surface lies above the range";
    // (30 - 10) / 30 x 1920 = 1280. The surface at 2 ft would come out negative and is held at 0.
    EXPECT_EQ(e.bottomRow, 1280) << "30 ft of 10..40 on 1920 rows";
    EXPECT_EQ(e.bottomCanvasRow, 120) << "the image reaches past the range's end";
    EXPECT_FLOAT_EQ(p->RowScale(), 0.25f);
    const std::vector<u8> shown = Shown(view);
    EXPECT_EQ(shown, FreshShown(view));
    // Two blank pictures would also pass the comparison above, so the view must show several
    // different values.
    EXPECT_GE(std::set<u8>(shown.begin(), shown.end()).size(), 4u) << "the columns' echoes, not one flat colour";

    // Only 10..40 ft survived the narrower range, so going back can fill rows 20 to 79 and no
    // more. The rows above get 0, those below the background.
    server.ApplyRangeSettings(Range(0, 60));
    for (i32 y = 0; y < 20; ++y) ASSERT_EQ(pixel(y), 0) << "no echo above 10 ft, row " << y;
    for (i32 y = 20; y < 80; ++y) ASSERT_EQ(pixel(y), Sample(id, y)) << "the rows back where they were, row " << y;
    for (i32 y = 80; y < 120; ++y) ASSERT_EQ(pixel(y), background) << "nothing below 40 ft, row " << y;
    EXPECT_EQ(e.bottomRow, 960);
    EXPECT_EQ(e.bottomCanvasRow, 80) << "the image ends at 40 ft";
}

TEST_F(ChannelSettingsTest, WithTheSonarOffTheDepthIsNoLongerLocked) {
    server.processing.channel[0].locked = 1;
    server.processing.simulatedBottom.shown = 1;
    // The last argument turns the sonar off. Both flags were set by hand, so their zeros come from
    // this call.
    server.ApplyRangeSettings(Range(0, 60, 8, 0));
    EXPECT_EQ(server.processing.channel[0].locked, 0);
    EXPECT_EQ(server.processing.simulatedBottom.shown, 0);
}

TEST_F(ChannelSettingsTest, PrimaryViewsExchangeOnlyWhenTheFrequenciesSwap) {
    tHandle first = MakePrimary(16, 60, 0), second = MakePrimary(16, 60, 1);
    Feed(first, 16);
    // Gives the second chart the ids 1000 to 1015, which cannot be mistaken for the first one's 16
    // to 31.
    Chart(second)->SetColumnCounter(1000);
    Feed(second, 16);
    server.record5.b = 0;
    server.record5.c = 2;
    tSonarRecord5 r = server.record5;
    r.d = 1; // the fish symbols on: the charts stay where they are
    server.ApplyFrequencySettings(r);
    EXPECT_EQ(Chart(first)->EntryAt(0).id, 16u);
    EXPECT_EQ(Chart(second)->EntryAt(0).id, 1000u);
    // Each fish is stored at a column its own chart holds, 20 within 16..31 and 1010 within
    // 1000..1015, so a fish left behind would show.
    fftest::StoreFishAt(server.FishTracker(0), 300, 20);
    fftest::StoreFishAt(server.FishTracker(1), 300, 1010);

    std::swap(r.b, r.c);
    server.ApplyFrequencySettings(r);
    EXPECT_EQ(server.frequencyIndex, 2u);
    const auto newestFish = [&](u32 c) {
        const tFishTracker& t = server.FishTracker(c);
        return t.Record(u16(t.Head())).column;
    };
    EXPECT_EQ(newestFish(0), 1010u) << "the fish go with the charts";
    EXPECT_EQ(newestFish(1), 20u);
    tSonarChart* a = Chart(first);
    tSonarChart* b = Chart(second);
    EXPECT_EQ(a->EntryAt(15).id, 1015u) << "channel 0's view holds channel 1's chart";
    EXPECT_EQ(b->EntryAt(15).id, 31u);
    // The counter travels with the columns: it is the next id to give out, one past the newest.
    EXPECT_EQ(a->ColumnCounter(), 1016);
    EXPECT_EQ(b->ColumnCounter(), 32);
    tServerLockGuard graphics(GraphicsLock());
    EXPECT_EQ(*tViewPixels::Of(a->Canvas()).At(15, 7), Sample(1015, 7));
    EXPECT_EQ(*tViewPixels::Of(b->Canvas()).At(0, 7), Sample(16, 7));
}

TEST_F(ChannelSettingsTest, TheNarrowerChartGoesIntoTheWiderWithBackgroundBeyond) {
    tHandle wide = MakePrimary(24, 40, 0), narrow = MakePrimary(8, 40, 1);
    // The wide chart ends with ids 24 to 53. The narrow one is fed 500 to 509 and, with 8 columns,
    // keeps 502 to 509.
    Feed(wide, 30);
    Chart(narrow)->SetColumnCounter(500);
    Feed(narrow, 10);
    tSonarRecord5 r = server.record5;
    r.b = 1;
    r.c = 0;
    // Stores a known pair first; the second call sends the same two values exchanged, which is
    // what makes the views trade charts.
    server.ApplyFrequencySettings(r);
    std::swap(r.b, r.c);
    server.ApplyFrequencySettings(r);
    tSonarChart* w = Chart(wide);
    tSonarChart* n = Chart(narrow);
    for (i32 x = 0; x < 8; ++x) EXPECT_EQ(w->EntryAt(x).id, u32(502 + x)) << x;
    // Eight columns cannot fill 24, so from column 8 on the entries must be marked unfilled rather
    // than keep the wide chart's old ids.
    EXPECT_EQ(w->EntryAt(8).id, kUnfilledColumnId);
    EXPECT_EQ(w->EntryAt(8).bottomCanvasRow, 0);
    EXPECT_EQ(w->WritePosition().column, 8) << "the wide chart goes on after the columns it took";
    for (i32 x = 0; x < 8; ++x) EXPECT_EQ(n->EntryAt(x).id, u32(46 + x)) << "the newest of the wide chart";
    tServerLockGuard graphics(GraphicsLock());
    EXPECT_EQ(*tViewPixels::Of(w->Canvas()).At(20, 5), server.ChannelBackground(0));
    EXPECT_EQ(*tViewPixels::Of(w->Canvas()).At(7, 5), Sample(509, 5));
    EXPECT_EQ(*tViewPixels::Of(n->Canvas()).At(7, 5), Sample(53, 5));
}

TEST_F(ChannelSettingsTest, SensitivityStepsStayWithinTheFloorAnd100) {
    struct {
        const char* what;
        // In automatic mode the value stops at the floor: 35 - 10 = 25 is held at 30. Raising from
        // an offset of -40 under the floor starts at offset 0, so a step of 3 gives offset 3 and
        // value 38.
        u8 automatic;
        u16 recommended, floor; // the offsets' base and the automatic step's floor
        i16 value, offset;
        i32 step;
        // The manual offset moves by the step really taken: 98 + 5 is cut to 100, so the offset
        // gains 2, not 5, and the limited flag is set.
        i16 wantValue, wantOffset;
        u8 wantLimited;
    } cases[] = {
        {"98 raised by 5", 0, 0, 0, 98, 0, 5, 100, 2, 1},
        {"2 lowered by 5", 0, 0, 0, 2, 0, -5, 0, -2, 1},
        {"50 raised by 5", 0, 0, 0, 50, 0, 5, 55, 5, 0},
        {"automatic: not below the measured", 1, 30, 30, 35, 5, -10, 30, 0, 1},
        {"automatic: an offset below the floor starts there", 1, 30, 30, 35, -40, 3, 38, 3, 0},
        // The recommendation 50 less 40 is under the measured 30: the column is held at
        // 30, and applying the slot again keeps the user's -40.
        {"automatic: applied again at an offset the floor holds", 1, 50, 30, 30, -40, 0, 30, -40, 0},
        {"automatic: lowered at the floor", 1, 50, 30, 30, -40, -1, 30, -40, 1},
    };
    for (const auto& c : cases) {
        server.record6[1].automaticSensitivity = c.automatic;
        server.pingRow[1].measuredSensitivity = c.recommended;
        server.pingRow[1].sensitivityFloor = c.floor;
        server.limits.sensitivity[4] = u16(c.value);
        // The limits are unsigned words holding signed numbers: -40 is stored as 65496 and must be
        // read back through i16.
        server.limits.offset[4] = u16(c.offset);
        // 9 is neither answer, so a call that left the flag unwritten would fail the check.
        u8 limited = 9;
        server.AdjustSensitivity(1, 1, c.step, &limited);
        EXPECT_EQ(i16(server.limits.sensitivity[4]), c.wantValue) << c.what;
        EXPECT_EQ(i16(server.limits.offset[4]), c.wantOffset) << c.what;
        EXPECT_EQ(limited, c.wantLimited) << c.what;
    }
    u8 refused = 0;
    server.AdjustSensitivity(3, 0, 1, &refused);
    EXPECT_EQ(refused, 1) << "no fourth sensitivity";
}

TEST_F(ChannelSettingsTest, StepSensitivityStoresTheLimitsAndSetsTheGain) {
    server.record7.sonarOn = 0;
    server.limits.sensitivity[0] = 40;
    u8 refused = 9;
    tInterfaceSonar().StepSensitivity(0, 0, 10, 0, &refused);
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(server.processing.channel[0].sensitivitySetting, 50) << "the sonar is off";
    EXPECT_EQ(server.processing.channel[0].gain, SensitivityToGain(50, server.frequencyIndex));
    // Clears the value in memory, so that the 50 found after the refresh can only have been read
    // back from the stored record.
    server.limits.sensitivity[0] = 0;
    tInterfaceSonar::RefreshPresetParameters();
    EXPECT_EQ(server.limits.sensitivity[0], 50) << "record 77 holds the step";
}

} // namespace channel_settings_test
