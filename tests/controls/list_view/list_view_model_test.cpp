// A randomised model test of the list view: columns and cells added, rows set directly,
// selections, scrolls, held and tapped keys, wrap and the visible selection switched on
// and off, clears. After each step the row count follows the model, the selection and
// the first row lie in the list (the first row no further than a full last page without
// wrap), and after each key the selection is on screen; Clear gives the heap back.
#include "list_view_fixture.h"

#include <random>

namespace {

// Each round builds one list and puts it through 700 random operations, while plain counters for
// rows, columns and the cells of column 0 act as the model. A branch changes the list and its
// counters together, and the asserts at the foot of the loop compare the two before the next
// operation. The generator has a fixed seed, so the same build repeats a failing round and step.
class ListViewModel : public ListViewTest {};

TEST_F(ListViewModel, RandomStepsKeepTheListConsistent) {
    std::mt19937 random(18);
    MakeCanvas(480, 480);
    for (i32 round = 0; round < 16; ++round) {
        SCOPED_TRACE(round);
        auto l = std::make_unique<tListView>(tPoint16{20, 20}, tSize16{u16(120 + 20 * round), u16(60 + 13 * round)},
                                             *stream, u8(round % 3 == 1));
        if (round % 3 == 1) l->SetText(tString("Caption"), 0);
        // Taken after SetText, so the caption's memory belongs to the baseline and Clear must
        // release exactly what columns, headers and cells added.
        const u32 baseline = HeapBytesInUse();
        i32 rows = 0;       // the model's row count
        i32 columns = 0;
        i32 cellsInColumn0 = 0;
        for (i32 step = 0; step < 700; ++step) {
            const i32 op = i32(random() % 100);
            bool key = false;
            if (op < 4 && columns < 4) {
                const u16 x = u16(columns * 70);
                ASSERT_EQ(l->AddColumn(u32(columns == 2), x, u16(x + 60 + random() % 80), u32(5 + random() % 3),
                                       nullptr, nullptr, 0),
                          columns);
                ++columns;
            } else if (op < 30 && columns > 0) {
                // Runs from -1 to `columns`, so both ends just outside the list are tried: with
                // two columns, -1 to 2.
                const i32 c = i32(random() % u32(columns + 1)) - (random() % 8 == 0 ? 1 : 0);
                const i32 at = l->Column(c) && l->Column(c)->isImageColumn ? l->AddImageCell(c, 0, 28)
                                                                          : l->AddCell(c, Text(step), u8(step & 1), 0);
                if (c < 0 || c >= columns) {
                    ASSERT_EQ(at, -1);
                } else if (c == 0) {
                    ASSERT_EQ(at, cellsInColumn0++);
                    // The index counts cells, not rows. With 3 cells and a row count set to 20 the
                    // next cell gets index 3 and the rows stay 20; with the count set to 2 they
                    // become 4.
                    if (at >= rows) rows = at + 1;
                }
            } else if (op < 33) {
                rows = i32(random() % 60) - 5;
                l->SetRowCount(rows);
                if (rows < 0) rows = 0;
            } else if (op < 35) {
                l->SetColumnHeader(i32(random() % 3), tString("Head"));
            } else if (op < 45) {
                // Reaches five below the first row and five past the last; the added 10 also keeps
                // the divisor above zero for an empty list.
                l->SelectRow(i32(random() % u32(rows + 10)) - 5, u8(random() % 2));
            } else if (op < 48) {
                l->ScrollToRow(i32(random() % u32(rows + 10)) - 5);
            } else if (op < 51) {
                l->SetWrap(u8(random() % 2));
            } else if (op < 53) {
                l->SetShowSelection(u8(random() % 4 != 0));
            } else if (op < 54) {
                l->Clear();
                rows = columns = cellsInColumn0 = 0;
                EXPECT_EQ(HeapBytesInUse(), baseline);
            } else {
                const i32 which = i32(random() % 4);
                // No key-up comes between these calls, so a run of them acts as a held key with
                // growing steps.
                const i32 presses = 1 + i32(random() % 12);
                for (i32 p = 0; p < presses; ++p) {
                    switch (which) {
                    case 0: l->OnDownKey(1); break;
                    case 1: l->OnUpKey(1); break;
                    case 2: l->OnLeftKey(1); break;
                    default: l->OnRightKey(1); break;
                    }
                    // Left and Right move no rows, and without a visible selection Down and Up
                    // page instead, so neither case promises a selection on screen.
                    if (which < 2 && l->showSelection) {
                        key = true;
                        ASSERT_TRUE(SelectionOnScreen(*l)) << "key " << which << " press " << p << " sel "
                                                           << l->selectedRow << " top " << l->topRow << " n "
                                                           << l->rowCount << " v " << l->VisibleRows();
                    }
                }
                l->OnDownKey(0);
                l->OnUpKey(0);
            }
            if (step % 40 == 0) l->Draw(u8(step & 1));
            const i32 n = l->GetRowCount();
            ASSERT_EQ(n, rows);
            ASSERT_GE(l->selectedRow, 0);
            ASSERT_LE(l->selectedRow, n == 0 ? 0 : n - 1);
            ASSERT_GE(l->topRow, 0);
            ASSERT_LE(l->topRow, n == 0 ? 0 : n - 1);
            if (!l->wrap) {
                // With no row height nothing is visible; counting that as one row lets the first
                // row go up to n - 1.
                const i32 v = l->VisibleRows() < 1 ? 1 : l->VisibleRows();
                ASSERT_LE(l->topRow, n > v ? n - v : 0);
            }
            ASSERT_GE(l->hScroll, 0);
            if (key) {
                ASSERT_TRUE(SelectionOnScreen(*l));
            }
        }
        l->Clear();
        EXPECT_EQ(HeapBytesInUse(), baseline);
    }
}

} // namespace
