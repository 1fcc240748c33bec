// What a window uncovers is drawn again by what lies beneath, also where a page's only
// pane does not reach: a window closing over a narrow pane, a page opened in place of a
// wider one and a status message gone leave the screen's ground there, not their pixels.
#include "tests/windows/unit_windows_fixture.h"

#include <array>

namespace unit_uncovered_area_test {

namespace {

constexpr tWindowIdentity kPane{0, 20};
constexpr tWindowIdentity kDialog{1, 50}; // a 100 x 60 box at (100, 100)
constexpr int kNarrow = 120;

class UnitUncoveredAreaTest : public UnitWindowsTest {
protected:
    void SetUp() override {
        UnitWindowsTest::SetUp();
        // The screen's ground: a page without panes shows it all over.
        StorePage(3, {});
        Open(3);
        const tGoldenPicture empty = unit.Lcd();
        ground_ = {empty.rgb[0], empty.rgb[1], empty.rgb[2]};
        StorePage(1, {{kPane, 0, 0, kNarrow, 480}});
        StorePage(2, {{kPane, 0, 0, 480, 480}});
    }
    void Open(u32 group) {
        Send<tMsgGMOpenGroup>(group, 0u);
        ASSERT_TRUE(unit.RunFor(100));
    }
    // Pixels right of the narrow pane that are not the screen's ground; the first one.
    int Stale(int* firstX = nullptr, int* firstY = nullptr) {
        const tGoldenPicture shown = unit.Lcd();
        int stale = 0;
        for (int y = 0; y < shown.height; ++y)
            for (int x = kNarrow; x < shown.width; ++x) {
                const u8* p = &shown.rgb[(size_t(y) * size_t(shown.width) + size_t(x)) * 3];
                if (p[0] == ground_[0] && p[1] == ground_[1] && p[2] == ground_[2]) continue;
                if (stale++ == 0 && firstX) *firstX = x, *firstY = y;
            }
        return stale;
    }

    std::array<u8, 3> ground_{};
};

TEST_F(UnitUncoveredAreaTest, AWindowClosingOverANarrowPaneLeavesTheGround) {
    Open(1);
    ASSERT_EQ(Core()->GroupWindowCount(), 1);
    ASSERT_EQ(Stale(), 0);
    const tGoldenPicture page = unit.Lcd();
    ASSERT_EQ(unit.OpenWindow(kDialog.group, kDialog.type), kHarnessWindowOpened);
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_GT(Stale(), 0) << "the box stands right of the pane";
    Send<tMsgGMCloseWindow>(kDialog);
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_EQ(Core()->OverlaidCount(), 0);
    int x = -1, y = -1;
    EXPECT_EQ(Stale(&x, &y), 0) << "first at " << x << ", " << y;
    EXPECT_TRUE(unit.Lcd().rgb == page.rgb);
}

TEST_F(UnitUncoveredAreaTest, ANarrowPageOpenedInPlaceOfAWiderOneLeavesTheGround) {
    Open(2);
    ASSERT_GT(Stale(), 0) << "the wide pane";
    Open(1);
    int x = -1, y = -1;
    EXPECT_EQ(Stale(&x, &y), 0) << "first at " << x << ", " << y;
}

TEST_F(UnitUncoveredAreaTest, AStatusMessageGoneLeavesTheGround) {
    Open(1);
    Send<tMsgGMUpdateSystemStatus>(tString("Recording"), 0u);
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_GT(Stale(), 0) << "the status box at the top right";
    Send<tMsgGMRemoveSystemStatusMessage>(tString("Recording"));
    ASSERT_TRUE(unit.RunFor(100));
    int x = -1, y = -1;
    EXPECT_EQ(Stale(&x, &y), 0) << "first at " << x << ", " << y;
}

} // namespace

} // namespace unit_uncovered_area_test
