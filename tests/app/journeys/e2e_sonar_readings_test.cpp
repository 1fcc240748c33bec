// The sonar's readings and scale as a user meets them: the emulator started headless on
// the virtual clock from fresh folders (the default model, whose sonar runs the built-in
// scene), keys in; the screenshots and the settings image out.
#include "lib/settings/units.h"
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e_sonar_readings_test {

namespace {

using namespace fftest;

constexpr u8 kInkLimit = 64;

bool Ink(const tShot& s, int x, int y) { return s.At(x, y) < kInkLimit; }

// --- Stop sonar ---------------------------------------------------------------------------

// The chart's MENU, four rows down: "Stop sonar", ticked by ENTER at 20 s; EXIT closes the
// menu. The scene's depth runs on (55 -> 19 -> 54 ft) for the next 30 s.
const char kStopJourney[] = "wait 20000\nidle\n"
                            "click MENU\nclick DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\nidle\n"
                            "click EXIT\nidle\nshot lcd stopped.png\n"
                            "wait 30000\nidle\nshot lcd stopped30.png\nquit\n";

TEST(SonarReadingsJourneys, StopSonarShowsNoReadingsAndKeepsTheRangeAndThePicture) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kStopJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    tSonarRecord7 range;
    ASSERT_TRUE(ReadStoredRecord7(unit, 0, range));
    EXPECT_EQ(range.sonarOn, 0);
    const tShot stopped = ReadShot(unit, "stopped"), later = ReadShot(unit, "stopped30");
    ASSERT_FALSE(stopped.rgb.empty() || later.rgb.empty());
    // Thirty seconds on, nothing moved: no reading, no range step, no rescaled picture.
    const tDifferingBox moved = Difference(stopped, later);
    EXPECT_TRUE(moved.Empty()) << moved.left << "," << moved.top << " " << moved.right << "," << moved.bottom;
    // The depth box (top left) shows the "no value" form: two dashes low in its value
    // line, no digit above them.
    int ink = 0;
    for (int y = 22; y < 38; ++y)
        for (int x = 6; x < 50; ++x) ink += Ink(later, x, y);
    EXPECT_EQ(ink, 0);
    EXPECT_TRUE(Ink(later, 10, 42));
    EXPECT_TRUE(Ink(later, 40, 42));
}

// --- Units ----------------------------------------------------------------------------------

// Settings (MENU, UP, ENTER) > Units (DOWN x2, ENTER) > Depth (DOWN x4, ENTER): Meters
// (DOWN x2, ENTER), and the menus closed.
const char kMetresJourney[] = "wait 1000\nclick MENU\nclick UP\nclick ENTER\nclick DOWN\nclick DOWN\nclick ENTER\n"
                              "click DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\n"
                              "click DOWN\nclick DOWN\nclick ENTER\nclick EXIT\nclick EXIT\nclick EXIT\n"
                              "wait 3000\nidle\nshot lcd metres.png\nquit\n";

// The depth scale's column (the labels, ticks and line at the right, below the status).
constexpr int kScaleLeft = 380, kScaleTop = 30;

TEST(SonarReadingsJourneys, MetresChosenInTheUnitsMenuReachTheChartsScaleAtOnce) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kMetresJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    const tStoredSettings stored = ReadStoredSettings(unit);
    ASSERT_TRUE(stored.unitsFound);
    ASSERT_EQ(stored.units.choice[kUnitsDepth], kDepthMetres);
    // Started again, the unit shows the stored range in metres before its first column:
    // the scale alone on an empty chart. The changed unit showed that scale already.
    const tJourneyRun again = RunJourney(unit, "wait 300\nidle\nshot lcd restarted.png\nquit\n");
    ASSERT_EQ(again.status, 0) << again.output;
    const tShot changed = ReadShot(unit, "metres"), restarted = ReadShot(unit, "restarted");
    ASSERT_FALSE(changed.rgb.empty() || restarted.rgb.empty());
    int scaleInk = 0, shown = 0;
    for (int y = kScaleTop; y < restarted.h; ++y)
        for (int x = kScaleLeft; x < restarted.w; ++x) {
            if (!Ink(restarted, x, y)) continue;
            ++scaleInk;
            shown += Ink(changed, x, y);
        }
    ASSERT_GT(scaleInk, 1000);
    // Echoes behind the scale may hide a few of its pixels; feet labels would miss a third.
    EXPECT_GE(shown * 100, scaleInk * 90) << shown << " of " << scaleInk;
}

} // namespace

} // namespace e2e_sonar_readings_test
