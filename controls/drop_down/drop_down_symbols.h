// tDropDownSymbols (type 8): the waypoint symbol picker. The closed box shows the current
// symbol's image; open, a grid of `columns` x `rows` cells of images below or above the
// box, in which the arrows move a cursor round (each direction wraps) and the cell under
// it becomes the symbol. Exit (CancelEdit) puts back the symbol edit mode began with.
//
// A grid without cells (0 columns or rows, or a cell table the heap could not hold) takes
// no key and draws the box only.
//
// Files: drop_down_symbols.cpp (cells, keys, placement), drop_down_symbols_draw.cpp.
#pragma once

#include "controls/drop_down/drop.h"
#include "kernel/array.h"

// The symbol before any is chosen (no image), and the one SetSymbol gives for an id that
// no cell holds.
inline constexpr u32 kSymbolNone = 20000;
inline constexpr u32 kSymbolNotInGrid = 10000;

class tDropDownSymbols : public tDrop {
public:
    // Negative columns or rows count as 0. The tool tip is the picker's text in
    // `language`.
    tDropDownSymbols(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 dropOption, i16 columns, i16 rows,
                     u16 cellWidth, u16 cellHeight, u32 language);
    ~tDropDownSymbols() override = default;

    // ---- Slots ------------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlDropDownSymbols; }
    // Places the open grid.
    void OnRectChanged() override;
    // Nothing in edit mode (the grid shows), else the base tip.
    bool DrawToolTip() override;
    // On key down the cursor moves one cell, wrapping round, and its cell becomes the
    // symbol (false). A grid without cells refuses (true on key down).
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Keeps the symbol to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode with the kept symbol.
    void CancelEdit() override;
    // The grid (drop_down_symbols_draw.cpp).
    void DrawOpenList(u8 focusedLook) override;
    // The symbol (in edit mode the kept one) centred in the value part left of the arrow
    // button.
    void DrawValue(i32 boxTop, i32 centreY, i32 valueLeft, u8 focusedLook) override;
    // 24: places the open grid.
    virtual void UpdateLayout(u8 on);

    // ---- Cells and symbol -------------------------------------------------------------
    // Stored when (column, row) lies in the grid.
    void SetCell(i32 column, i32 row, u32 imageId);
    // The cell's image id; kSymbolNone outside the grid.
    u32 GetCell(i32 column, i32 row) const;
    // The first cell (row by row) holding the id becomes the current one; without one the
    // symbol is kSymbolNotInGrid and the cursor goes to (0, 0).
    void SetSymbol(u32 imageId);
    u32 GetSymbol() const { return symbol; }
    // Whether there are cells to move through.
    bool HasCells() const { return columns > 0 && rows > 0 && !cells.IsNull(); }

    // ---- Fields -----------------------------------------------------------------------
    i16 columns = 0;
    i16 rows = 0;
    u16 cellWidth = 0;
    u16 cellHeight = 0;
    i16 row = 0;
    i16 column = 0;
    // columns x rows image ids, row by row; null when the heap could not hold them.
    tArray<u32> cells;
    u32 symbol = kSymbolNone;
    u32 savedSymbol = kSymbolNone;
    // The open grid's rectangle; all zero when it fits nowhere on the screen.
    i16 gridLeft = 0;
    i16 gridTop = 0;
    u16 gridWidth = 0;
    u16 gridHeight = 0;
    u32 language = 0;
    // The current cell gets the focus dot screen.
    u8 showCursor = 1;
    // The image group the symbols are drawn from.
    u32 symbolGroup = 0;

private:
    void PlaceGrid();
    // The cursor moved by (dColumn, dRow) with wrap-round, on key down.
    u8 MoveCursor(u8 down, i32 dColumn, i32 dRow);
};
