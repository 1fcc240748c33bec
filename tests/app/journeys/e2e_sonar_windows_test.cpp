// The sonar windows as a user meets them: the emulator started headless from fresh
// folders (the default model, whose sonar runs the built-in scene), keys in; the
// screenshots, the trace and the settings image out.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace e2e_sonar_windows_test {

namespace {

using namespace fftest;

constexpr u8 kInk = 0;
constexpr u8 kWhite = 255;

// Distinct greys a shot shows.
int GreyLevels(const tShot& s) {
    std::set<u8> greys;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) greys.insert(s.At(x, y));
    return int(greys.size());
}

// The column of x0..x1 with the most ink, and how many rows of it are ink.
struct tInkColumn {
    int x = -1, rows = 0;
};
tInkColumn MostInkedColumn(const tShot& s, int x0, int x1) {
    tInkColumn best;
    for (int x = x0; x <= x1; ++x) {
        const int rows = s.Count(kInk, x, 0, x, s.h - 1);
        if (rows > best.rows) best = {x, rows};
    }
    return best;
}

// The flasher on the flasher page (its pane 0..319): centre (160, 240), the dial's
// outer ring r0 145, inner r1 108; the outlines stand at 150, 146 and 108 from the
// centre.
constexpr int kFlasherX = 160, kFlasherY = 240;

bool FlasherOutlines(const tShot& s) {
    for (int r : {150, 146, 108}) {
        if (s.At(kFlasherX, kFlasherY - r) != kInk || s.At(kFlasherX, kFlasherY + r) != kInk ||
            s.At(kFlasherX - r, kFlasherY) != kInk || s.At(kFlasherX + r, kFlasherY) != kInk)
            return false;
    }
    return true;
}

// The centres (x) of the dials of outer radius r0 on row 240 of the flasher's pane
// (0..319): where the outlines r0 + 5 and r0 + 1 cross the vertical through the centre
// above and below it, and the left and right outlines r0 + 5 stand in ink too.
std::vector<int> DialCentres(const tShot& s, int r0) {
    std::vector<int> centres;
    const int outer = r0 + 5, inner = r0 + 1;
    for (int cx = outer; cx + outer < 320; ++cx) {
        const bool dial = s.At(cx, kFlasherY - outer) == kInk && s.At(cx, kFlasherY + outer) == kInk &&
                          s.At(cx, kFlasherY - inner) == kInk && s.At(cx, kFlasherY + inner) == kInk &&
                          s.At(cx - outer, kFlasherY) == kInk && s.At(cx + outer, kFlasherY) == kInk;
        if (dial) centres.push_back(cx);
    }
    return centres;
}

// Echo greys in the ring between the outlines: every grey but ink, white and the ring's
// ground where no echo came.
int EchoGreys(const tShot& s, int cx, int cy, int inner, int outer) {
    constexpr u8 kRingGround = 224;
    std::set<u8> greys;
    for (int degrees = 0; degrees < 360; ++degrees) {
        const double a = degrees * M_PI / 180.0;
        for (int r = inner; r <= outer; ++r) {
            const u8 g = s.At(cx + int(std::lround(r * std::sin(a))), cy - int(std::lround(r * std::cos(a))));
            if (g != kInk && g != kWhite && g != kRingGround) greys.insert(g);
        }
    }
    return int(greys.size());
}

// --- The Full Sonar Chart scrolls ----------------------------------------------------------

// Then MENU, DOWN x4, ENTER: "Stop sonar"; EXIT closes the menu; the flasher page.
const char kChartJourney[] = "wait 20000\nidle\nshot lcd chart20.png\n"
                             "wait 2000\nidle\nshot lcd chart22.png\n"
                             "click MENU\nclick DOWN\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\nidle\n"
                             "click EXIT\nidle\nshot lcd stopped.png\n"
                             "click PAGES\nclick LEFT\nidle\nwait 1000\nidle\nshot lcd flasher_stopped.png\n"
                             "quit\n";
