// The sonar tuning form as the factory meets it: the emulator started headless with the
// TUNINGTEST start word on the virtual clock from a fresh folder (the default model); the
// form over the first page, its steps by keys, and EXIT back to the page.
#include "support/journey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace fftest;

constexpr u8 kPaper = 255;
constexpr int kTitleBottom = 24;

// The noise grid's top line runs along y 29 from x 2 to 477 (depth labels stand on it at
// x 2, 81 .. 476), under the window's face; no bar reaches above y 30.
bool NoiseGridShown(const tShot& s) {
    for (int x : {60, 140, 220, 300, 380, 460})
        if (s.At(x, 29) != kPaper || s.At(x, 27) == kPaper) return false;
    return true;
}

// Whether two shots differ in the rows from top to bottom.
bool RowsDiffer(const tShot& a, const tShot& b, int top, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < 480; ++x)
            if (a.At(x, y) != b.At(x, y)) return true;
    return false;
}

TEST(E2eSonarTuning, TheFormOverTheFirstPageItsStepsAndBack) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    tJourneyOptions options;
    options.words = {"TUNINGTEST"};
    const tJourneyRun run = RunJourney(unit,
                                       "wait 1500\nshot lcd first.png\nwait 500\nshot lcd later.png\n"
                                       "click DOWN\nidle\nwait 300\nshot lcd down.png\n"
                                       "click EXIT\nidle\nwait 500\nshot lcd exit.png\nquit\n",
                                       options);
    ASSERT_EQ(run.status, 0) << run.output;
    const tShot first = ReadShot(unit, "first");
    const tShot later = ReadShot(unit, "later");
    const tShot down = ReadShot(unit, "down");
    const tShot exit = ReadShot(unit, "exit");
    // "Sonar Tuning: 200 kHz" over the grid: the title holds still while the bars move.
    EXPECT_TRUE(NoiseGridShown(first));
    EXPECT_TRUE(NoiseGridShown(later));
    EXPECT_FALSE(RowsDiffer(first, later, 0, kTitleBottom));
    EXPECT_TRUE(RowsDiffer(first, later, 30, 477));
    // DOWN: the 50 kHz step, another title over the same grid.
    EXPECT_TRUE(NoiseGridShown(down));
    EXPECT_TRUE(RowsDiffer(first, down, 0, kTitleBottom));
    // EXIT: the first page again, without the grid or the form's title bar.
    EXPECT_FALSE(NoiseGridShown(exit));
    EXPECT_TRUE(RowsDiffer(first, exit, 0, kTitleBottom));
}

} // namespace
