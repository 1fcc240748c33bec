// The list view: construction and Clear, columns and the heights they set, cells adding
// rows, SelectRow (centred and following, with and without wrap), ScrollToRow, the
// horizontal scroll's ends, CancelEdit, providers asked once or at every drawing, the
// scroll bars' layout, the tool tip's anchor, and lists without a row height or rows.
#include "list_view_fixture.h"

#include "graphics/interface/interface_graphics.h"

namespace {

TEST_F(ListViewTest, ConstructionClearAndColumnMeasures) {
    tListView l({10, 10}, {200, 100}, *stream, 0);
    EXPECT_EQ(l.GetTypeId(), 10u);
    EXPECT_EQ(l.showSelection, 1);
    EXPECT_EQ(l.accelerate, 1);
    EXPECT_EQ(l.frameOnFocus | l.wrap | l.showArrows, 0);
    EXPECT_EQ(l.arrowPhase, 1);
    EXPECT_EQ(l.arrowCountdown, 1);
    EXPECT_EQ(l.rowHeight, 0);
    EXPECT_EQ(l.vScrollBar.enabled | l.hScrollBar.enabled, 0);

    // Each column raises the row height to its font's height - descent + 4, the text drop
    // to height - descent - size; the first one sets the header height.
    i32 metrics[2][4] = {};
    for (i32 f : {0, 1}) {
        i32 id = f ? 9 : 5;
        tInterfaceGraphics().GetFontMetrics(&id, &metrics[f][0], &metrics[f][1], &metrics[f][2], &metrics[f][3]);
    }
    const i32 rows5 = metrics[0][0] - metrics[0][1] + 4, rows9 = metrics[1][0] - metrics[1][1] + 4;
    ASSERT_LT(rows5, rows9);
    EXPECT_EQ(l.AddColumn(0, 0, 60, 5, nullptr, nullptr, 0), 0);
    EXPECT_EQ(l.rowHeight, rows5);
    EXPECT_EQ(l.headerHeight, rows5);
    EXPECT_EQ(l.textDrop, metrics[0][0] - metrics[0][1] - metrics[0][2]);
    EXPECT_EQ(l.Column(0)->textYOffset, metrics[0][1] + metrics[0][2]);
    EXPECT_EQ(l.AddColumn(0, 60, 150, 9, nullptr, nullptr, 0), 1);
    EXPECT_EQ(l.rowHeight, rows9);
    EXPECT_EQ(l.headerHeight, rows5);
    EXPECT_EQ(l.contentWidth, 150);
    EXPECT_EQ(l.AddColumn(0, 150, 120, 5, nullptr, nullptr, 0), 2);
    EXPECT_EQ(l.contentWidth, 150);
    EXPECT_EQ(l.rowHeight, rows9);
    EXPECT_EQ(l.GetColumnCount(), 3);
    // Cells of column 0 add rows; cells of other columns and unknown columns do not.
    EXPECT_EQ(l.AddCell(0, tString("a"), 1, 0), 0);
    EXPECT_EQ(l.AddCell(1, tString("b"), 1, 0), 0);
    EXPECT_EQ(l.AddCell(1, tString("c"), 1, 0), 1);
    EXPECT_EQ(l.AddCell(3, tString("x"), 1, 0), -1);
    EXPECT_EQ(l.AddCell(-1, tString("x"), 1, 0), -1);
    EXPECT_EQ(l.AddCell(0, tString("d"), 1, 0), 1);
    EXPECT_EQ(l.AddImageCell(2, 0, 28), 0);
    EXPECT_EQ(l.GetRowCount(), 2);
    l.SetColumnHeader(1, tString("Head"));
    EXPECT_EQ(l.hasHeader, 1);
    l.SelectRow(1, 0);
    l.hScroll = 5;

    const u32 before = HeapBytesInUse();
    l.Clear();
    EXPECT_LT(HeapBytesInUse(), before);
    EXPECT_EQ(l.GetColumnCount(), 0);
    EXPECT_EQ(l.GetRowCount(), 0);
    EXPECT_EQ(l.selectedRow | l.topRow | l.hScroll | l.contentWidth | l.rowHeight | l.headerHeight | l.textDrop, 0);
    EXPECT_EQ(l.hasHeader, 0);
    EXPECT_EQ(l.step, 1);
}

TEST_F(ListViewTest, SelectRowCentredAndFollowing) {
    // Ten rows, four visible.
    const struct {
        u8 wrap;
        i32 top, index;
        u8 centre;
        i32 selected, newTop;
    } cases[] = {
        {0, 0, 100, 1, 9, 6}, {0, 0, -4, 1, 0, 0}, {0, 3, 1, 1, 1, 0},  {0, 0, 5, 1, 5, 3},   {0, 0, 8, 1, 8, 6},
        {0, 0, 7, 1, 7, 5},   {0, 0, 3, 0, 3, 0},  {0, 0, 4, 0, 4, 1},  {0, 2, 9, 0, 9, 6},   {0, 5, 2, 0, 2, 2},
        {0, 5, 0, 0, 0, 0},   {0, 5, 6, 0, 6, 5},  {1, 0, 0, 1, 0, 8},  {1, 0, 9, 1, 9, 7},   {1, 4, 5, 0, 5, 4},
        {1, 4, 4, 0, 4, 3},   {1, 4, 7, 0, 7, 5},  {1, 0, 0, 0, 0, 9},  {1, 0, 9, 0, 9, 8},   {1, 8, 1, 0, 1, 9},
        {1, 8, 2, 0, 2, 0},   {1, 8, 0, 0, 0, 8},   {1, 6, 3, 0, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "wrap " << int(c.wrap) << " top " << c.top << " -> " << c.index
                                        << " centre " << int(c.centre));
        tListView& l = MakeList(10, 4, c.wrap);
        ASSERT_EQ(l.VisibleRows(), 4);
        l.topRow = c.top;
        l.SelectRow(c.index, c.centre);
        EXPECT_EQ(l.selectedRow, c.selected);
        EXPECT_EQ(l.topRow, c.newTop);
        EXPECT_TRUE(SelectionOnScreen(l));
    }
    // A list that shows every row never scrolls.
    tListView& shortList = MakeList(3, 4, 1);
    shortList.SelectRow(2, 0);
    EXPECT_EQ(shortList.topRow, 0);
    shortList.SelectRow(0, 1);
    EXPECT_EQ(shortList.topRow, 0);
}

// Wrap mode used to set topRow = r - 1 for row 0, outside the list: it is taken round the
// ring to the last row.
TEST_F(ListViewTest, WrapModeFirstRowAboveTheViewTakesTheLastRowFirst) {
    tListView& l = MakeList(10, 4, 1);
    l.topRow = 0;
    l.SelectRow(0, 0);
    EXPECT_EQ(l.topRow, 9);
    MakeCanvas(200, 120);
    l.Draw(1); // reads rows 9, 0, 1, 2
}

TEST_F(ListViewTest, ScrollToRowKeepsTheSelection) {
    tListView& l = MakeList(10, 4);
    l.SelectRow(2, 0);
    const struct {
        i32 index, top;
    } cases[] = {{5, 5}, {6, 6}, {7, 6}, {100, 6}, {-3, 0}, {0, 0}};
    for (const auto& c : cases) {
        l.ScrollToRow(c.index);
        EXPECT_EQ(l.topRow, c.top) << c.index;
        EXPECT_EQ(l.selectedRow, 2);
    }
}

// Without a column there is no row height: rows set directly show none, keys and drawing
// do not divide by it, and the selection stays in the list.
TEST_F(ListViewTest, NoRowHeightShowsNoRows) {
    tListView l({10, 10}, {150, 80}, *stream, 0);
    l.SetRowCount(30);
    EXPECT_EQ(l.rowHeight, 0);
    EXPECT_EQ(l.VisibleRows(), 0);
    EXPECT_EQ(l.vScrollBar.enabled, 0);
    EXPECT_EQ(l.OnDownKey(1), 0);
    EXPECT_EQ(l.selectedRow, 1);
    l.SelectRow(40, 1);
    EXPECT_EQ(l.selectedRow, 29);
    EXPECT_GE(l.topRow, 0);
    EXPECT_LE(l.topRow, 29);
    l.ScrollToRow(12);
    l.SetWrap(1);
    EXPECT_EQ(l.OnDownKey(1), 0);
    EXPECT_EQ(l.selectedRow, 0);
    EXPECT_LE(l.topRow, 29);
    EXPECT_EQ(l.OnUpKey(1), 0);
    EXPECT_EQ(l.selectedRow, 29);
    tPoint16 at = GoldenCanvas(150, 80);
    l.SetRect(at, {i16(at.x + 149), i16(at.y + 79)});
    l.SetFocus(1);
    l.SetShowArrows(1);
    l.Draw(1);
    EXPECT_TRUE(NothingOutside(l));
    // Nothing but the frame inside.
    EXPECT_EQ(CountOtherThan(l.left + 3, l.top + 3, l.right - 3, l.bottom - 3, Grey(kColorListBack)), 0);
}

// An empty list keeps its selection and first row at 0, whatever is asked of it.
TEST_F(ListViewTest, EmptyListsStayAtRowZero) {
    for (const bool withColumn : {false, true}) {
        SCOPED_TRACE(withColumn);
        tListView l({10, 10}, {150, 80}, *stream, 0);
        if (withColumn) l.AddColumn(0, 0, 100, 7, nullptr, nullptr, 0);
        for (u8 centre : {0, 1}) {
            l.SelectRow(5, centre);
            EXPECT_EQ(l.selectedRow, 0);
            EXPECT_EQ(l.topRow, 0);
            l.SelectRow(-5, centre);
            EXPECT_EQ(l.selectedRow, 0);
        }
        l.SetWrap(1);
        l.SelectRow(3, 0);
        l.ScrollToRow(3);
        EXPECT_EQ(l.selectedRow | l.topRow, 0);
        EXPECT_EQ(l.OnDownKey(1), 1);
        EXPECT_EQ(l.OnUpKey(1), 1);
        l.SetEditMode(1);
        l.CancelEdit();
        EXPECT_EQ(l.selectedRow | l.topRow, 0);
        // Rows that go again take the selection back into the list.
        l.SetRowCount(8);
        l.SelectRow(7, 1);
        l.SetRowCount(0);
        EXPECT_EQ(l.selectedRow | l.topRow, 0);
    }
}

TEST_F(ListViewTest, FewerRowsKeepTheSelectionInTheList) {
    tListView& l = MakeList(30, 4);
    l.SelectRow(25, 0);
    l.SetRowCount(10);
    EXPECT_EQ(l.selectedRow, 9);
    EXPECT_EQ(l.topRow, 6);
    l.SetRowCount(-3);
    EXPECT_EQ(l.GetRowCount(), 0);
    EXPECT_EQ(l.selectedRow | l.topRow, 0);
}

TEST_F(ListViewTest, HorizontalScrollStopsAtBothEnds) {
    tListView l({10, 10}, {120, 80}, *stream, 0);
    l.AddColumn(0, 0, 100, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 100, 250, 7, nullptr, nullptr, 0);
    l.AddCell(0, tString("a"), 1, 0);
    ASSERT_EQ(l.hScrollBar.enabled, 1);
    const i32 shown = l.hScrollBar.width;
    EXPECT_EQ(shown, 120 - 4);
    l.hScroll = 15;
    EXPECT_EQ(l.OnLeftKey(1), 0);
    EXPECT_EQ(l.hScroll, 0);
    EXPECT_EQ(l.OnLeftKey(1), 1);
    EXPECT_EQ(l.OnLeftKey(0), 0);
    l.hScroll = 30;
    EXPECT_EQ(l.OnLeftKey(1), 0);
    EXPECT_EQ(l.hScroll, 10);
    // Right by 20 while that leaves room, then to the end, then refused.
    i32 expected = 10;
    while (expected + shown + 20 < 250) {
        EXPECT_EQ(l.OnRightKey(1), 0);
        expected += 20;
        EXPECT_EQ(l.hScroll, expected);
    }
    EXPECT_EQ(l.OnRightKey(1), 0);
    EXPECT_EQ(l.hScroll, 250 - shown);
    EXPECT_EQ(l.hScrollBar.visibleFirst, 250 - shown);
    EXPECT_EQ(l.OnRightKey(1), 1);
    // Without the bar both are refused and nothing scrolls.
    l.SetHScrollAllowed(0);
    EXPECT_EQ(l.hScrollBar.enabled, 0);
    EXPECT_EQ(l.hScroll, 0);
    EXPECT_EQ(l.OnRightKey(1), 1);
    EXPECT_EQ(l.OnLeftKey(1), 1);
}

TEST_F(ListViewTest, ScrollBarsFollowTheContent) {
    tListView& l = MakeList(4, 4, 0, 160);
    EXPECT_EQ(l.vScrollBar.enabled | l.hScrollBar.enabled, 0);
    l.AddCell(0, tString("fifth"), 1, 0);
    ASSERT_EQ(l.vScrollBar.enabled, 1);
    const i32 rh = l.rowHeight;
    EXPECT_EQ(l.vScrollBar.left, l.right - 16);
    EXPECT_EQ(l.vScrollBar.right, l.right - 2);
    EXPECT_EQ(l.vScrollBar.top, l.top + 2);
    EXPECT_EQ(l.vScrollBar.bottom, l.bottom - 2);
    EXPECT_EQ(l.vScrollBar.minThumb, rh);
    EXPECT_EQ(l.vScrollBar.rangeMax, 5 * rh);
    l.SelectRow(4, 0);
    EXPECT_EQ(l.vScrollBar.visibleFirst, rh);
    EXPECT_EQ(l.RowsArea().right, l.right - 17);
    // A wide column brings the horizontal bar, which takes a row: the vertical bar stays.
    l.AddColumn(0, 130, 400, 7, nullptr, nullptr, 0);
    ASSERT_EQ(l.hScrollBar.enabled, 1);
    EXPECT_EQ(l.hScrollBar.top, l.bottom - 16);
    EXPECT_EQ(l.hScrollBar.right, l.right - 17);
    EXPECT_EQ(l.vScrollBar.bottom, l.bottom - 17);
    EXPECT_EQ(l.VisibleRows(), (4 * rh - 15) / rh);
    EXPECT_TRUE(SelectionOnScreen(l) || l.selectedRow == 4);
    // A header and a caption move the vertical bar down.
    tListView c({10, 10}, {160, u16(8 * rh)}, *stream, 1);
    c.SetText(tString("Caption"), 0);
    c.AddColumn(0, 0, 100, 7, nullptr, nullptr, 0);
    c.SetColumnHeader(0, tString("Name"));
    for (i32 n = 0; n < 20; ++n) c.AddCell(0, Text(n), 1, 0);
    ASSERT_EQ(c.vScrollBar.enabled, 1);
    EXPECT_EQ(c.vScrollBar.top, c.top + c.textHeight + 4 + c.headerHeight + 1 + 2);
    EXPECT_EQ(c.VisibleRows(), (8 * rh - 4 - c.textHeight - 4 - c.headerHeight - 1) / rh);
    // Not allowed: hidden at once.
    c.SetVScrollAllowed(0);
    EXPECT_EQ(c.vScrollBar.enabled, 0);
}

// A cell provider answering true is asked once and its text kept; one answering false is
// asked at every drawing. Column providers give every row.
i32 gAsked[3] = {};

bool FinalText(u32 context, i32 row, tString& out) {
    ++gAsked[context];
    out = tString(("final " + std::to_string(row)).c_str());
    return true;
}

bool VolatileText(u32 context, i32 row, tString& out) {
    ++gAsked[context];
    out = tString(("now " + std::to_string(row)).c_str());
    return false;
}

void ColumnText(u32 context, i32 row, tString& out, u8& active) {
    ++gAsked[context];
    out = tString(("col " + std::to_string(row)).c_str());
    active = row & 1;
}

TEST_F(ListViewTest, ProvidersAreAskedOnceOrAtEveryDrawing) {
    gAsked[0] = gAsked[1] = gAsked[2] = 0;
    MakeCanvas(300, 200);
    tListView l({10, 10}, {250, 150}, *stream, 0);
    l.AddColumn(0, 0, 80, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 80, 160, 7, nullptr, nullptr, 0);
    l.AddColumn(0, 160, 240, 7, ColumnText, nullptr, 2);
    l.AddCellProvider(0, FinalText, 0, 1);
    l.AddCellProvider(1, VolatileText, 1, 1);
    l.AddCell(0, tString("stored"), 1, 0);
    for (i32 pass = 1; pass <= 3; ++pass) {
        l.Draw(1);
        EXPECT_EQ(gAsked[0], 1);
        EXPECT_EQ(gAsked[1], pass);
        EXPECT_EQ(gAsked[2], 2 * pass); // both rows
    }
    EXPECT_EQ(l.Column(0)->textCells.At(0)->text, tString("final 0"));
    EXPECT_EQ(l.Column(0)->textCells.At(0)->provider, nullptr);
}

TEST_F(ListViewTest, CancelEditCentresTheRowKeptAtTheStart) {
    tListView& l = MakeList(30, 5);
    l.SelectRow(12, 0);
    l.SetEditMode(1);
    EXPECT_EQ(l.savedRow, 12);
    l.SelectRow(25, 0);
    l.CancelEdit();
    EXPECT_EQ(l.editMode, 0);
    EXPECT_EQ(l.selectedRow, 12);
    EXPECT_EQ(l.topRow, 10);
}

TEST_F(ListViewTest, LongListsReachAnyRowWithoutWalking) {
    tListView& l = MakeList(0, 6);
    const i32 rows = 3000;
    for (i32 n = 0; n < rows; ++n) ASSERT_EQ(l.AddCell(0, Text(n), 1, 0), n);
    EXPECT_EQ(l.GetRowCount(), rows);
    for (i32 n : {0, 127, 128, 129, 2999}) EXPECT_EQ(l.Column(0)->textCells.At(n)->text, Text(n)) << n;
    EXPECT_EQ(l.Column(0)->textCells.At(rows), nullptr);
    EXPECT_EQ(l.Column(0)->textCells.At(-1), nullptr);
    // The thumb of a list far longer than the bar.
    l.SetRowCount(50'000'000);
    l.SelectRow(49'999'999, 0);
    EXPECT_EQ(l.topRow, 50'000'000 - 6);
    EXPECT_EQ(l.vScrollBar.thumbEnd, l.vScrollBar.TrackLength());
    EXPECT_GE(l.vScrollBar.thumbStart, 0);
    MakeCanvas(200, 200);
    l.Draw(1);
}

TEST_F(ListViewTest, ToolTipAtTheSelectedRowWhileItShows) {
    tListView& l = MakeList(20, 4);
    l.SetToolTipText(tString("tip"));
    MakeCanvas(480, 480);
    l.SelectRow(6, 0);
    const i32 rowTop = l.top + 2 + (6 - l.topRow) * l.rowHeight;
    ASSERT_TRUE(l.DrawToolTip());
    // The tip stands beside the row, not over it: the row's band is left as drawn.
    const u8 back = Pixel(0, 0);
    EXPECT_EQ(Pixel(l.left + 50, rowTop + 1), back);
    // Scrolled away: anchored at the control.
    l.ScrollToRow(12);
    EXPECT_TRUE(l.DrawToolTip());
}

} // namespace
