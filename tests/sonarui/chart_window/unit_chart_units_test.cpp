// A change of the depth unit reaches the chart at once: the depth scale shows the range
// in the new unit from the redraw that follows the change, whether the Units menu or the
// start-up wizard's metric answer made it, and the automatic range then moves along the
// new unit's ladder.
#include "lib/settings/units.h"
#include "systemui/startup_wizard/startup_wizard.h"
#include "sonar/range/range_scales.h"
#include "tests/support/unit_harness.h"
#include "tests/sonarui/unit_chart_fixture.h"
#include "windows/popup_box/popup_box.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace unit_chart_units_test {

namespace {

// The chart window among the page's panes (null when there is none); read while idle.
tWndSonarSonar* PageChart() {
    tGroupManagerCore* core = GroupManager().Core();
    if (!core) return nullptr;
    for (u16 i = 0; i < core->GroupWindowCount(); ++i) {
        tWindow* w = core->GroupWindowAt(i);
        if (w && w->Identity().group == 0 && w->Identity().type >= 1000 && w->Identity().type <= 1004)
            return static_cast<tWndSonarSonar*>(w);
    }
    return nullptr;
}

UnitsSettings StoredUnits(tUnitHarness& unit) {
    UnitsSettings units;
    EXPECT_TRUE(unit.RunOnTask([&] { LoadUnitsSettings(units); }));
    return units;
}

// The chart shows record 7's range in the stored depth unit.
void ExpectScaleInStoredUnit(tUnitHarness& unit) {
    tWndSonarSonar* chart = PageChart();
    ASSERT_NE(chart, nullptr);
    const f64 factor = DisplayDepthFactor(StoredUnits(unit));
    EXPECT_NEAR(chart->ShownRangeBottom(), f64(CurrentRecord7(unit).rangeEnd) * factor, 1e-3);
}

// The screen a whole redraw now makes is the one shown: nothing waited for a later one.
void ExpectScreenUpToDate(tUnitHarness& unit) {
    const tGoldenPicture shown = unit.Lcd();
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().RequestRedraw(kRedrawWholeScreen); }));
    ASSERT_TRUE(unit.Idle());
    EXPECT_TRUE(unit.Lcd().rgb == shown.rgb) << "the screen showed the units before the change";
}

// Settings > Units > Depth, its list moved by `moves` from the unit chosen, ENTER, and
// the menus closed, by keys.
std::vector<const char*> DepthUnitKeys(const std::vector<const char*>& moves) {
    std::vector<const char*> keys = {"MENU", "UP", "ENTER", "DOWN", "DOWN", "ENTER", "DOWN", "DOWN", "DOWN", "DOWN", "ENTER"};
    keys.insert(keys.end(), moves.begin(), moves.end());
    for (const char* key : {"ENTER", "EXIT", "EXIT", "EXIT"}) keys.push_back(key);
    return keys;
}

TEST_F(UnitChartTest, TheUnitsMenusDepthUnitReachesTheScaleAtOnceAndTheAutomaticRangeFollowsItsLadder) {
    const struct {
        const char* name;
        std::vector<const char*> moves;
        i32 unit;
    } cases[] = {{"metres", {"DOWN", "DOWN"}, kDepthMetres},
                 {"fathoms", {"UP"}, kDepthFathoms},
                 {"feet again", {"UP"}, kDepthFeet}};
    ASSERT_TRUE(unit.RunFor(1000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* key : DepthUnitKeys(c.moves)) ASSERT_TRUE(unit.Click(key));
        ASSERT_EQ(StoredUnits(unit).choice[kUnitsDepth], c.unit);
        ExpectScaleInStoredUnit(unit);
        ExpectScreenUpToDate(unit);
        // The automatic range's next choice is a range of the unit's ladder.
        ASSERT_TRUE(unit.RunFor(3000));
        ExpectScaleInStoredUnit(unit);
        const f64 shown = PageChart()->ShownRangeBottom();
        EXPECT_NEAR(shown, std::round(shown), 1e-3);
        EXPECT_EQ(FindRangeForDepth(f32(shown), 0.9f * f32(shown), u32(c.unit)), f32(std::round(shown)))
            << shown << " is not on the ladder";
    }
}

// The wizard asks its questions over the page; its metric answer stores metres, and the
// chart behind the next question already shows them (a model without the built-in
// scene: no column redraws the chart later).
TEST(UnitChartWizard, TheWizardsMetricAnswerReachesTheChartBehindTheNextQuestion) {
    tUnitHarness unit;
    tHarnessOptions options;
    options.model = "FF140";
    ASSERT_TRUE(unit.Boot(options));
    constexpr u32 kEnglishUk = 1;
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().SetLanguage(kEnglishUk); }));
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_EQ(unit.OpenWindow(kStartupWizard.group, kStartupWizard.type), kHarnessWindowOpened);
    ASSERT_TRUE(unit.RunFor(200));
    ExpectScaleInStoredUnit(unit);
    // Run the set-up: Yes; lakes: No; metric: Yes. The button focused first is Yes.
    for (const char* key : {"ENTER", "RIGHT", "ENTER", "ENTER"}) ASSERT_TRUE(unit.Click(key, 0));
    ASSERT_EQ(StoredUnits(unit).choice[kUnitsDepth], kDepthMetres);
    tWindow* focused = GroupManager().Core()->FocusedWindow();
    ASSERT_NE(focused, nullptr);
    ASSERT_EQ(focused->Identity(), kPopupBoxIdentity) << "the next question is open";
    ExpectScaleInStoredUnit(unit);
    ExpectScreenUpToDate(unit);
    unit.ShutDown();
}

} // namespace

} // namespace unit_chart_units_test
