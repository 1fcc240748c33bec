// Fish ID on the running unit (the seeded built-in scene): switched on by keys from the
// chart's menu, the symbols of the fish found and their depths are drawn over the full
// chart and both panes of the split pages (the zoomed view among them). With Fish ID on
// the water is drawn clear, so the symbols are the ink over clear water that goes when
// the fish are forgotten.
#include "tests/sonarui/unit_chart_fixture.h"

#include "kernel/mutex.h"
#include "sonar/server/sonar_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace unit_chart_fish_test {

constexpr u8 kInk = 0;
constexpr u8 kWhite = 15;

class UnitChartFish : public UnitChartTest {
protected:
    // Sonar options > Fish ID from the chart's menu, as a user does it.
    void FishIdOnByKeys() {
        ASSERT_TRUE(unit.RunFor(2000));
        ASSERT_TRUE(unit.Click("MENU"));
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(unit.Click("DOWN"));
        ASSERT_TRUE(unit.Click("ENTER"));
        ASSERT_TRUE(unit.Click("EXIT"));
        u8 on = 0;
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarRecord5 r;
            tInterfaceSonar::GetRecord5(0, &r);
            on = r.d;
        }));
        ASSERT_EQ(on, 1) << "Fish ID is on";
    }
    // The LCD's greys in rows 60..439 (under the data boxes, above the frequency's label).
    struct tGreys {
        std::vector<u8> g;
        u8 At(int x, int y) const { return g[size_t(y - 60) * 480 + size_t(x)]; }
    };
    tGreys Greys() {
        tGreys out;
        for (int y = 60; y < 440; ++y)
            for (int x = 0; x < 480; ++x) out.g.push_back(unit.LcdPixel(x, y));
        return out;
    }
    // The detectors forget their fish and the chart window makes its views again, which
    // draw at the next columns (moving the chart on by a column or two).
    void ForgetTheFish() {
        ASSERT_TRUE(unit.RunOnTask([] {
            tSonarServer& s = SonarServer();
            tMutexGuard hold(s.Mutex());
            for (u32 c = 0; c < 2; ++c) s.FishTracker(c).Reset();
        }));
        ChangeViewOptions([](tSonarViewOptions&) {});
        ASSERT_TRUE(unit.RunFor(150));
    }
    // The ink of columns x0..x1 of `before` that is gone in `after`: the fish's symbols
    // and depths. The chart moved by the shift that makes the most pixels agree.
    static int InkGone(const tGreys& before, const tGreys& after, int x0, int x1) {
        int shift = 0, best = -1;
        for (int s = 0; s <= 6; ++s) {
            int same = 0;
            for (int y = 60; y < 440; ++y)
                for (int x = x0 + s; x <= x1; ++x) same += before.At(x, y) == after.At(x - s, y);
            if (same > best) best = same, shift = s;
        }
        // Ink over clear water: white all round where it was, once the fish are gone.
        const auto clearAround = [&](int x, int y) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ax = std::clamp(x + dx, 0, 479), ay = std::clamp(y + dy, 60, 439);
                    if (after.At(ax, ay) != kWhite) return false;
                }
            return true;
        };
        int gone = 0;
        for (int y = 60; y < 440; ++y)
            for (int x = x0 + shift; x <= x1; ++x) gone += before.At(x, y) == kInk && clearAround(x - shift, y);
        return gone;
    }
};

TEST_F(UnitChartFish, SymbolsOverTheFullChart) {
    FishIdOnByKeys();
    ASSERT_TRUE(unit.RunFor(40000));
    const tGreys before = Greys();
    ForgetTheFish();
    EXPECT_GT(InkGone(before, Greys(), 0, 420), 100) << "fish symbols and depths over the full chart";
}

// The split zoom page's left pane is the zoomed view (2X), its right one the whole range.
TEST_F(UnitChartFish, SymbolsOverBothPanesOfTheSplitPages) {
    FishIdOnByKeys();
    for (const u32 page : {2u, 1u}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        OpenPage(page);
        ASSERT_NE(Chart(), nullptr);
        ASSERT_EQ(Chart()->Identity().type, page == 2 ? 1003u : 1004u);
        ASSERT_TRUE(unit.RunFor(30000));
        const tGreys before = Greys();
        ForgetTheFish();
        const tGreys after = Greys();
        EXPECT_GT(InkGone(before, after, 0, 200), 100) << "the left pane";
        EXPECT_GT(InkGone(before, after, 243, 420), 100) << "the right pane";
    }
}

} // namespace unit_chart_fish_test
