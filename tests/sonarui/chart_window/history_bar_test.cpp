// The history bar: where the shown part stands in the chart's history, and which end of
// the history it reaches.
#include "sonarui/chart_window/history_bar.h"

#include <gtest/gtest.h>

namespace {

TEST(SonarHistoryBar, ShownPartAndEndFlag) {
    struct {
        i32 n, v, p, w;
        i32 start, width;
        u16 flag;
    } cases[] = {
        // 960 columns of history, 479 shown: the newest ones, the oldest ones, between.
        {960, 479, 479, 371, 186, 185, kHistoryAtNewest},
        {960, 479, 960, 371, 0, 185, kHistoryAtOldest},
        {960, 479, 700, 371, 101, 185, kHistoryInside},
        // P is held within V .. N.
        {960, 479, 10, 371, 186, 185, kHistoryAtNewest},
        {960, 479, 5000, 371, 0, 185, kHistoryAtOldest},
        // Everything shown: nothing further back.
        {479, 479, 479, 371, 0, 371, kHistoryAtOldest},
        // No history (a stopped chart before its first column): the empty bar.
        {0, 479, 479, 371, 0, 0, kHistoryAtOldest},
        {0, 0, 0, 371, 0, 0, kHistoryAtOldest},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "N " << c.n << " V " << c.v << " P " << c.p);
        const tHistoryBar bar = MeasureHistoryBar(c.n, c.v, c.p, c.w);
        EXPECT_EQ(bar.start, c.start);
        EXPECT_EQ(bar.width, c.width);
        EXPECT_EQ(bar.endFlag, c.flag);
    }
}

} // namespace
