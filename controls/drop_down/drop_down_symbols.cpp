/*
 * Keeps a grid of image ids and a cursor that picks one of them. The cells lie row by row in one
 * array, and symbol holds the id last picked, so moves and searches set it together with row and
 * column. The arrow keys all go through MoveCursor, while SetSymbol finds the cell for a given id.
 * PlaceGrid works out the open grid's rectangle from the box and the cell sizes and runs again
 * whenever the box changes.
 */
#include "controls/drop_down/drop_down_symbols.h"

#include "kernel/interrupt.h"
#include "lib/text/text_table.h"

namespace {

// Cells searched between two preemption points.
constexpr u32 kSearchStride = 4096;

// Meant for steps of one: with count 5, -1 gives 4 and 5 gives 0.
i32 Wrap(i32 value, i32 count) { return value < 0 ? count - 1 : value >= count ? 0 : value; }

} // namespace

tDropDownSymbols::tDropDownSymbols(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 option, i16 c, i16 r,
                                   u16 cw, u16 ch, u32 lang)
    : tDrop(topLeft, size, s, option),
      columns(c < 0 ? i16(0) : c),
      rows(r < 0 ? i16(0) : r),
      cellWidth(cw),
      cellHeight(ch),
      language(lang) {
    // Negative sizes were made 0 above, so the product fits u32 even at the largest i16 values. If
    // the count is 0 or the allocation fails, the grid stays without cells, which the other
    // methods test through HasCells.
    const u64 count = u64(columns) * u64(rows);
    if (count > 0 && cells.Allocate(u32(count))) {
        for (u32 i = 0; i < count; ++i) *cells.At(i) = 0;
    }
    toolTip = TextString(language, kTextSymbolPickerToolTip);
    PlaceGrid();
}

void tDropDownSymbols::OnRectChanged() { PlaceGrid(); }

void tDropDownSymbols::UpdateLayout(u8) { PlaceGrid(); }

bool tDropDownSymbols::DrawToolTip() { return editMode ? true : tDrop::DrawToolTip(); }

u8 tDropDownSymbols::MoveCursor(u8 down, i32 dColumn, i32 dRow) {
    // A key release moves nothing.
    if (!down) return 0;
    // Without cells there is nowhere to move and no cell to read.
    if (!HasCells()) return 1;
    row = i16(Wrap(row + dRow, rows));
    // Each axis wraps by itself: right from the last column returns to the first in the same row.
    column = i16(Wrap(column + dColumn, columns));
    // In a grid of 5 columns, row 2 and column 3 is cell 13.
    symbol = *cells.At(u32(row) * u32(columns) + u32(column));
    return 0;
}

u8 tDropDownSymbols::OnDownKey(u8 down) { return MoveCursor(down, 0, 1); }
u8 tDropDownSymbols::OnUpKey(u8 down) { return MoveCursor(down, 0, -1); }
u8 tDropDownSymbols::OnLeftKey(u8 down) { return MoveCursor(down, -1, 0); }
u8 tDropDownSymbols::OnRightKey(u8 down) { return MoveCursor(down, 1, 0); }

u8 tDropDownSymbols::SetEditMode(u8 on) {
    editMode = on;
    // Also taken when edit mode ends, which makes the accepted symbol the saved one.
    savedSymbol = symbol;
    return on;
}

void tDropDownSymbols::CancelEdit() {
    editMode = 0;
    // This searches by id, so when several cells hold the same image the cursor goes to the first
    // of them, not necessarily to where it stood.
    SetSymbol(savedSymbol);
}

void tDropDownSymbols::SetCell(i32 c, i32 r, u32 imageId) {
    // The cursor's symbol is not refreshed here; a changed cell under the cursor counts from the
    // next move or search.
    if (!HasCells() || c < 0 || c >= columns || r < 0 || r >= rows) return;
    *cells.At(u32(r) * u32(columns) + u32(c)) = imageId;
}

u32 tDropDownSymbols::GetCell(i32 c, i32 r) const {
    if (!HasCells() || c < 0 || c >= columns || r < 0 || r >= rows) return kSymbolNone;
    return *cells.At(u32(r) * u32(columns) + u32(c));
}

void tDropDownSymbols::SetSymbol(u32 imageId) {
    const u32 count = HasCells() ? u32(columns) * u32(rows) : 0;
    for (u32 i = 0; i < count; ++i) {
        // First reached at cell 4095, so smaller grids are searched without a pause.
        if ((i + 1) % kSearchStride == 0) PreemptionPoint();
        if (*cells.At(i) != imageId) continue;
        symbol = imageId;
        row = i16(i / u32(columns));
        column = i16(i % u32(columns));
        return;
    }
    // Also the result for a grid without cells, where the loop does not run.
    symbol = kSymbolNotInGrid;
    row = column = 0;
}

// The grid opens below the box when it fits there, else above; a grid too wide to open
// right of the box's left edge opens the same way right-aligned with the box. It is kept
// right of the screen's left edge. Fitting nowhere, its rectangle is all zero.
void tDropDownSymbols::PlaceGrid() {
    // Cleared first, so every early return leaves the empty rectangle.
    gridLeft = gridTop = 0;
    gridWidth = gridHeight = 0;
    if (!HasCells()) return;
    // Each cell takes 4 extra pixels and the whole grid 8: ten columns of 32 need 36 * 10 + 8 =
    // 368.
    const i64 w = (i64(cellWidth) + 4) * columns + 8;
    const i64 h = i64(rows) * (i64(cellHeight) + 4) + 8;
    const i64 spaceBelow = kDropScreenHeight - i64(bottom) - 1;
    const bool fitsBelow = h < spaceBelow;
    const bool fitsAbove = h < top;
    i64 y = 0;
    bool placed = false;
    if (w < kDropScreenWidth - i64(left) - 1 && (fitsBelow || fitsAbove)) {
        y = fitsBelow ? i64(bottom) + 1 : top - h;
        placed = true;
    } else if (w < right && (fitsAbove || fitsBelow)) {
        // Here above is preferred, while the first case prefers below.
        y = fitsAbove ? top - h : i64(bottom) + 1;
        placed = true;
    }
    if (!placed) return;
    // With right 400 and w 368 the grid starts at 33; with right 200 it would start at -167 and is
    // moved to 0.
    i64 x = i64(right) - w + 1;
    if (x < 0) x = 0;
    gridLeft = ClampToI16(x);
    gridTop = ClampToI16(y);
    // A placed grid is smaller than the space it was tested against, so the narrowing loses
    // nothing.
    gridWidth = u16(w);
    gridHeight = u16(h);
}