const std::vector<std::string> kChartShots = {"chart20", "chart22", "stopped", "flasher_stopped"};

TEST(SonarWindowJourneys, TheFullSonarChartScrollsUntilStopSonarAndTwoRunsAgree) {
    std::map<std::string, tShot> firstRun;
    for (int run = 0; run < 2; ++run) {
        tUnitFolder unit;
        ASSERT_TRUE(unit.Ok());
        const tJourneyRun r = RunJourney(unit, kChartJourney);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(MissingInOrder(r.output, {"page opened: group 0 page 0 \"Full Sonar Chart\"",
                                            "page opened: group 4 page 0 \"Flasher\"", "power off"}),
                  "")
            << r.output;
        EXPECT_EQ(CountOf(r.output, "lock not held"), 0) << r.output;
        std::map<std::string, tShot> shots = ReadShots(unit, kChartShots);
        ASSERT_EQ(shots.size(), kChartShots.size()) << r.output;
        const tShot& at20 = shots["chart20"];
        const tShot& at22 = shots["chart22"];
        // The chart moved on between the shots; the echoes show in many greys.
        EXPECT_NE(at20, at22);
        EXPECT_GE(GreyLevels(at20), 6);
        EXPECT_GE(GreyLevels(at22), 6);
        // The depth scale's line near the right edge, ticked down most of the height.
        for (const tShot* s : {&at20, &at22}) {
            const tInkColumn scale = MostInkedColumn(*s, 380, 477);
            EXPECT_GE(scale.x, 420);
            EXPECT_GE(scale.rows, 240);
        }
        // "Stop sonar" stored the sonar off; the flasher draws its dial but no echoes.
        tSonarRecord7 range;
        ASSERT_TRUE(ReadStoredRecord7(unit, 0, range));
        EXPECT_EQ(range.sonarOn, 0);
        const tShot& flasher = shots["flasher_stopped"];
        EXPECT_TRUE(FlasherOutlines(flasher));
        EXPECT_EQ(EchoGreys(flasher, kFlasherX, kFlasherY, 110, 143), 0);
        if (run == 0) {
            firstRun = std::move(shots);
        } else {
            for (const std::string& name : kChartShots) EXPECT_TRUE(firstRun[name] == shots[name]) << name;
        }
    }
}

// --- The split page and the flasher page ---------------------------------------------------

// On the flasher page MENU, DOWN x3, ENTER is "Split flasher": the flasher's pane shows
// two dials, each laid out for half the pane; again, one dial.
TEST(SonarWindowJourneys, TheSplitPageShowsItsSeparatorAndTheFlasherSplitsAndJoinsItsDial) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, "wait 2000\nclick PAGES\nclick DOWN\nidle\nshot lcd split.png\n"
                                           "click PAGES\nclick LEFT\nidle\nwait 1000\nidle\nshot lcd flasher.png\n"
                                           "click MENU\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\nidle\n"
                                           "wait 500\nidle\nshot lcd dual.png\n"
                                           "click MENU\nclick DOWN\nclick DOWN\nclick DOWN\nclick ENTER\nidle\n"
                                           "wait 500\nidle\nshot lcd single.png\n"
                                           "quit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"page opened: group 1 page 0 \"Split Frequency Sonar Chart\"",
                                        "page opened: group 4 page 0 \"Flasher\", 2 panes, pane 0", "power off"}),
              "")
        << r.output;
    std::map<std::string, tShot> shots = ReadShots(unit, {"split", "flasher", "dual", "single"});
    ASSERT_EQ(shots.size(), 4u) << r.output;
    // The separator between the two charts, down the whole height: a light line, two
    // grey columns, an ink line.
    const tShot& split = shots["split"];
    for (int y = 0; y < 480; y += 7) {
        EXPECT_EQ(split.At(239, y), kWhite) << y;
        EXPECT_EQ(split.At(240, y), split.At(241, y)) << y;
        EXPECT_NE(split.At(240, y), kWhite) << y;
        EXPECT_NE(split.At(240, y), kInk) << y;
        EXPECT_EQ(split.At(242, y), kInk) << y;
    }
    // The flasher: its outlines, and echoes in several greys round its ring.
    EXPECT_TRUE(FlasherOutlines(shots["flasher"]));
    EXPECT_GE(EchoGreys(shots["flasher"], kFlasherX, kFlasherY, 110, 143), 4);
    // Split: two dials of r0 64 (a pane of 320 laid out as two of 159), no large one.
    EXPECT_EQ(DialCentres(shots["dual"], 64).size(), 2u);
    EXPECT_FALSE(FlasherOutlines(shots["dual"]));
    // Joined again: the one large dial.
    EXPECT_TRUE(FlasherOutlines(shots["single"]));
    EXPECT_TRUE(DialCentres(shots["single"], 64).empty());
}

