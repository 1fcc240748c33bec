// tListView (type 10): the multi-column list of the dialogs. A table of rows whose cells
// are texts or images (stored, or given by providers when drawn), an optional caption
// above it, an optional header row, a highlighted selected row moved by the arrow keys
// (faster while a key is held), two scroll bars that show themselves when the content does
// not fit, blinking arrows at the selected row, and an optional wrap mode in which the
// rows form a ring.
//
// Rows: a cell added to column 0 adds a row; SetRowCount sets the count directly for
// lists whose rows come from providers. The row height is the tallest column font's
// (height - descent + 4); before the first column it is 0 and no row is visible.
//
// Files: list_view.cpp (columns, cells, setters), list_view_selection.cpp (selection,
// scrolling, keys), list_view_layout.cpp (visible rows and the scroll bars),
// list_view_draw.cpp.
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/list_view/list_view_column.h"
#include "controls/scroll_bar/scroll_bar.h"

class tListView : public tEnterableControl {
public:
    tListView(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);
    ~tListView() override;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlListView; }
    void Draw(u8 focusedLook) override;
    void OnRectChanged() override;
    // Beside the selected row while it shows, else beside the control.
    bool DrawToolTip() override;
    // Each false when the list moved, true when it could not (an end without wrap, an
    // empty list, no horizontal bar).
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Keeps the row to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode and centres the row kept when it began.
    void CancelEdit() override;

    // ---- Columns and cells (list_view.cpp) ------------------------------------------
    // Every column and cell gone, the list scrolled home, both bars hidden, no row height.
    void Clear();
    // A column from x to right (inner pixels before scrolling) in the font; the providers,
    // when given, give every row's text or image. The column's index, or -1 when the heap
    // cannot hold it.
    i32 AddColumn(u32 isImageColumn, u16 x, u16 right, u32 fontId, tListViewTextSource textProvider,
                  tListViewImageSource imageProvider, u32 context);
    i32 GetColumnCount() const { return columnCount; }
    // Column `index`, or null.
    tListViewColumn* Column(i32 index) const;
    void SetColumnFont(i32 column, u32 fontId);
    void SetColumnHeader(i32 column, const tString& header);
    // Cells at the end of the column; font 0 is the column's font. The cell's row, or -1
    // for a column that does not exist or a full heap. A cell of column 0 adds a row.
    i32 AddCell(i32 column, const tString& text, u8 active, u32 fontId);
    i32 AddCellProvider(i32 column, tCellTextProvider provider, u32 context, u8 active);
    i32 AddImageCell(i32 column, u32 imageGroup, u32 imageId);
    i32 AddImageProvider(i32 column, tCellImageProvider provider, u32 context);
    // The rows directly (provider lists); negative counts give 0. The selection and the
    // first row stay in the list.
    void SetRowCount(i32 n);
    i32 GetRowCount() const { return rowCount; }

    // ---- Options ----------------------------------------------------------------------
    void SetWrap(u8 on);
    void SetShowSelection(u8 on) { showSelection = on; }
    void SetAccelerate(u8 on) { accelerate = on; }
    void SetFrameOnFocus(u8 on) { frameOnFocus = on; }
    void SetShowArrows(u8 on) { showArrows = on; }
    // Clearing one hides its bar at once.
    void SetVScrollAllowed(u8 on);
    void SetHScrollAllowed(u8 on);

    // ---- Selection and scrolling (list_view_selection.cpp) ----------------------------
    // The index clamped into the list (0 for an empty one); the list scrolls to show it,
    // centred as far as the ends allow or by following it. In wrap mode a row reached at
    // either edge of the view keeps one more row visible beyond it.
    void SelectRow(i32 index, u8 centre);
    i32 GetSelectedRow() const { return selectedRow; }
    // The first visible row, as near `index` as the list allows; the selection stays.
    void ScrollToRow(i32 index);

    // ---- Layout (list_view_layout.cpp) ------------------------------------------------
    // Whole rows in the rows' area (below the caption and header, above a shown
    // horizontal bar); 0 without a row height.
    i32 VisibleRows() const;
    // The top of the list (below the caption).
    i32 ListTop() const;
    // The rows' area inside the frame, less the header and the shown bars.
    tRect16 RowsArea() const;
    // Places both bars from the content, the first row and the horizontal scroll.
    void Layout();

    // ---- Fields, in protocol order ----------------------------------------------------
    tScrollBar vScrollBar;
    tScrollBar hScrollBar;
    u16 repeatDown = 0;
    u16 repeatUp = 0;
    i32 step = 1;
    i32 columnCount = 0;
    tListViewColumnRef firstColumn;
    tListViewColumn* lastColumn = nullptr;
    i32 topRow = 0;
    i32 selectedRow = 0;
    i32 savedRow = 0;
    i16 hScroll = 0;
    i32 rowCount = 0;
    u8 wrap = 0;
    i16 contentWidth = 0;
    i16 rowHeight = 0;
    i16 headerHeight = 0;
    i16 textDrop = 0;
    u8 hasCaption = 0;
    u8 hasHeader = 0;
    u8 showSelection = 1;
    u8 accelerate = 1;
    u8 frameOnFocus = 0;
    u8 showArrows = 0;
    u8 arrowPhase = 1;
    i32 arrowCountdown = 1;
    u8 vScrollAllowed = 1;
    u8 hScrollAllowed = 1;

private:
    // list_view.cpp
    void MeasureColumnFont(tListViewColumn& column, u32 fontId);
    // Appends the cell to the column's store: its row, or -1 (no such column, no room). A
    // cell appended to column 0 makes its row exist.
    template <class T>
    i32 AppendCell(i32 column, tCellStore<T> tListViewColumn::*store, const T& cell);
    // list_view_selection.cpp
    // The selection and the first row back in the list after the rows changed.
    void KeepInList();
    u8 StepRows(u16& repeat, i32 direction);
    u8 PageRows(i32 direction);
    // list_view_layout.cpp
    i32 RowsAreaHeight(bool hBarShown) const;
    bool VerticalBarNeeded(bool hBarShown) const;
    bool HorizontalBarNeeded(bool vBarShown) const;
    void PlaceHorizontalBar(bool shown, bool vBarShown);
    void PlaceVerticalBar(bool shown, bool hBarShown);
    void DrawColumn(const tListViewColumn& column, const tRect16& area, i32 headerTop, i32 x, i32 end,
                    u32 selectedFlags);
    void DrawArrows(const tRect16& area);
    // The selected row's offset from the first row counted round the ring in wrap mode.
    i32 SelectedOffset() const;
};
