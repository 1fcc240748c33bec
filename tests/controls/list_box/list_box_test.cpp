// The list box: adds (sorted and not, the item limit, auto-size), texts in and out of the
// list, held-key acceleration, the ends with and without wrap, SetSelection with and
// without centring, horizontal scrolling, grid keys, the scroll bars' layout and the cut
// at the screen's edge.
#include "tests/controls/control_fixture.h"
#include "tests/controls/key_driver.h"
#include "controls/list_box/list_box.h"

#include <string>
#include <vector>

namespace {

class ListBox : public ControlTest {
protected:
    // A list showing `rows` rows (no caption, no horizontal bar) with `items` items
    // named "item <n>".
    tListBox* MakeList(i32 rows, i32 items, i16 x = 10, u16 width = 200) {
        // The row height depends on the font metrics, so a throwaway list measures it first. The 4
        // extra pixels are 2 above and 2 below the rows, which makes exactly `rows` rows fit.
        tListBox probe({0, 0}, {10, 10}, *stream, 0, 4);
        const u16 height = u16(probe.rowHeight * rows + 4);
        // The previous list is destroyed here, so a pointer from an earlier MakeList call must not
        // be used afterwards.
        list.reset(new tListBox({x, 10}, {width, height}, *stream, 0, 4));
        // The adds are unsorted to keep item n at index n; sorted, "item 10" would come before
        // "item 2".
        for (i32 n = 0; n < items; ++n) list->AddItem(Text(n), 1, 0);
        return list.get();
    }

    static tString Text(i32 n) { return tString(("item " + std::to_string(n)).c_str()); }

    std::unique_ptr<tListBox> list;
};

TEST_F(ListBox, ConstructionAndClear) {
    tListBox l({10, 10}, {200, 100}, *stream, 0, 4);
    EXPECT_EQ(l.GetTypeId(), 9u);
    EXPECT_EQ(l.SetAutoSize(0), 1);
    EXPECT_EQ(l.listFont, 7);
    i32 h = 0, d = 0, s = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&l.listFont, &h, &d, &s, &halo);
    EXPECT_EQ(l.rowHeight, h - d + 4);
    EXPECT_EQ(l.columnWidth, 120);
    EXPECT_EQ(l.columnsPerRow, 1);
    EXPECT_EQ(l.wrap, 0);
    // The OR is 0 only when both bars are off.
    EXPECT_EQ(l.vScroll.enabled | l.hScroll.enabled, 0);
    tString out("x");
    EXPECT_TRUE(l.GetText(out).IsEmpty());
    l.SetIconRows(1);
    l.SetListFont(7);
    // Icon rows add 12 pixels to the font's h - d where plain rows add 4.
    EXPECT_EQ(l.rowHeight, h - d + 12);
}

TEST_F(ListBox, SortedAddsKeepCodeOrderWithEqualTextsAfter) {
    tListBox l({0, 0}, {200, 100}, *stream, 0, 4);
    EXPECT_EQ(l.AddItem(tString("b"), tString("first b"), 1, 1), 0);
    EXPECT_EQ(l.AddItem(tString("a"), tString("a"), 1, 1), 0);
    // The equal "b" already stands at 1 after "a" went in front, so the new one goes to 2. The
    // differing second texts tell the two apart and show that both stores shift together.
    EXPECT_EQ(l.AddItem(tString("b"), tString("second b"), 1, 1), 2);
    const char* texts[] = {"a", "b", "b"};
    const char* values[] = {"a", "first b", "second b"};
    for (i32 i = 0; i < 3; ++i) {
        tString out;
        EXPECT_EQ(l.GetItemText(i, out), tString(texts[i]));
        EXPECT_EQ(l.Values().At(i)->text, tString(values[i]));
    }
    EXPECT_EQ(l.AddItem(tString("B"), 1, 1), 0); // capitals come first in code order
}

