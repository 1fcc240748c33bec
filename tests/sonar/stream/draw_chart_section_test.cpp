// Copying a chart view onto a window's canvas: the shown area from where the view's ring
// of columns and rows stands, scroll offsets normalised into the canvas, and the
// channel's background colour for a handle that names no view.
#include "stream_fixture.h"

#include <set>

namespace draw_chart_section_test {

using namespace streamtest;

TEST_F(ChartStreamServerTest, AnUnknownViewDrawsTheBackgroundColour) {
    tResourceHandle screen = MakeScreen(40, 30, 0xFE);
    tGraphicStream stream;
    stream.AttachCanvas(screen);
    tSonarChartSection section;
    section.rect = {5, 4, 24, 13};
    tHandle nothing;
    tInterfaceSonar().DrawChartSection(nothing, section, stream);
    EXPECT_EQ(Block(screen, 5, 4, 20, 10), std::vector<u8>(200, server.ChannelBackground(0)));
    EXPECT_EQ(Block(screen, 4, 4, 1, 10), std::vector<u8>(10, 0xFE)) << "nothing left of the rectangle";
    EXPECT_EQ(Block(screen, 5, 14, 20, 1), std::vector<u8>(20, 0xFE)) << "nothing below it";
}

TEST_F(ChartStreamServerTest, TheCopyShowsWhatTheViewShowsAfterItsRingMoved) {
    tHandle primary = MakePrimary(40, 240);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 20, &view), 0);
    for (i32 i = 0; i < 50; ++i) DrawColumn(0, 0, false); // both rings wrap
    ASSERT_NE(Chart(view)->ReadPosition().column, 0);
    const std::vector<u8> before = Copied(view);
    EXPECT_GE(std::set<u8>(before.begin(), before.end()).size(), 8u) << "colours, not a blank view";
    EXPECT_EQ(before, ShownRows(view)) << "columns from the view's oldest shown one";

    // A zoom move of 3 rows shifts the canvas row that holds the view's top.
    tInterfaceSonar().MoveZoomView(view, 23);
    ASSERT_NE(Chart(view)->ReadPosition().row, 0);
    const std::vector<u8> copied = Copied(view);
    tHandle fresh;
    ASSERT_EQ(MakeDerived(16, 60, 2, 23, &fresh), 0);
    Follow(fresh);
    EXPECT_EQ(copied, Copied(fresh)) << "the zoomed view copies as a fresh view at its top";
    EXPECT_EQ(copied, ShownRows(fresh));
}

TEST_F(ChartStreamServerTest, ScrollOffsetsAreNormalisedIntoTheCanvas) {
    tHandle primary = MakePrimary(40, 240);
    tHandle view;
    ASSERT_EQ(MakeDerived(16, 60, 2, 0, &view), 0);
    for (i32 i = 0; i < 45; ++i) DrawColumn(0, 0, false);
    const tChartShape& s = Chart(view)->Shape();
    const std::vector<u8> plain = Copied(view, 3, 2, 2, 5);
    const tChartPosition read = Chart(view)->ReadPosition();
    EXPECT_EQ(plain, Block(Chart(view)->Canvas(), read.column - s.shownWidth + 2, read.row + 5, s.shownWidth,
                           s.shownHeight));
    EXPECT_EQ(Copied(view, 3, 2, 2 + 3 * s.width, 5 - 2 * s.height), plain);
    EXPECT_EQ(Copied(view, 3, 2, 2 - 5 * s.width, 5 + s.height), plain);
}

TEST_F(ChartStreamServerTest, APrimaryViewCopiesOldestColumnFirst) {
    tHandle primary = MakePrimary(12, 240);
    for (i32 i = 0; i < 17; ++i) DrawColumn(5, 900);
    const std::vector<u8> copied = Copied(primary, 0, 0);
    // The newest column (16) at the right edge, the oldest kept (5) at the left.
    const auto at = [&](i32 x, i32 y) { return copied[size_t(y * 12 + x)]; };
    EXPECT_EQ(at(11, 7), ColumnSample(16, 7 << 3));
    EXPECT_EQ(at(0, 7), ColumnSample(5, 7 << 3));
}

} // namespace draw_chart_section_test
