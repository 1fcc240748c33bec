// The LCDTEST start word end to end: a fresh FF140 (no demo feature) started headless on
// the virtual clock shows the display test over its first page. Its stripe tile turns over
// with ENTER and back, DOWN shows one colour but for the contrast slider and EXIT leaves the
// page beneath.
#include "tests/support/journey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using namespace fftest;

// Below the pattern's boxes and its slider only the stripe tile shows.
constexpr int kTileTop = 256;
// The contrast slider and its label.
constexpr int kSliderLeft = 250, kSliderTop = 50, kSliderRight = 469, kSliderBottom = 100;

bool InSlider(int x, int y) {
    return x >= kSliderLeft && x <= kSliderRight && y >= kSliderTop && y <= kSliderBottom;
}

// The tile's dark stripes run down to the left, 8 pixels of every 32 wide.
bool DarkInTile(int x, int y) {
    return (x + y) % 32 < 8;
}

// Empty when the tile below kTileTop shows `dark` exactly where DarkInTile and `light`
// elsewhere, else the first pixel that does not.
std::string TileMismatch(const tShot& s, u32 dark, u32 light) {
    for (int y = kTileTop; y < 480; ++y) {
        for (int x = 0; x < 480; ++x) {
            if (s.ColourAt(x, y) != (DarkInTile(x, y) ? dark : light))
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return "";
}

const char kJourney[] = "wait 1000\nidle\nshot lcd stripes.png\n"
                        "click ENTER\nidle\nshot lcd inverted.png\n"
                        "click ENTER\nidle\nshot lcd again.png\n"
                        "click DOWN\nidle\nshot lcd solid.png\n"
                        "click EXIT\nwait 500\nidle\nshot lcd page.png\n"
                        "quit\n";

TEST(LcdTestJourney, StripesInvertAndComeBackDownShowsOneColourExitLeavesThePage) {
    tUnitFolder unit("FF140");
    ASSERT_TRUE(unit.Ok());
    const tJourneyRun r = RunJourney(unit, kJourney, Words({"LCDTEST"}));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(MissingInOrder(r.output, {"Model FF140", "start mode 2", "power off"}), "")
        << r.output;
    EXPECT_EQ(CountOf(r.output, "start mode"), 1) << r.output;
    const std::vector<std::string> names = {"stripes", "inverted", "again", "solid", "page"};
    std::map<std::string, tShot> shots = ReadShots(unit, names);
    ASSERT_EQ(shots.size(), names.size()) << r.output;

    // Pattern 3: the tile's corner pixel is dark, the one 8 to its right light.
    const tShot& stripes = shots["stripes"];
    const u32 dark = stripes.ColourAt(0, kTileTop), light = stripes.ColourAt(8, kTileTop);
    EXPECT_LT(dark, light);
    EXPECT_EQ(TileMismatch(stripes, dark, light), "");

    // ENTER swaps the two greys (the whole screen turns over); ENTER again brings back the
    // first picture exactly.
    EXPECT_EQ(TileMismatch(shots["inverted"], light, dark), "");
    EXPECT_TRUE(IsInversionOf(shots["inverted"], stripes));
    EXPECT_TRUE(shots["again"] == stripes);

    // DOWN: pattern 4, one colour everywhere but on the slider, which still shows.
    const tShot& solid = shots["solid"];
    const u32 fill = solid.ColourAt(0, 479);
    bool sliderShows = false;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 480; ++x) {
            if (InSlider(x, y)) {
                sliderShows = sliderShows || solid.ColourAt(x, y) != fill;
            } else if (solid.ColourAt(x, y) != fill) {
                ADD_FAILURE() << "pixel (" << x << ", " << y
                              << ") outside the slider is not the fill";
                y = 480;
                break;
            }
        }
    }
    EXPECT_TRUE(sliderShows);

    // EXIT: the display test is gone, the first page shows as a fresh unit shows it
    // (the FF140 has no sonar scene, so the page stands still).
    tUnitFolder fresh("FF140");
    ASSERT_TRUE(fresh.Ok());
    const tJourneyRun first = RunJourney(fresh, "wait 1000\nidle\nshot lcd page.png\nquit\n");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(shots["page"] == ReadShot(fresh, "page"));
}

} // namespace