TEST_F(ListBox, TextsOutsideTheListAreEmptyAndNegativeSetsChangeNothing) {
    tListBox l({0, 0}, {200, 100}, *stream, 0, 4);
    l.AddItem(tString("one"), tString("1"), 1, 0);
    l.AddItem(tString("two"), tString("2"), 1, 0);
    // The values are one before the list, one past its two items, and the ends of the signed
    // 16-bit range.
    for (i32 index : {-1, 2, 32767, -32768}) {
        tString out("stale");
        EXPECT_TRUE(l.GetItemText(index, out).IsEmpty()) << index;
    }
    // A negative index is dropped without adding anything, unlike an index past the end, which
    // appends.
    l.SetItem(-1, tString("bad"), tString("bad"));
    EXPECT_EQ(l.GetItemCount(), 2);
    tString out;
    EXPECT_EQ(l.GetItemText(0, out), tString("one"));
    l.SetItem(1, tString("TWO"), tString("II"));
    EXPECT_EQ(l.GetItemText(1, out), tString("TWO"));
    EXPECT_EQ(l.Values().At(1)->text, tString("II"));
    // Index 9 in a list of two does not leave a gap: the item is appended at 2.
    l.SetItem(9, tString("three"), tString("3"));
    EXPECT_EQ(l.GetItemCount(), 3);
    EXPECT_EQ(l.GetItemText(2, out), tString("three"));
    // The help text: the tool tip, or the selected second text in edit mode.
    l.SetToolTipText(tString("tip"));
    l.SetSelection(1, 0);
    EXPECT_EQ(l.GetHelpText(out), tString("tip"));
    l.SetEditMode(1);
    EXPECT_EQ(l.GetHelpText(out), tString("II"));
}

TEST_F(ListBox, AddsStopAtTheItemLimitAndAutoSizeStaysOnTheScreen) {
    tListBox l({300, 20}, {100, 30}, *stream, 0, 4);
    l.SetAutoSize(1);
    // Each add returns its position, so the last one that succeeds returns kListBoxMaxItems - 1.
    for (i32 n = 0; n < kListBoxMaxItems; ++n) ASSERT_EQ(l.AddItem(tString("x"), 1, 0), n);
    // The plain, the sorted and the image add each refuse with -1, and the counts below show that
    // neither store grew.
    EXPECT_EQ(l.AddItem(tString("x"), 1, 0), -1);
    EXPECT_EQ(l.AddItem(tString("x"), 1, 1), -1);
    EXPECT_EQ(l.AddImageItem(tString("x"), 0, 10000, 1), -1);
    EXPECT_EQ(l.GetItemCount(), kListBoxMaxItems);
    EXPECT_EQ(l.Texts().Count(), kListBoxMaxItems);
    EXPECT_EQ(l.Values().Count(), kListBoxMaxItems);
    EXPECT_EQ(l.top, 20);
    // Growth stops at 479, the last row of a screen 480 pixels high, however many items there are.
    EXPECT_EQ(l.bottom, 479);
    EXPECT_EQ(l.height, l.bottom - l.top + 1);
    EXPECT_EQ(l.right, 399);
    EXPECT_EQ(l.width, l.right - l.left + 1);
    // The right edge stays at 300 + 100 - 1 = 399 and the left edge moves to fit the widest row:
    // with widest at 40, left would be 360.
    EXPECT_EQ(l.left, l.right - l.widest + 1);
}

TEST_F(ListBox, RowHeightAndColumnWidthStayPositive) {
    tListBox l({0, 0}, {200, 100}, *stream, 0, 4);
    for (i32 n = 0; n < 20; ++n) l.AddItem(Text(n), 1, 0);
    l.SetRowHeight(0);
    // Zero and negative sizes are raised to 1. The column count comes from a division by the
    // column width, so a zero there must not get through.
    EXPECT_EQ(l.rowHeight, 1);
    l.SetRowHeight(-5);
    EXPECT_EQ(l.rowHeight, 1);
    l.SetColumnWidth(0);
    EXPECT_EQ(l.columnWidth, 1);
    l.SetGridMode(1);
    // The selection, the pixel scroll and the drawing then run with cells of 1 by 1 pixel, the
    // smallest size the setters let through.
    l.SetSelection(7, 1);
    l.ScrollToPixel(100);
    EXPECT_GE(l.VisibleRows(false), 1);
    MakeCanvas(210, 110);
    l.Draw(1);
}

