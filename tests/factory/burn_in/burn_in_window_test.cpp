// The burn-in page: its picture's steps by table, and the page on a booted unit, redrawn
// by the redraw pulse.
#include "factory/burn_in/burn_in_window.h"

#include "tests/support/service_window_fixture.h"

#include <climits>

namespace {

i32 gNextRandom = 0;
int gDraws = 0;
i32 FixedRandom() {
    ++gDraws;
    return gNextRandom;
}

TEST(BurnInState, ColourAndPlaceChangeOnEveryEleventhRedraw) {
    tBurnInState state;
    gDraws = 0;
    gNextRandom = 1234;
    for (int redraw = 1; redraw <= 33; ++redraw) {
        StepBurnInState(state, 100, &FixedRandom);
        EXPECT_EQ(state.colourIndex, u32(redraw / 11)) << redraw;
    }
    // Two draws (x, then y) per change, none in between.
    EXPECT_EQ(gDraws, 6);
    EXPECT_EQ(state.textX, 1234 % 365);
    EXPECT_EQ(state.textY, 1234 % 440);
}

TEST(BurnInState, TheBackgroundRunsThroughEveryColourBeforeRepeating) {
    tBurnInState state;
    for (u32 index : {0u, 1u, 224u}) {
        state.colourIndex = index;
        EXPECT_EQ(BurnInColourId(state), index);
    }
    state.colourIndex = 225;
    EXPECT_EQ(BurnInColourId(state), 0u);
    state.colourIndex = 226;
    EXPECT_EQ(BurnInColourId(state), 1u);
}

TEST(BurnInState, TheTextStaysInsideItsBounds) {
    // The generator's values keep their sign: the extremes of both signs, and text widths
    // from none to wider than the bound.
    const i32 randoms[] = {0, 1, 463, 464, 439, 440, INT_MAX, -1, INT_MIN, -465};
    const i32 widths[] = {0, 1, 120, 464, 465, 600};
    for (i32 random : randoms) {
        for (i32 width : widths) {
            tBurnInState state;
            state.counter = 10;
            gNextRandom = random;
            StepBurnInState(state, width, &FixedRandom);
            EXPECT_GE(state.textX, 0) << random << " " << width;
            EXPECT_GE(state.textY, 0) << random << " " << width;
            if (width < 465) {
                EXPECT_LT(state.textX + width, 465) << random << " " << width;
            }
            EXPECT_LT(state.textY, 440) << random << " " << width;
        }
    }
}

class BurnInPage : public ServiceWindowTest {
protected:
    // Runs until the background took `index`, in 100 ms steps, at most `ms`.
    bool RunToColour(u32 index, u32 ms) {
        for (u32 t = 0; t < ms; t += 100) {
            if (tWndBurnInTest::State().colourIndex >= index) return tWndBurnInTest::State().colourIndex == index;
            if (!unit.RunFor(100)) return false;
        }
        return tWndBurnInTest::State().colourIndex == index;
    }
};

TEST_F(BurnInPage, ThePulseKeepsRedrawingIt) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open(kBurnInWindow));
    const tBurnInState before = tWndBurnInTest::State();
    ASSERT_TRUE(unit.RunFor(2200));
    const tBurnInState after = tWndBurnInTest::State();
    const u32 redraws = (after.colourIndex * 11 + after.counter) - (before.colourIndex * 11 + before.counter);
    // At least one redraw a pulse of 100 ms (the broadcast's deferred request adds one
    // every 200 ms over the page).
    EXPECT_GE(redraws, 20u);
    EXPECT_LE(redraws, 40u);
}

TEST_F(BurnInPage, PaperBackgroundWithTheTextAtItsPlace) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open(kBurnInWindow));
    // Colour id 1 (paper) is white in the day scheme; the text is ink with a white halo.
    ASSERT_TRUE(RunToColour(1, 3000));
    const tBurnInState s = tWndBurnInTest::State();
    ASSERT_LT(s.textX, 465);
    ASSERT_LT(s.textY, 440);
    // Font 16's "Burn-in Mode" fits 160 x 30 pixels.
    auto inText = [&](int x, int y) { return x >= s.textX - 2 && x < s.textX + 160 && y >= s.textY - 2 && y < s.textY + 30; };
    int paper = 0, checked = 0;
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 480; x += 7) {
            if (inText(x, y)) continue;
            ++checked;
            paper += unit.LcdPixel(x, y) == 15 ? 1 : 0;
        }
    }
    EXPECT_EQ(paper, checked);
    int ink = 0;
    for (int y = s.textY; y < s.textY + 30; ++y)
        for (int x = s.textX; x < s.textX + 160; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
    EXPECT_GT(ink, 50);
    EXPECT_TRUE(unit.LcdMatchesGolden("burn_in"));
}

} // namespace