// --- The cursor ---------------------------------------------------------------------------

// LEFT at 20 s puts the cursor on the chart, which then stands still; EXIT at 30 s leaves
// it: half a second later the chart is the one a unit left alone shows at 30.5 s (the
// columns that came meanwhile were kept, not lost). A click holds its key 100 ms.
TEST(SonarWindowJourneys, LeavingTheCursorShowsTheChartAsIfItHadNeverStopped) {
    tUnitFolder cursor, alone;
    ASSERT_TRUE(cursor.Ok() && alone.Ok());
    const tJourneyRun c = RunJourney(cursor, "wait 20000\nclick LEFT\nidle\nshot lcd held.png\n"
                                             "wait 9800\nidle\nshot lcd still.png\n"
                                             "click EXIT\nwait 500\nidle\nshot lcd after.png\nquit\n");
    const tJourneyRun a = RunJourney(alone, "wait 30500\nidle\nshot lcd after.png\nquit\n");
    ASSERT_EQ(c.status, 0) << c.output;
    ASSERT_EQ(a.status, 0) << a.output;
    const tShot held = ReadShot(cursor, "held"), still = ReadShot(cursor, "still");
    const tShot after = ReadShot(cursor, "after"), plain = ReadShot(alone, "after");
    ASSERT_FALSE(held.rgb.empty() || still.rgb.empty() || after.rgb.empty() || plain.rgb.empty());
    // The chart behind the cursor stood still for ten seconds: only the read-outs over
    // it (depth, temperature: the top left boxes) may change.
    const tDifferingBox moved = Difference(held, still);
    EXPECT_TRUE(moved.Empty() || moved.bottom < 60) << moved.left << "," << moved.top << " " << moved.right << ","
                                                    << moved.bottom;
    EXPECT_TRUE(after == plain);
}

// --- The service page's Exit presses ------------------------------------------------------

// The fourth Exit release on the chart asks for the burn-in group, which a default unit
// refuses; the fifth asks for nothing.
TEST(SonarWindowJourneys, TheFourthExitReleaseAsksForTheBurnInGroupOnce) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, "wait 1000\nclick EXIT\nclick EXIT\nclick EXIT\nclick EXIT\nidle\n"
                                           "click EXIT\nidle\nwait 500\nquit\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(CountOf(r.output, "Burn-In Group is disabled"), 1) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"key down 5", "key down 5", "key down 5", "key down 5",
                                        "Burn-In Group is disabled", "key down 5", "power off"}),
              "")
        << r.output;
}

// --- Real time ------------------------------------------------------------------------------

// On the real clock the chart's columns and redraws never fill a task's mailbox.
TEST(SonarWindowJourneys, EightSecondsOnTheRealClockFillNoMailbox) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, "wait 8000\nquit\n", {.virtualTime = false});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"page opened: group 0 page 0 \"Full Sonar Chart\"", "power off"}), "")
        << r.output;
    EXPECT_EQ(r.output.find("Mailbox full"), std::string::npos) << r.output;
}

} // namespace

} // namespace e2e_sonar_windows_test