// Through the key driver, as a window hands the keys on: Enter puts the list into edit
// mode, then a held Down moves 1, 1, 1, 1, 1, then 2, 3, 4, 5 rows an event.
TEST_F(ListBox, HeldDownAcceleratesAndReleaseStartsOver) {
    tListBox* l = MakeList(8, 100);
    tKeyDriver keys;
    keys.Focus(keys.Add(l));
    EXPECT_EQ(keys.Press(tKey::Enter), tKeyResult::kTaken);
    ASSERT_EQ(l->editMode, 1);
    // The running sum of the steps: after 5 come 5 + 2 = 7, then 10, 14 and 19. The tenth event
    // moves 5 again, to 24, so the step has stopped growing.
    const i32 expected[] = {1, 2, 3, 4, 5, 7, 10, 14, 19, 24};
    for (i32 i = 0; i < 10; ++i) {
        EXPECT_EQ(keys.Send(tKey::Down, i == 0 ? tKeyEdge::Down : tKeyEdge::Repeat), tKeyResult::kTaken);
        EXPECT_EQ(l->selection, expected[i]);
    }
    keys.Send(tKey::Down, tKeyEdge::Up);
    EXPECT_EQ(keys.Press(tKey::Down), tKeyResult::kTaken);
    // After the release the first press moves a single row, from 24 to 25.
    EXPECT_EQ(l->selection, 25);
    // Held Up the same way back.
    const i32 up[] = {24, 23, 22, 21, 20, 18, 15, 11, 6, 1, 0};
    // The last event would step 5 rows from 1 to -4; it stops at 0 and still counts as a move.
    // Only the next press is refused.
    for (i32 i = 0; i < 11; ++i) {
        keys.Send(tKey::Up, i == 0 ? tKeyEdge::Down : tKeyEdge::Repeat);
        EXPECT_EQ(l->selection, up[i]);
    }
    keys.Send(tKey::Up, tKeyEdge::Up);
    // At the start the key is refused; Exit leaves edit mode where the selection was taken.
    EXPECT_EQ(keys.Press(tKey::Up), tKeyResult::kRefused);
    EXPECT_EQ(keys.Press(tKey::Exit), tKeyResult::kTaken);
    EXPECT_EQ(l->editMode, 0);
    EXPECT_EQ(l->selection, 0);
}

TEST_F(ListBox, KeysAtTheEndsOfTheList) {
    const struct {
        const char* name;
        u8 wrap;
        i32 start;
        bool down;
        // 1 when the key handler reports that it could not move, 0 when it took the key. A step
        // that reaches the end is still taken.
        u8 refused;
        i32 selection;
    } cases[] = {
        {"down at the end", 0, 29, true, 1, 29},   {"down near the end", 0, 28, true, 0, 29},
        {"up at the start", 0, 0, false, 1, 0},    {"up near the start", 0, 1, false, 0, 0},
        {"down wraps to the first", 1, 29, true, 0, 0}, {"up wraps to the last", 1, 0, false, 0, 29},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh list for each case, so neither the scroll position nor a held-key count carries
        // over.
        tListBox* l = MakeList(8, 30);
        l->SetWrap(c.wrap);
        l->SetSelection(c.start, 0);
        EXPECT_EQ(c.down ? l->OnDownKey(1) : l->OnUpKey(1), c.refused);
        EXPECT_EQ(l->selection, c.selection);
        // On screen, counting round the end for a wrapping list.
        EXPECT_LT((l->selection - l->topItem + 30) % 30, 8);
    }
    // An empty list refuses both.
    tListBox* empty = MakeList(8, 0);
    // With no items there is nowhere to go, so the selection stays 0 and the handlers refuse.
    EXPECT_EQ(empty->OnDownKey(1), 1);
    EXPECT_EQ(empty->OnUpKey(1), 1);
    EXPECT_EQ(empty->selection, 0);
}

