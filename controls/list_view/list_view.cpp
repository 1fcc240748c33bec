#include "controls/list_view/list_view.h"

#include "graphics/interface/interface_graphics.h"

#include <initializer_list>

tListView::tListView(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tEnterableControl(topLeft, size, s),
      vScrollBar({i16(right - kScrollBarThickness - 1), i16(top + 2)},
                 {kScrollBarThickness, u16(height > 4 ? height - 4 : 1)}, s, 1),
      hScrollBar({i16(left + 2), i16(bottom - kScrollBarThickness - 1)},
                 {u16(width > 4 ? width - 4 : 1), kScrollBarThickness}, s, 0),
      hasCaption(caption) {
    Clear();
}

tListView::~tListView() { Clear(); }

void tListView::OnRectChanged() { Layout(); }

void tListView::Clear() {
    // Unlinked from the front one by one, so that a long chain of columns is not freed
    // by nested releases.
    lastColumn = nullptr;
    while (firstColumn) {
        tListViewColumnRef rest = firstColumn->next;
        firstColumn->next.Reset();
        firstColumn = rest;
    }
    columnCount = 0;
    rowCount = selectedRow = topRow = savedRow = 0;
    hScroll = contentWidth = rowHeight = headerHeight = textDrop = 0;
    repeatDown = repeatUp = 0;
    step = 1;
    hasHeader = 0;
    for (tScrollBar* bar : {&vScrollBar, &hScrollBar}) {
        bar->SetRange(0, 0);
        bar->SetVisible(0, 0);
        bar->enabled = 0;
    }
}

tListViewColumn* tListView::Column(i32 index) const {
    if (index < 0 || index >= columnCount) return nullptr;
    tListViewColumn* c = firstColumn.Get();
    for (i32 i = 0; i < index && c; ++i) c = c->next.Get();
    return c;
}

// The row height, the header height (once) and the text drop follow the tallest font.
void tListView::MeasureColumnFont(tListViewColumn& column, u32 fontId) {
    i32 id = i32(fontId);
    i32 h = 0, descent = 0, size = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&id, &h, &descent, &size, &halo);
    column.font = fontId;
    column.textYOffset = u16(descent + size);
    const i32 rows = h - descent + 4;
    if (rows > rowHeight) rowHeight = ClampToI16(rows);
    if (headerHeight == 0) headerHeight = rowHeight;
    const i32 drop = h - descent - size;
    if (drop > textDrop) textDrop = ClampToI16(drop);
}

i32 tListView::AddColumn(u32 isImageColumn, u16 x, u16 r, u32 fontId, tListViewTextSource textProvider,
                         tListViewImageSource imageProvider, u32 context) {
    tListViewColumnRef column(new tListViewColumn);
    if (!column) return -1;
    column->isImageColumn = isImageColumn;
    column->x = x;
    column->right = r;
    column->textProvider = textProvider;
    column->imageProvider = imageProvider;
    column->context = context;
    MeasureColumnFont(*column, fontId);
    column->previous = lastColumn;
    tListViewColumn* added = column.Get();
    if (lastColumn) lastColumn->next = column;
    else firstColumn = column;
    lastColumn = added;
    if (r > contentWidth) contentWidth = ClampToI16(r);
    Layout();
    return columnCount++;
}

void tListView::SetColumnFont(i32 index, u32 fontId) {
    tListViewColumn* column = Column(index);
    if (!column) return;
    MeasureColumnFont(*column, fontId);
    Layout();
}

void tListView::SetColumnHeader(i32 index, const tString& header) {
    tListViewColumn* column = Column(index);
    if (!column) return;
    column->header = header;
    if (!hasHeader) {
        hasHeader = 1;
        Layout();
    }
}

template <class T>
i32 tListView::AppendCell(i32 index, tCellStore<T> tListViewColumn::*store, const T& cell) {
    tListViewColumn* column = Column(index);
    if (!column || !(column->*store).Append(cell)) return -1;
    const i32 row = (column->*store).Count() - 1;
    if (index == 0 && row >= rowCount) {
        rowCount = row + 1;
        Layout();
    }
    return row;
}

i32 tListView::AddCell(i32 index, const tString& cellText, u8 cellActive, u32 fontId) {
    tTextCell cell;
    cell.text = cellText;
    cell.active = cellActive;
    cell.font = fontId;
    return AppendCell(index, &tListViewColumn::textCells, cell);
}

i32 tListView::AddCellProvider(i32 index, tCellTextProvider provider, u32 context, u8 cellActive) {
    tTextCell cell;
    cell.provider = provider;
    cell.context = context;
    cell.active = cellActive;
    return AppendCell(index, &tListViewColumn::textCells, cell);
}

i32 tListView::AddImageCell(i32 index, u32 imageGroup, u32 imageId) {
    tImageCell cell;
    cell.imageGroup = imageGroup;
    cell.imageId = imageId;
    return AppendCell(index, &tListViewColumn::imageCells, cell);
}

i32 tListView::AddImageProvider(i32 index, tCellImageProvider provider, u32 context) {
    tImageCell cell;
    cell.provider = provider;
    cell.context = context;
    return AppendCell(index, &tListViewColumn::imageCells, cell);
}

void tListView::SetRowCount(i32 n) {
    rowCount = n < 0 ? 0 : n;
    Layout();
}

void tListView::SetWrap(u8 on) {
    wrap = on;
    Layout();
}

void tListView::SetVScrollAllowed(u8 on) {
    vScrollAllowed = on;
    if (!on) vScrollBar.enabled = 0;
    Layout();
}

void tListView::SetHScrollAllowed(u8 on) {
    hScrollAllowed = on;
    if (!on) hScrollBar.enabled = 0;
    Layout();
}

u8 tListView::SetEditMode(u8 on) {
    editMode = on;
    savedRow = selectedRow;
    return on;
}

void tListView::CancelEdit() {
    editMode = 0;
    if (rowCount > 0) SelectRow(savedRow, 1);
}
