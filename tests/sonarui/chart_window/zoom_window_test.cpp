// The zoom windows: the levels each type shows, moves that drag the other levels along,
// rescaling on a range change and following the depth, each held to the zoom axis.
#include "sonarui/chart_window/zoom_window.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

tSonarViewOptions Offsets(i16 a, i16 b, i16 c) {
    tSonarViewOptions v;
    v.zoomOffset[0] = a;
    v.zoomOffset[1] = b;
    v.zoomOffset[2] = c;
    return v;
}

void ExpectOffsets(const tSonarViewOptions& v, i16 a, i16 b, i16 c) {
    EXPECT_EQ(v.zoomOffset[0], a);
    EXPECT_EQ(v.zoomOffset[1], b);
    EXPECT_EQ(v.zoomOffset[2], c);
}

TEST(SonarZoomLevels, EachTypeShowsItsLevel) {
    struct {
        u32 type;
        i16 stored;
        bool zoomOff;
        i16 shown, moved;
    } cases[] = {
        {1001, 0, false, 0, 0}, {1001, 2, false, 2, 2}, {1001, 2, true, 0, 0},
        {1000, 1, false, 1, 1}, {1004, 1, false, 1, 1}, {1004, 1, true, 0, 0},
        // The split-zoom window's left pane is zoomed even at a stored 0, and its 2X
        // window moves with zoom off too.
        {1003, 0, false, 1, 1}, {1003, 2, false, 2, 2}, {1003, 2, true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " level " << c.stored << " off " << c.zoomOff);
        EXPECT_EQ(SonarZoomLevel(c.type, c.stored, c.zoomOff), c.shown);
        EXPECT_EQ(SonarZoomMoveLevel(c.type, c.stored, c.zoomOff), c.moved);
    }
}

TEST(SonarZoomWindows, MovingOneLevelDragsTheOthersAlong) {
    // Level 1 down by 100: level 2 must cover rows 200..679 of level 1 scaled, level 0 stays.
    tSonarViewOptions v = Offsets(0, 0, 0);
    ASSERT_TRUE(MoveZoomWindowDown(v, 1, 100));
    ExpectOffsets(v, 0, 100, 200);
    // Level 2 down to its end: level 1 follows so that it still holds level 2's window.
    ASSERT_TRUE(MoveZoomWindowDown(v, 2, 5000));
    ExpectOffsets(v, 0, 480, 1440);
    EXPECT_FALSE(MoveZoomWindowDown(v, 2, 1));  // at the end: nothing moves
    ExpectOffsets(v, 0, 480, 1440);
    // Level 1 up by 300: level 2's window may not end below level 1's.
    ASSERT_TRUE(MoveZoomWindowUp(v, 1, 300));
    ExpectOffsets(v, 0, 180, 840);
    ASSERT_TRUE(MoveZoomWindowUp(v, 1, 1000));
    ExpectOffsets(v, 0, 0, 480);
    EXPECT_FALSE(MoveZoomWindowUp(v, 1, 1));
    // Level 0 never moves: its window is the whole axis.
    EXPECT_FALSE(MoveZoomWindowDown(v, 0, 1));
}

TEST(SonarZoomWindows, RangeChangeScalesTheOffsetsWithinTheAxis) {
    tSonarViewOptions v = Offsets(0, 200, 700);
    ASSERT_TRUE(RescaleZoomOffsets(v, 100.0f, 50.0f));  // from 100 to 50: doubled
    ExpectOffsets(v, 0, 400, 1400);
    // Doubled again they would index past each level's last window: held there.
    ASSERT_TRUE(RescaleZoomOffsets(v, 100.0f, 50.0f));
    ExpectOffsets(v, 0, 480, 1440);
    // Ties go to even.
    v = Offsets(0, 5, 7);
    ASSERT_TRUE(RescaleZoomOffsets(v, 1.0f, 2.0f));
    ExpectOffsets(v, 0, 2, 4);
}

TEST(SonarZoomWindows, RangeEndsThatAreNoDepthKeepTheOffsets) {
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    const f32 inf = std::numeric_limits<f32>::infinity();
    const struct {
        f32 oldEnd, newEnd;
    } cases[] = {{100, 0}, {0, 100}, {100, -5}, {100, nan}, {nan, 100}, {100, inf}, {inf, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.oldEnd << " -> " << c.newEnd);
        tSonarViewOptions v = Offsets(0, 100, 300);
        EXPECT_FALSE(RescaleZoomOffsets(v, c.oldEnd, c.newEnd));
        ExpectOffsets(v, 0, 100, 300);
    }
    // A tiny new end would scale far past the axis: held at the last windows.
    tSonarViewOptions v = Offsets(0, 100, 300);
    ASSERT_TRUE(RescaleZoomOffsets(v, 1000.0f, 1e-30f));
    ExpectOffsets(v, 0, 480, 1440);
}

TEST(SonarZoomWindows, FollowingTheDepthMovesOnlyOutsideTheBand) {
    // A 480-row chart: the depth's row stays 96 rows above each window's bottom.
    const i32 margin = 96;
    tSonarViewOptions v = Offsets(0, 0, 0);
    ASSERT_TRUE(FollowDepthOffsets(v, 0.5, margin));
    // Level 1: target 96 - 480 + 480 = 96 -> 86; level 2: 96 - 480 + 960 = 576 -> 566.
    ExpectOffsets(v, 0, 86, 566);
    // Within ±10 rows of the target: no move.
    ASSERT_TRUE(FollowDepthOffsets(v, 0.5 - 8.0 / 1920, margin));
    ExpectOffsets(v, 0, 86, 566);
    // A depth near the top pulls the windows up to 10 rows past the target, not below 0.
    ASSERT_TRUE(FollowDepthOffsets(v, 0.0, margin));
    ExpectOffsets(v, 0, 10, 10);
    EXPECT_FALSE(FollowDepthOffsets(v, std::nan(""), margin));
    ASSERT_TRUE(FollowDepthOffsets(v, 1e30, margin));
    ExpectOffsets(v, 0, 470, 1430);
}

} // namespace
