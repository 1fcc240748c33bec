// The columns and cells of the list view. A row is the set of cells with the same index in
// every column. A cell holds its text or image, or a provider asked for it when the row is
// drawn; a column may instead have a provider of its own, asked for every row.
#pragma once

#include "controls/list_view/cell_store.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"

// A column's text for a row, and whether it is active (0 draws it engraved).
using tListViewTextSource = void (*)(u32 context, i32 row, tString& text, u8& active);
// A column's image for a row.
using tListViewImageSource = void (*)(u32 context, i32 row, u32& imageGroup, u32& imageId);
// A cell's text for its row: true when the text is final (it is kept and the provider not
// asked again), false when it is to be asked again at the next drawing.
using tCellTextProvider = bool (*)(u32 context, i32 row, tString& text);
// A cell's image, final when true, as for the text.
using tCellImageProvider = bool (*)(u32 context, i32 row, u32& imageGroup, u32& imageId);

struct tTextCell {
    tString text;
    tCellTextProvider provider = nullptr;
    u32 context = 0;
    // 0: drawn engraved (drop shadow).
    u8 active = 1;
    // 0: the column's font (followed when the column's font changes).
    u32 font = 0;
};

struct tImageCell {
    u32 imageId = 0;
    u32 imageGroup = 0;
    tCellImageProvider provider = nullptr;
    u32 context = 0;
};

struct tListViewColumn;
using tListViewColumnRef = tCountedRef<tListViewColumn, &DeleteObject<tListViewColumn>>;

struct tListViewColumn : tHeapObject {
    tString header;
    // Left and right edges relative to the list's inner left edge, before scrolling.
    u16 x = 0;
    u16 right = 0;
    u32 isImageColumn = 0;
    tCellStore<tTextCell> textCells;
    u32 font = 0;
    // The font's descent plus its size.
    u16 textYOffset = 0;
    tCellStore<tImageCell> imageCells;
    u32 context = 0;
    tListViewTextSource textProvider = nullptr;
    tListViewImageSource imageProvider = nullptr;
    tListViewColumnRef next;
    tListViewColumn* previous = nullptr;
};
