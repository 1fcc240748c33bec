// The fish symbols over derived views: the detectors take the range, the keel offset
// and the Fish ID switch in force, and a view drawn in parts (new columns one at a time,
// across its ring's wrap) shows the symbols whole, as a view drawn afresh does.
#include "views_fixture.h"

#include "lib/settings/units.h"
#include "services/event_generator/package_event_generator.h"
#include "tests/support/fish_records.h"

#include <algorithm>

namespace fish_view_drawing_test {

using namespace viewstest;
using fftest::StoreFishAt;

namespace {

tSonarRecord7 FishRange(f32 top, f32 bottom) {
    tSonarRecord7 r;
    r.sonarOn = 1;
    r.chartSpeed = 8;
    r.rangeStart = top;
    r.rangeEnd = bottom;
    return r;
}

struct tFishLevelCase {
    u16 level;
    u16 shownRows;
    i16 top;
};

} // namespace

TEST_F(ChartViewTest, TheFishDetectorsTakeTheRangeTheKeelAndTheFishIdSwitch) {
    tSonarInstallation installation;
    installation.keelOffset = 2.0f;
    tPackageEventGenerator::SetSonarInstallation(installation);
    server.ApplyRangeSettings(FishRange(0, 60));
    server.RebuildCharts();
    for (u32 c = 0; c < 2; ++c) {
        const tFishTracker& t = server.FishTracker(c);
        EXPECT_FLOAT_EQ(t.UnitsPerRow(), 60.0f / 1920) << c;
        EXPECT_EQ(t.FirstOffset(), 0.0f) << c;
        EXPECT_EQ(t.SecondOffset(), 2.0f) << c;
        EXPECT_EQ(t.ShowDepth(), 0) << c;
    }
    // A fish at row 960 of 0..60 ft lies at 30 ft.
    StoreFishAt(server.FishTracker(0), 960, 100);
    f32 depth = 0;
    ASSERT_EQ(server.FishTracker(0).ReadFish(&depth, nullptr, 1, 0), 1u);
    EXPECT_FLOAT_EQ(depth, 30.0f);

    // Fish ID on: the depths are shown with the symbols.
    tSonarRecord5 fishId = server.record5;
    fishId.d = fishId.e = 1;
    server.ApplyFrequencySettings(fishId);
    EXPECT_EQ(server.FishTracker(0).ShowDepth(), 1);
    EXPECT_EQ(server.FishTracker(1).ShowDepth(), 1);

    // A range with a top: new fish take its rows, the stored one keeps its depth.
    server.ApplyRangeSettings(FishRange(10, 20));
    const tFishTracker& t = server.FishTracker(0);
    EXPECT_FLOAT_EQ(t.UnitsPerRow(), 10.0f / 1920);
    EXPECT_EQ(t.FirstOffset(), 10.0f);
    EXPECT_EQ(t.RecordCount(), 1) << "the fish stay with the columns they were found in";
    ASSERT_EQ(t.ReadFish(&depth, nullptr, 1, 0), 1u);
    EXPECT_FLOAT_EQ(depth, 30.0f);

    // The depths are shown in the user's unit, read again when a window makes its views
    // (as it does after an options change).
    EXPECT_EQ(server.fish.depthUnit, kDepthFeet);
    UnitsSettings units;
    LoadUnitsSettings(units);
    const UnitsSettings kept = units;
    units.choice[kUnitsDepth] = kDepthMetres;
    SaveUnitsSettings(units);
    tHandle primary = MakePrimary(16, 120);
    tHandle view;
    EXPECT_EQ(MakeDerived(8, 60, 2, 0, &view), 0);
    EXPECT_EQ(server.fish.depthUnit, kDepthMetres);
    SaveUnitsSettings(kept);
}

// Fish close at the newest column as the columns come in, then the view follows: what it
// shows equals a fresh view's drawing, symbols and depths whole, at every zoom level and
// across the wrap of the view's ring (63 columns for a 20-column view).
TEST_F(ChartViewTest, FishDrawnInPartsEqualAFreshViewAtEachLevel) {
    server.ApplyRangeSettings(FishRange(0, 60));
    tSonarRecord5 fishId = server.record5;
    fishId.d = fishId.e = 1;
    server.ApplyFrequencySettings(fishId);
    // Display rows 600 and 900 (parent rows 75 and 112 of 240) lie inside every case's
    // rows, 900 deep enough for its depth above it.
    const i32 fishRows[] = {900, 600};
    for (const tFishLevelCase c : {tFishLevelCase{2, 100, 40}, tFishLevelCase{1, 50, 20}, tFishLevelCase{0, 30, 10}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        server.FishTracker(0).Reset();
        tHandle primary = MakePrimary(48, 240);
        Feed(primary, 30);
        tHandle view;
        ASSERT_EQ(MakeDerived(20, c.shownRows, c.level, c.top, &view), 0);
        Follow(view);
        for (i32 step = 0; step < 40; ++step) {
            Feed(primary, 1);
            if (step % 6 == 0) StoreFishAt(server.FishTracker(0), fishRows[(step / 6) % 2], u32(Chart(primary)->ColumnCounter() - 1));
            Follow(view);
            ASSERT_EQ(Shown(view), FreshShown(view)) << "step " << step;
        }
        // The symbols are there: without the fish the view shows less ink.
        const std::vector<u8> withFish = Shown(view);
        server.FishTracker(0).Reset();
        const std::vector<u8> without = FreshShown(view);
        const size_t differing = size_t(std::count_if(withFish.begin(), withFish.end(), [&, i = size_t(0)](u8 v) mutable {
            return v != without[i++];
        }));
        EXPECT_GT(differing, 40u) << "symbols and depths over the view";
    }
}

} // namespace fish_view_drawing_test