TEST_F(ListBox, SetSelectionWithAndWithoutCentring) {
    // Ten rows over 100 items.
    const struct {
        // Centring puts the selection five rows below the top and keeps the top within 0 to 90: 50
        // gives 45, 4 gives 0 and 96 gives 90. Without centring the list scrolls only as far as
        // needed: from top 0, index 10 gives 1, and from top 41, index 40 gives 40. Indexes
        // outside the list are first brought to 0 or 99.
        i32 top, index;
        u8 centring;
        i32 selection, newTop;
    } cases[] = {
        {0, 3, 1, 3, 0},      {0, 4, 1, 4, 0},      {0, 5, 1, 5, 0},    {0, 50, 1, 50, 45},
        {40, 94, 1, 94, 89},  {40, 95, 1, 95, 90},  {40, 96, 1, 96, 90}, {40, 99, 1, 99, 90},
        {40, 500, 1, 99, 90}, {40, -3, 1, 0, 0},    {0, 5, 0, 5, 0},    {0, 9, 0, 9, 0},
        {0, 10, 0, 10, 1},    {0, 50, 0, 50, 41},   {41, 45, 0, 45, 41}, {41, 40, 0, 40, 40},
        {41, 0, 0, 0, 0},     {41, 99, 0, 99, 90},  {41, 120, 0, 99, 90},
    };
    tListBox* l = MakeList(10, 100);
    ASSERT_EQ(l->VisibleRows(false), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.top << " -> " << c.index << " centring " << int(c.centring));
        // All cases share one list, so the starting top is set directly instead of being left by
        // the case before.
        l->topItem = i16(c.top);
        l->SetSelection(c.index, c.centring);
        EXPECT_EQ(l->selection, c.selection);
        EXPECT_EQ(l->topItem, c.newTop);
    }
    // CancelEdit centres the selection kept when edit mode began.
    l->SetSelection(50, 1);
    l->SetEditMode(1);
    // Without centring this scrolls the top from 45 to 70 - 9 = 61, so the cancel has both a
    // selection and a scroll position to bring back.
    l->SetSelection(70, 0);
    l->CancelEdit();
    EXPECT_EQ(l->editMode, 0);
    EXPECT_EQ(l->selection, 50);
    EXPECT_EQ(l->topItem, 45);
    // A list that shows every item never scrolls.
    tListBox* shortList = MakeList(10, 7);
    // Plain centring would give a top of 6 - 5 = 1; with all 7 items fitting into 10 rows it has
    // to stay 0.
    shortList->SetSelection(6, 1);
    EXPECT_EQ(shortList->topItem, 0);
    EXPECT_EQ(shortList->selection, 6);
}

TEST_F(ListBox, WrappingListsScrollTheFewestRowsRoundTheEnd) {
    tListBox* l = MakeList(10, 100);
    l->SetWrap(1);
    l->SetSelection(0, 1);
    // Scrolling down instead would take 90 rows, to a top of 90.
    l->SetSelection(99, 0); // up round the start: one row
    EXPECT_EQ(l->topItem, 99);
    l->SetSelection(8, 0); // rows 99, 0..8 show it
    EXPECT_EQ(l->topItem, 99);
    // Row 9 lies just below the ten rows shown, so the top moves on by one, from 99 round to 0.
    l->SetSelection(9, 0);
    EXPECT_EQ(l->topItem, 0);
    l->SetSelection(60, 0); // 51 rows down against 40 up
    EXPECT_EQ(l->topItem, 60);
    // From top 60, going up to 49 takes 11 rows; going down until 49 is the bottom row would take
    // 80, to a top of 40.
    l->SetSelection(49, 0);
    EXPECT_EQ(l->topItem, 49);
}

TEST_F(ListBox, HorizontalScrollingStopsAtBothEnds) {
    tListBox* l = MakeList(6, 0, 10, 120);
    l->AddItem(tString("a rather long row text that does not fit in the list box"), 1, 0);
    // The bar's state and width are read below without a draw, so the layout is brought up to date
    // first.
    l->Layout();
    ASSERT_EQ(l->hScroll.enabled, 1);
    // Set by hand so that Left steps 30 to 10, and then to 0 instead of -10; only a press that
    // starts at 0 is refused.
    l->hOffset = 30;
    tKeyDriver keys;
    keys.Focus(keys.Add(l));
    keys.Press(tKey::Enter);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(l->hOffset, 10);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kTaken);
    EXPECT_EQ(l->hOffset, 0);
    EXPECT_EQ(keys.Press(tKey::Left), tKeyResult::kRefused);
    EXPECT_EQ(l->hOffset, 0);
    // Right steps by 20 and ends at widest - bar width, then refuses.
    const i32 end = l->widest - l->hScroll.width;
    // With steps of 20 from 0, an end beyond 40 needs at least three presses, so the loop below
    // really scrolls.
    ASSERT_GT(end, 40);
    i32 presses = 0;
    while (l->OnRightKey(1) == 0) {
        // The limit turns a Right key that is never refused into a failure instead of an endless
        // loop.
        ASSERT_LT(++presses, 100);
        EXPECT_LE(l->hOffset, end);
        // The bar's first visible pixel has to follow the offset on each press, without a new
        // Layout.
        EXPECT_EQ(l->hScroll.visibleFirst, l->hOffset);
    }
    EXPECT_EQ(l->hOffset, end);
    // Without the bar and outside grid mode both are refused.
    tListBox* narrow = MakeList(6, 3);
    EXPECT_EQ(narrow->OnLeftKey(1), 1);
    EXPECT_EQ(narrow->OnRightKey(1), 1);
}

