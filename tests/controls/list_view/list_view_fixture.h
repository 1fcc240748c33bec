// Shared set-up of the list-view tests: lists of text rows in font 7 sized to show a
// given number of whole rows.
#pragma once

#include "tests/controls/control_fixture.h"
#include "controls/list_view/list_view.h"

#include <memory>
#include <string>

class ListViewTest : public ControlTest {
protected:
    // The row height of font 7 cells.
    i32 RowHeight() {
        tListView probe({0, 0}, {10, 10}, *stream, 0);
        probe.AddColumn(0, 0, 50, 7, nullptr, nullptr, 0);
        return probe.rowHeight;
    }

    // A list at (x, y) showing `visible` whole rows (no caption, header or horizontal bar)
    // of one text column with `rows` cells "Row <n>".
    tListView& MakeList(i32 rows, i32 visible, u8 wrap = 0, u16 width = 160, i16 x = 10, i16 y = 10) {
        const u16 height = u16(RowHeight() * visible + 4);
        list = std::make_unique<tListView>(tPoint16{x, y}, tSize16{width, height}, *stream, 0);
        list->AddColumn(0, 0, u16(width - 30), 7, nullptr, nullptr, 0);
        for (i32 n = 0; n < rows; ++n) list->AddCell(0, Text(n), 1, 0);
        list->SetWrap(wrap);
        return *list;
    }

    static tString Text(i32 n, const char* stem = "Row ") { return tString((stem + std::to_string(n)).c_str()); }

    // The selected row lies among the visible ones, counted round the ring in wrap mode.
    static bool SelectionOnScreen(const tListView& l) {
        const i32 n = l.rowCount, v = l.VisibleRows();
        if (n == 0 || v == 0) return true;
        if (v >= n) return l.topRow == 0;
        if (l.wrap) return ((l.selectedRow - l.topRow) % n + n) % n < v;
        return l.selectedRow >= l.topRow && l.selectedRow < l.topRow + v;
    }

    std::unique_ptr<tListView> list;
};
