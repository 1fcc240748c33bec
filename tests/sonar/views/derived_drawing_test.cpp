// A derived view drawn in parts (new columns, scrolls across the ring's wrap, zoom moves
// of a few rows and beyond the canvas) shows what a view drawn afresh shows.
#include "views_fixture.h"

#include <set>

namespace derived_drawing_test {

using namespace viewstest;

namespace {

struct tLevelCase {
    u16 level;
    u16 shownRows;
    i16 top;
};

} // namespace

TEST_F(ChartViewTest, DrawingInPartsEqualsAFreshViewAtEachLevel) {
    // A 240-row parent at level 2: a level-2 view shows its rows one to one, level 1 every
    // second row, level 0 every fourth.
    for (const tLevelCase c : {tLevelCase{2, 100, 40}, tLevelCase{1, 50, 20}, tLevelCase{0, 30, 10}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        tHandle primary = MakePrimary(48, 240);
        Feed(primary, 30);
        tHandle view;
        ASSERT_EQ(MakeDerived(20, c.shownRows, c.level, c.top, &view), 0);
        Follow(view);
        const std::vector<u8> first = Shown(view);
        EXPECT_GE(std::set<u8>(first.begin(), first.end()).size(), 8u) << "colours, not a blank view";
        EXPECT_EQ(first, FreshShown(view)) << "first follow";

        Feed(primary, 5);
        Follow(view);
        EXPECT_EQ(Shown(view), FreshShown(view)) << "five new columns";

        Feed(primary, 17); // the parent's ring wraps
        Follow(view);
        EXPECT_EQ(Shown(view), FreshShown(view)) << "across the wrap";

        Feed(primary, 1);
        Follow(view);
        EXPECT_EQ(Shown(view), FreshShown(view)) << "one column";

        const i16 moves[] = {3, -3, 3, 3, -3, 200, -200, -1000};
        for (i16 d : moves) {
            tInterfaceSonar().MoveZoomView(view, i16(Chart(view)->TopRow() + d));
            EXPECT_EQ(Shown(view), FreshShown(view)) << "zoom move " << d << " to " << Chart(view)->TopRow();
            Feed(primary, 3);
            Follow(view);
            EXPECT_EQ(Shown(view), FreshShown(view)) << "columns after the move " << d;
        }
    }
}

TEST_F(ChartViewTest, AZoomMoveOfThreeRowsDrawsOnlyThreeRows) {
    tHandle primary = MakePrimary(32, 240);
    Feed(primary, 32);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 10, &view), 0);
    Follow(view);
    // A mark on row 5 of the view: three rows down it is row 2, which a 3-row move keeps.
    PutShownPixel(view, 4, 5, 0xEE);
    tInterfaceSonar().MoveZoomView(view, 13);
    EXPECT_EQ(Chart(view)->TopRow(), 13);
    EXPECT_EQ(ShownPixel(view, 4, 2), 0xEE);
    // A move past the canvas's height draws everything again.
    PutShownPixel(view, 4, 2, 0xEE);
    tInterfaceSonar().MoveZoomView(view, 100);
    tInterfaceSonar().MoveZoomView(view, 13);
    EXPECT_NE(ShownPixel(view, 4, 2), 0xEE);
    EXPECT_EQ(Shown(view), FreshShown(view));
}

TEST_F(ChartViewTest, TheShownAreaStaysInsideTheParent) {
    tHandle primary = MakePrimary(32, 240);
    Feed(primary, 32);
    tHandle view, zoom;
    ASSERT_EQ(MakeDerived(16, 40, 1, 500, &view), 0);
    EXPECT_EQ(Chart(view)->TopRow(), 120 - 40) << "the last rows of the parent at two rows a row";
    ASSERT_EQ(MakeDerived(16, 60, 2, 0, &zoom), 0);
    for (i16 top : {i16(32767), i16(181), i16(-5), i16(179), i16(180)}) {
        tInterfaceSonar().MoveZoomView(zoom, top);
        EXPECT_GE(Chart(zoom)->TopRow(), 0);
        EXPECT_LE(Chart(zoom)->TopRow(), 180) << "moved to " << top;
    }
    EXPECT_EQ(Chart(zoom)->TopRow(), 180);
    Follow(zoom);
    EXPECT_EQ(Shown(zoom), FreshShown(zoom));
}

TEST_F(ChartViewTest, ColumnsBelowTheirBottomShowTheBackground) {
    tHandle primary = MakePrimary(16, 240);
    Feed(primary, 16);
    tSonarChart* p = Chart(primary);
    // The newest column holds an image down to canvas row 100 only.
    p->EntryAt(15).bottomCanvasRow = 100;
    tHandle view;
    ASSERT_EQ(MakeDerived(8, 120, 2, 40, &view), 0);
    Follow(view);
    const u8 background = server.ChannelBackground(0);
    EXPECT_EQ(ShownPixel(view, 7, 60), background) << "parent row 100";
    EXPECT_EQ(ShownPixel(view, 7, 119), background);
}

TEST_F(ChartViewTest, AViewThatSharesNoColumnWithWhatItDrewIsDrawnAgain) {
    tHandle primary = MakePrimary(64, 120);
    Feed(primary, 20);
    tHandle view;
    ASSERT_EQ(MakeDerived(10, 60, 2, 0, &view), 0);
    Follow(view);
    Feed(primary, 30); // more than the shown width
    Follow(view);
    EXPECT_EQ(Chart(view)->DrawnPair(), Chart(view)->ShownPair());
    EXPECT_EQ(Shown(view), FreshShown(view));
}

TEST_F(ChartViewTest, RowsPastTheTvgRampOfATallParentDrawLikeAFreshView) {
    tHandle primary = MakePrimary(8, 4000);
    Feed(primary, 8);
    tHandle view;
    ASSERT_EQ(MakeDerived(6, 200, 2, 3000, &view), 0);
    Follow(view);
    tInterfaceSonar().MoveZoomView(view, 3003);
    tInterfaceSonar().MoveZoomView(view, 3800);
    EXPECT_EQ(Chart(view)->TopRow(), 3800);
    EXPECT_EQ(Shown(view), FreshShown(view));
}

} // namespace derived_drawing_test