TEST_F(ListBox, AListCutAtTheScreenEdgeKeepsItsWidthAndNeverScrollsBelowZero) {
    tListBox* l = MakeList(6, 3, 400, 200); // right edge 599
    l->Layout();
    EXPECT_EQ(l->right, 479);
    // The cut leaves columns 400 to 479, so the width has to become 80, not stay at 200.
    EXPECT_EQ(l->width, l->right - l->left + 1);
    EXPECT_EQ(l->hScroll.enabled, 1); // always at the edge
    // The content is narrower than the bar, so widest - bar width is negative. Right must treat
    // the end as 0 and refuse, not move to a negative offset.
    ASSERT_LT(l->widest, l->hScroll.width);
    EXPECT_EQ(l->OnRightKey(1), 1);
    EXPECT_EQ(l->hOffset, 0);
    EXPECT_EQ(l->OnLeftKey(1), 1);
    EXPECT_EQ(l->hOffset, 0);
}

TEST_F(ListBox, GridKeysMoveByCellAndByRow) {
    tListBox l({0, 0}, {250, 100}, *stream, 0, 4);
    l.SetGridMode(1);
    l.SetColumnWidth(60); // (249 - 4) / 60 = 4 columns
    for (i32 n = 0; n < 20; ++n) l.AddItem(Text(n), 1, 0);
    l.Layout();
    EXPECT_EQ(l.columnsPerRow, 4);
    EXPECT_EQ(l.OnLeftKey(1), 1);
    EXPECT_EQ(l.OnRightKey(1), 0);
    EXPECT_EQ(l.selection, 1);
    EXPECT_EQ(l.OnDownKey(1), 0);
    // Down moves by one grid row, which is 4 cells, from 1 to 5.
    EXPECT_EQ(l.selection, 5);
    EXPECT_EQ(l.OnLeftKey(1), 0);
    EXPECT_EQ(l.selection, 4);
    l.SetSelection(19, 0);
    // 19 is the last cell, so Right has nowhere to go and does not wrap to the first.
    EXPECT_EQ(l.OnRightKey(1), 1);
    // The top item is the first cell of a row; any other value would shift the items out of their
    // columns.
    EXPECT_EQ(l.topItem % 4, 0);
}

TEST_F(ListBox, TheBarsFollowTheContent) {
    tListBox* l = MakeList(10, 10);
    l->Layout();
    EXPECT_EQ(l->vScroll.enabled | l->hScroll.enabled, 0);
    // Ten rows fit exactly, so this eleventh item is the one that brings up the vertical bar.
    l->AddItem(Text(10), 1, 0);
    l->Layout();
    EXPECT_EQ(l->vScroll.enabled, 1);
    EXPECT_EQ(l->vScroll.minThumb, 25);
    EXPECT_EQ(l->vScroll.right, l->right - 2);
    EXPECT_EQ(l->vScroll.top, l->top + 2);
    EXPECT_EQ(l->vScroll.bottom, l->bottom - 2);
    // The range is in pixels and covers the rows of the whole list, not only those in view.
    EXPECT_EQ(l->vScroll.rangeMax, 11 * l->rowHeight);
    // The change shows in the bar at once, with no Layout call in between; the same holds for
    // Clear below.
    l->SetVScrollAllowed(0);
    EXPECT_EQ(l->vScroll.enabled, 0);
    l->SetVScrollAllowed(1);
    EXPECT_EQ(l->vScroll.enabled, 1);
    l->Clear();
    EXPECT_EQ(l->vScroll.enabled | l->hScroll.enabled, 0);
    EXPECT_EQ(l->vScroll.rangeMax, 0);
}

} // namespace
