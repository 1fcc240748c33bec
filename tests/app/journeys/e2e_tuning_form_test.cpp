// The TUNINGTEST start word end to end: the emulator started headless from a fresh folder
// (the default model) shows the sonar tuning form over the first page, walks to the next
// frequency with DOWN and leaves it with EXIT for the first page, the sonar stopped.
#include "tests/support/golden.h"
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace e2e_tuning_form_test {

namespace {

using namespace fftest;

constexpr u8 kInk = 0;
constexpr u8 kGridLine = 255;

// The noise screen under the title bar: grid lines at x = 0, 20 ... 460 (from y 29) and
// y = 29, 49 ... 469 (from x 2) over a grey ground, and black bars from the bottom.
constexpr int kTitleBottom = 24;
constexpr int kGridTop = 29;

// The texts over the grid (the depth labels along the top, the echo and noise lines),
// whose halos are white too.
bool UnderText(int x, int y) { return y < kGridTop + 26 || (x >= 110 && x <= 250 && y >= 115 && y <= 190); }

// Every line point is a grid line or a bar, most are line; no cell is white.
bool ShowsNoiseGrid(const tShot& s) {
    int line = 0;
    for (int x = 0; x <= 460; x += 20) {
        for (int y = kGridTop + 10; y < 470; y += 20) {
            const u8 g = s.At(x, y);
            if (g != kGridLine && g != kInk) return false;
            line += g == kGridLine;
        }
    }
    for (int y = kGridTop; y <= 469; y += 20) {
        for (int x = 10; x < 470; x += 20) {
            const u8 g = s.At(x, y);
            if (g != kGridLine && g != kInk) return false;
            line += g == kGridLine;
        }
    }
    for (int y = kGridTop + 10; y < 470; y += 20)
        for (int x = 10; x < 470; x += 20)
            if (!UnderText(x, y) && s.At(x, y) == kGridLine) return false;
    return line >= 200;
}

tGoldenPicture Crop(const tShot& s, int left, int top, int right, int bottom) {
    tGoldenPicture p;
    p.width = right - left + 1;
    p.height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        const u8* row = &s.rgb[(size_t(y) * size_t(s.w) + size_t(left)) * 3];
        p.rgb.insert(p.rgb.end(), row, row + size_t(p.width) * 3);
    }
    return p;
}

tGoldenPicture TitleBar(const tShot& s) { return Crop(s, 0, 0, 479, kTitleBottom); }

const char kJourney[] = "wait 1500\nidle\nshot lcd tuning_a.png\n"
                        "wait 500\nidle\nshot lcd tuning_b.png\n"
                        "click DOWN\nwait 500\nidle\nshot lcd down.png\n"
                        "click EXIT\nwait 500\nidle\nshot lcd left.png\n"
                        "quit\n";

TEST(TuningFormJourney, TuningTestShowsTheFormOverTheNoiseGridAndExitLeavesTheSonarStopped) {
    tUnitFolder unit;
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kJourney, {.words = {"TUNINGTEST"}});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"start mode 3", "page opened: group 0 page 0 \"Full Sonar Chart\"", "power off"}),
              "")
        << r.output;
    const std::vector<std::string> names = {"tuning_a", "tuning_b", "down", "left"};
    std::map<std::string, tShot> shots = ReadShots(unit, names);
    ASSERT_EQ(shots.size(), names.size()) << r.output;
    const tShot& a = shots["tuning_a"];
    const tShot& b = shots["tuning_b"];
    const tShot& down = shots["down"];
    const tShot& left = shots["left"];

    // "Sonar Tuning: 200 kHz" over the grid; the bars move under a steady title.
    EXPECT_TRUE(CompareWithGolden({}, "tuning_title_200", TitleBar(a)));
    EXPECT_TRUE(ShowsNoiseGrid(a));
    EXPECT_TRUE(ShowsNoiseGrid(b));
    const tDifferingBox moved = Difference(a, b);
    ASSERT_FALSE(moved.Empty());
    EXPECT_GT(moved.top, kTitleBottom);

    // DOWN: the next step, 50 kHz.
    EXPECT_TRUE(CompareWithGolden({}, "tuning_title_50", TitleBar(down)));
    EXPECT_TRUE(ShowsNoiseGrid(down));

    // EXIT: the first page without the grid, its chart saying "Stopped" above the
    // frequency.
    EXPECT_FALSE(ShowsNoiseGrid(left));
    EXPECT_TRUE(CompareWithGolden({}, "tuning_left_stopped", Crop(left, 188, 428, 290, 453)));
}

} // namespace

} // namespace e2e_tuning_form_test
