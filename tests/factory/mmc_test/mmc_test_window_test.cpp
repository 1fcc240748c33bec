// The memory-card test window opened over a page: its polling line, the arrows' request
// record, and leaving it.
#include "factory/mmc_test/mmc_test_window.h"

#include "tests/support/service_window_fixture.h"

namespace {

// Checks the arrow keys' request pairs as a plain function first and then through the window. The
// fixture opens the window over the focused one, on a task of the unit and under that window's
// owner lock. Key taps then drive it: ZIN switches the polling line on and off, the arrows change
// the request while the line is shown, and EXIT or PAGES gives the keys back to the parent.
TEST(MmcRequest, TheArrowsRequests) {
    // Up and Down put 3 in the first byte and choose with the second; Left and Right do the
    // reverse.
    const struct {
        u32 key;
        u8 first, second;
    } cases[] = {{kWindowKeyUp, 3, 0}, {kWindowKeyDown, 3, 1}, {kWindowKeyLeft, 0, 3}, {kWindowKeyRight, 1, 3}};
    for (const auto& c : cases) {
        const tMmcRequest r = MmcRequestOfKey(c.key);
        EXPECT_EQ(r.first, c.first) << c.key;
        EXPECT_EQ(r.second, c.second) << c.key;
    }
}

class MmcTest : public ServiceWindowTest {
protected:
    // Opens the window over the window that has the keys.
    bool OpenOver() {
        tWindow* parent = Focused();
        if (!parent) return false;
        bool opened = false;
        if (!unit.RunOnTask([&] {
                tOwnerLockGuard lock(parent->OwnerLock());
                opened = OpenMmcTest(*parent);
            }) ||
            !unit.RunFor(200))
            return false;
        window = Find<tWndMMCTest>(kMmcTestWindow);
        // Both are needed: the opening call must report success and the window must be found after
        // the 200 ms run.
        return opened && window != nullptr;
    }
    tWndMMCTest* window = nullptr;
};

TEST_F(MmcTest, ZoomInShowsThePollingLineAndTheArrowsSetTheRequestOnlyThen) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenOver());
    EXPECT_EQ(Utf8Of(window->title), "MMC Card Test");
    EXPECT_EQ(window->FocusedIndex(), -1);
    // Up would set the first byte to 3, so the 0 below shows that the key was ignored without the
    // polling line.
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(window->Request().first, 0);
    ASSERT_TRUE(Tap("ZIN"));
    ASSERT_TRUE(window->PollingShown());
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(window->Request().first, 0);
    EXPECT_EQ(window->Request().second, 3);
    // Down replaces the whole pair: {0, 3} from Left becomes {3, 1}.
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_EQ(window->Request().first, 3);
    EXPECT_EQ(window->Request().second, 1);
    // "Polling: True" at (5, 27) in the window's ink.
    int ink = 0;
    for (int y = 27; y < 45; ++y)
        for (int x = 5; x < 120; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
    EXPECT_GT(ink, 20);
    EXPECT_TRUE(unit.LcdMatchesGolden("mmc_test"));
    ASSERT_TRUE(Tap("ZIN"));
    EXPECT_FALSE(window->PollingShown());
}

TEST_F(MmcTest, ExitAndPagesLeaveIt) {
    ASSERT_TRUE(Boot());
    tWindow* parent = Focused();
    for (const char* key : {"EXIT", "PAGES"}) {
        // The window is opened anew on each pass, since the key before closed it.
        ASSERT_TRUE(OpenOver());
        EXPECT_EQ(window->Parent(), parent);
        ASSERT_TRUE(Tap(key));
        ASSERT_TRUE(unit.RunFor(200));
        EXPECT_EQ(Find(kMmcTestWindow), nullptr) << key;
        EXPECT_EQ(Focused(), parent) << key;
    }
}

} // namespace
