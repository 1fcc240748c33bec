// The Light window as a user meets it: the emulator started headless on the virtual clock
// from a fresh folder, POWER pressed briefly, the screen's light judged by the LCD's
// palette in the screenshots, the brightness read back after a restart.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace light_journey_test {

namespace {

using namespace fftest;

// A model without the built-in scene: the chart stays as it is between shots.
constexpr const char* kModel = "FF210";

// The page's white as the LCD shows it by brightness (contrast 10): lit, each step of
// brightness adds 64 / 10 to the channel, brightness 10 leaving it 255; brightness 0
// switches the light off, which takes 96 from every channel.
struct tLight {
    const char* shot;
    int brightness;
    u8 white;
};
constexpr tLight kSteps[] = {
    {"p1_open", 10, 255}, {"p2_six", 6, 229}, {"p3_three", 3, 210}, {"p4_off", 0, 159}, {"p5_ten", 10, 255},
};

// The dialog: x 120..359, from row 217 down to the bottom row.
constexpr int kLeft = 120, kRight = 359, kTop = 217, kBottom = 479;

const char kLightJourney[] = "wait 500\nidle\nshot lcd p0_start.png\n"
                             "click POWER\nidle\nshot lcd p1_open.png\n"
                             "click POWER\nidle\nshot lcd p2_six.png\n"
                             "click POWER\nidle\nshot lcd p3_three.png\n"
                             "click POWER\nidle\nshot lcd p4_off.png\n"
                             "click POWER\nidle\nshot lcd p5_ten.png\n"
                             "click EXIT\nidle\nshot lcd p6_closed.png\n"
                             // Again, down to brightness 3, which the restart keeps.
                             "click POWER\nclick POWER\nclick POWER\nidle\nshot lcd p7_three.png\n"
                             "click EXIT\nidle\nshot lcd p8_dim.png\n"
                             "quit\n";

const char kRestart[] = "wait 500\nidle\nshot lcd r0_start.png\nquit\n";

TEST(LightJourney, ShortPowerPressesStepTheLightAndTheLastBrightnessSurvivesARestart) {
    tUnitFolder unit(kModel);
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kLightJourney);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("Headless:"), std::string::npos) << r.output; // always idle in time
    EXPECT_EQ(MissingInOrder(r.output, {"page opened: group 0 page 0", "power off"}), "") << r.output;
    // Only the quit shuts the unit down: no press was held long enough.
    EXPECT_EQ(CountOf(r.output, "shut down"), 1) << r.output;

    // The screen starts lit, its chart ground white.
    const tShot start = ReadShot(unit, "p0_start");
    ASSERT_EQ(start.w, 480);
    EXPECT_EQ(start.At(60, 100), 255);

    // POWER opens the dialog on the bottom edge, centred; nothing else of the page moves.
    const tShot open = ReadShot(unit, "p1_open");
    ASSERT_EQ(open.w, 480);
    const tDifferingBox dialog = Difference(start, open);
    EXPECT_EQ(dialog.left, kLeft);
    EXPECT_EQ(dialog.right, kRight);
    EXPECT_EQ(dialog.top, kTop);
    EXPECT_EQ(dialog.bottom, kBottom);

    // Further presses step the brightness 6, 3, 0 and back to 10: the whole screen's
    // palette follows, in and out of the dialog, and the dialog stays where it is.
    for (const tLight& step : kSteps) {
        const tShot s = ReadShot(unit, step.shot);
        ASSERT_EQ(s.w, 480) << step.shot;
        EXPECT_EQ(s.At(60, 100), step.white) << step.shot << ": brightness " << step.brightness;
        EXPECT_EQ(s.At(kLeft - 1, 300), step.white) << step.shot;
        EXPECT_EQ(s.At(kLeft, 300), 0) << step.shot << ": the dialog's outline";
        EXPECT_EQ(s.At(kRight, kTop), 0) << step.shot;
    }
    // Back at 10 the screen is as it was with the dialog first open: one dialog, not one
    // per press.
    EXPECT_TRUE(ReadShot(unit, "p5_ten") == open);

    // One EXIT leaves the start screen.
    EXPECT_TRUE(ReadShot(unit, "p6_closed") == start);

    // Brightness 3 chosen and the dialog closed: the page dimmed, still lit.
    const tShot dim = ReadShot(unit, "p8_dim");
    ASSERT_EQ(dim.w, 480);
    EXPECT_EQ(dim.At(60, 100), 210);
    EXPECT_EQ(Difference(ReadShot(unit, "p7_three"), dim).top, kTop);

    // The display options hold brightness 3 (its second word).
    const std::map<u32, std::vector<u8>> records = ReadStoredRecords(unit);
    ASSERT_TRUE(records.count(1)) << "no display options stored";
    ASSERT_GE(records.at(1).size(), 4u);
    EXPECT_EQ(records.at(1)[2] | records.at(1)[3] << 8, 3);

    // Restarted, the unit comes up lit at brightness 3.
    const tJourneyRun again = RunJourney(unit, kRestart);
    ASSERT_EQ(again.status, 0) << again.output;
    const tShot restarted = ReadShot(unit, "r0_start");
    ASSERT_EQ(restarted.w, 480);
    EXPECT_EQ(restarted.At(60, 100), 210);
    EXPECT_TRUE(restarted == dim);
}

} // namespace

} // namespace light_journey_test
