// The status label (Standby, battery, Demo Mode, Simulating) on a page of two titled panes
// laid out as the Flasher page: it stands inside the title bar's height at the screen's
// right end, and the right pane's title ends before it.
#include "tests/windows/unit_windows_fixture.h"

#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

#include <algorithm>

namespace {

constexpr tWindowIdentity kLeftPane{0, 20}, kRightPane{0, 21};
constexpr u16 kSplit = 320;
const char* const kLeftTitle[] = {"tWndSonarFlasher"};
const char* const kRightTitle[] = {"tWndSonarChart"};
const tLayoutTable kLeftLayout{{kLeftTitle, 1}, nullptr, 0, 1, -1};
const tLayoutTable kRightLayout{{kRightTitle, 1}, nullptr, 0, 1, -1};

// The grey (red channel) of a frame's pixel.
u8 Grey(const tGoldenPicture& p, int x, int y) { return p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3]; }

class UnitStatusLabelTest : public UnitWindowsTest {
protected:
    void SetUp() override {
        UnitWindowsTest::SetUp();
        factory.withControls = {{kLeftPane, &kLeftLayout}, {kRightPane, &kRightLayout}};
    }
};

TEST_F(UnitStatusLabelTest, TheLabelSitsInTheTitleBarAndTheTitleEndsBeforeIt) {
    StorePage(1, {{kLeftPane, 0, 0, kSplit, 480}, {kRightPane, kSplit, 0, 480 - kSplit, 480}});
    Send<tMsgGMOpenGroup>(1u, 0u);
    ASSERT_EQ(Core()->GroupWindowCount(), 2);
    ASSERT_TRUE(unit.RunFor(100));
    const tGoldenPicture plain = unit.Lcd();
    EXPECT_FALSE(StatusLabelArea().IsValid());

    Send<tMsgGMUpdateSystemStatus>(tString("Simulating"), 0u);
    ASSERT_TRUE(unit.RunFor(100));
    const tGoldenPicture labelled = unit.Lcd();
    const int bar = LayoutMetrics().titleRowHeight;

    // Only the right pane's title bar changed: nothing below the bar is covered.
    int changed = 0, below = 0, left = 480, right = -1;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 480; ++x) {
            if (Grey(plain, x, y) == Grey(labelled, x, y)) continue;
            ++changed;
            below += y >= bar;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(below, 0);
    EXPECT_GT(left, kSplit);
    EXPECT_GE(right, 475);

    const tRect label = StatusLabelArea();
    ASSERT_TRUE(label.IsValid());
    EXPECT_GE(label.top, 0);
    EXPECT_LT(label.bottom, bar);
    EXPECT_GE(label.right, 475);
    EXPECT_LE(label.right, 479);
    EXPECT_GT(label.left, kSplit);

    // The gap left of the label shows the bare title bar (as its column at the pane's left
    // edge, before the title's text) where the title's text reached before.
    const int gapLeft = label.left - kTitleGapBeforeStatus, bare = kSplit + 2;
    int titleInk = 0;
    for (int y = 1; y < bar - 1; ++y)
        for (int x = gapLeft; x < 480; ++x) titleInk += Grey(plain, x, y) != Grey(plain, bare, y);
    EXPECT_GT(titleInk, 0) << "the title does not reach the label: nothing to cut";
    for (int y = 0; y < bar; ++y)
        for (int x = gapLeft; x < label.left; ++x)
            ASSERT_EQ(Grey(labelled, x, y), Grey(labelled, bare, y)) << x << ", " << y;

    // Gone again, the label leaves the whole title as before.
    Send<tMsgGMRemoveSystemStatusMessage>(tString("Simulating"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_FALSE(StatusLabelArea().IsValid());
    EXPECT_EQ(unit.Lcd().rgb, plain.rgb);
}

} // namespace
