/*
 * Paints the list from back to front: caption, list box, header strip, selection box, cells column
 * by column, arrows, focus frame and, last, the scroll bars. Draw works out the rows' area and the
 * look of the selection once and hands them to DrawColumn, which walks the rows from topRow. It
 * relies on Layout for topRow, hScroll and the bars' enabled flags. Painting also changes state:
 * final answers from cell providers are stored in their cells, and DrawArrows moves the blink on.
 */
#include "controls/list_view/list_view.h"
#include "controls/list_common/list_chrome.h"

#include "controls/base/control_drawing.h"
#include "graphics/blit/image_lookup.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"

namespace {

// Box styles.
constexpr i32 kBoxFill = 0;
constexpr i32 kBoxSelectedEdit = 2;
constexpr i32 kBoxSelected = 3;
constexpr i32 kBoxRaised = 8;
constexpr i32 kBoxDoubleOutline = 15;
constexpr i32 kBoxDotScreen = 37;

// The header's font, and the arrows (group 0) above and below the selected row.
constexpr i32 kHeaderFont = 6;
constexpr i32 kArrowAbove = 57;
constexpr i32 kArrowBelow = 58;
constexpr i32 kArrowHalfWidth = 8;
constexpr i32 kArrowHeight = 13;

// The colour ids the cells are drawn with, and the ones the slots go back to.

tRect Rect(i64 l, i64 t, i64 r, i64 b) {
    tRect rect;
    rect.left = ClampToI16(l);
    rect.top = ClampToI16(t);
    rect.right = ClampToI16(r);
    rect.bottom = ClampToI16(b);
    return rect;
}

// Gives 0 by 0 when the image is not found or has no bitmap, so the caller's centring still has
// numbers to work with.
void ImageExtent(u32 group, u32 id, i32& w, i32& h) {
    tImageToDraw image;
    w = h = 0;
    if (LookUpImage(ImageGroupAt(i32(group)), i32(id), image) && image.bitmap) {
        w = image.bitmap->width;
        h = image.bitmap->height;
    }
}

} // namespace

// With 10 rows, topRow 8 and selectedRow 1 in wrap mode, -7 becomes 3, as the view runs 8, 9, 0,
// 1. Without wrap a negative result stays and means a row above the view.
i32 tListView::SelectedOffset() const {
    i32 d = selectedRow - topRow;
    if (d < 0 && wrap) d += rowCount; // shown after the wrap
    return d;
}

void tListView::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    tGraphicStream& g = *stream;
    g.SaveState();
    // Nothing goes outside the control, however small it is.
    if (!NarrowClip(g, Rect(left, top, right, bottom))) {
        g.RestoreState();
        return;
    }
    g.SetSchemeColor(kSlotText, kColorText);
    if (hasCaption) DrawListCaption(*this, focusedLook, ListTop() - 1, false);

    // The edit look needs the caller's focusedLook as well as the control's own focus and edit
    // mode. It changes both the selection box and the highlight flags of the selected text.
    const bool editLook = focusedLook && focused && editMode;
    const i32 selectedBox = editLook ? kBoxSelectedEdit : kBoxSelected;
    const u32 selectedFlags = editLook ? kTextHighlight : kTextHighlight | kTextHighlightB;

    const i32 listTop = ListTop();
    g.SetSchemeColor(5, kColorListBack);
    if (listTop <= bottom) g.DrawBox(left, listTop, right, bottom, kBoxRaised);
    g.SetSchemeColor(5, kColorWindowBack);

    // The header strip and its line must add up to what RowsArea skips. With headerHeight 16 the
    // strip covers listTop + 2 to + 17, the line lies on + 18 and the rows begin at + 19.
    const i32 headerTop = listTop + 2;
    if (hasHeader && headerHeight > 0 && right - 2 >= left + 2 && headerTop + headerHeight <= bottom - 2) {
        g.DrawBox(left + 2, headerTop, right - 2, headerTop + headerHeight - 1, kBoxFill);
        g.SetSchemeColor(0, kColorShade);
        g.DrawHLine(left + 2, headerTop + headerHeight, right - 2);
    }
    const tRect16 area = RowsArea();
    const bool rowsShow = rowCount > 0 && rowHeight > 0 && area.right >= area.left && area.bottom >= area.top;

    if (rowsShow && showSelection) {
        // Offset times row height can outgrow 32 bits, so it is computed in 64 and limited before
        // narrowing. The box is painted before the columns so that the cells' text lands on top of
        // it.
        i64 y = i64(SelectedOffset()) * rowHeight + area.top;
        y = y < -100 ? -100 : y > 10000 ? 10000 : y;
        g.SaveState();
        if (NarrowClip(g, Rect(area.left, area.top, area.right, area.bottom)))
            g.DrawBox(area.left, i32(y), area.right, i32(y) + rowHeight - 1, selectedBox);
        g.RestoreState();
    }

    SetListRowSlots(g);
    for (const tListViewColumn* c = firstColumn.Get(); c; c = c->next.Get()) {
        const i64 x = i64(c->x) - hScroll + area.left;
        // The last column ignores its own right edge and runs to the end of the rows' area.
        const i64 end = c->next ? i64(c->right) - hScroll + area.left : i64(area.right);
        DrawColumn(*c, area, headerTop, i32(x), i32(end), selectedFlags);
    }
    if (showArrows) DrawArrows(area);

    if (focused && frameOnFocus) {
        g.SaveState();
        g.SetSchemeColor(0, kColorFocus);
        if (!editMode) g.DrawBox(left, top, right, bottom, kBoxDotScreen);
        g.DrawBox(left, top, right, bottom, kBoxDoubleOutline);
        g.RestoreState();
    }
    RestoreListRowSlots(g);
    g.SetImageGroup(0);
    DrawListScrollBars(g, vScrollBar, hScrollBar);
    g.RestoreState();
}

void tListView::DrawColumn(const tListViewColumn& column, const tRect16& area, i32 headerTop, i32 x, i32 end,
                           u32 selectedFlags) {
    tGraphicStream& g = *stream;
    // The header, clipped to the column and the header band; an empty header draws nothing.
    if (hasHeader && headerHeight > 0 && !column.header.IsEmpty()) {
        g.SaveState();
        const i32 below = headerTop + headerHeight + 1; // the first row under the header line
        if (NarrowClip(g, Rect(x, headerTop, end < right - 2 ? end : right - 2, headerTop + headerHeight - 1))) {
            g.SetFont(kHeaderFont);
            g.SetSchemeColor(kSlotText, kColorText);
            g.DrawText(x + 4, below - 3, kTextBottom, 0, column.header);
        }
        g.RestoreState();
    }
    if (rowCount <= 0 || rowHeight <= 0) return;

    g.SaveState();
    // Only the clip is cut to the rows' area. x and end keep their scrolled values, so a column
    // partly scrolled off the left still draws its text from its true start.
    if (!NarrowClip(g, Rect(x > area.left ? x : area.left, area.top, end < area.right ? end : area.right,
                            area.bottom))) {
        g.RestoreState();
        return;
    }
    const i32 centre = i32((i64(x) + end) / 2);
    i32 currentFont = -1;
    bool selectedColour = false;
    tString provided;
    i32 row = topRow;
    i64 y = area.top;
    // k limits the walk to one turn of the ring: 5 rows from topRow 3 give 3, 4, 0, 1, 2. The test
    // on y also lets in a last row that fits only partly, which VisibleRows does not count. The
    // steps sit in the loop header so that a skipped cell still moves on to the next row.
    for (i32 k = 0; k < rowCount && y <= area.bottom; ++k, ++row, y += rowHeight) {
        if (row >= rowCount) {
            if (!wrap) break;
            row = 0;
        }
        const i32 rowTop = i32(y);
        if (column.isImageColumn) {
            u32 group = 0, id = 0;
            bool have = true;
            if (column.imageProvider) {
                column.imageProvider(column.context, row, group, id);
            } else if (tImageCell* cell = column.imageCells.At(row)) {
                if (cell->provider) {
                    // A final answer is stored and the provider dropped, so later drawings read
                    // the cell. Otherwise group and id serve this drawing only and the provider is
                    // asked again.
                    if (cell->provider(cell->context, row, group, id)) {
                        cell->imageGroup = group;
                        cell->imageId = id;
                        cell->provider = nullptr;
                    }
                } else {
                    group = cell->imageGroup;
                    id = cell->imageId;
                }
            } else {
                have = false;
            }
            if (!have) continue;
            i32 w = 0, h = 0;
            ImageExtent(group, id, w, h);
            g.SetImageGroup(i32(group));
            // An image taller than the row gets a negative offset: 20 pixels in a row of 16 start
            // 2 above it. The clip is the column's, not the row's, so the image then overlaps its
            // neighbours.
            g.DrawImage(centre - w / 2, rowTop + (rowHeight - h) / 2, i32(id), false, false);
            continue;
        }
        const tString* cellText = nullptr;
        u8 cellActive = 1;
        u32 fontId = column.font;
        if (column.textProvider) {
            // The column's provider goes before any stored cells. The same string serves row after
            // row, so a provider has to set it each time, to empty for a blank cell.
            column.textProvider(column.context, row, provided, cellActive);
            cellText = &provided;
        } else if (tTextCell* cell = column.textCells.At(row)) {
            cellActive = cell->active;
            if (cell->font) fontId = cell->font;
            if (cell->provider) {
                if (cell->provider(cell->context, row, provided)) {
                    cell->text = provided;
                    cell->provider = nullptr;
                }
                cellText = &provided;
            } else {
                cellText = &cell->text;
            }
        }
        // Blank cells leave before the colour and font are touched, so selectedColour and
        // currentFont keep matching what was last set on the stream.
        if (!cellText || cellText->IsEmpty()) continue;
        const bool selected = showSelection && row == selectedRow;
        if (selected != selectedColour) {
            g.SetSchemeColor(kSlotText, selected ? kColorSelectedText : kColorText);
            selectedColour = selected;
        }
        if (i32(fontId) != currentFont) {
            g.SetFont(i32(fontId));
            currentFont = i32(fontId);
        }
        const u32 flags = (selected ? selectedFlags : 0u) | (cellActive ? 0u : kTextShadow);
        // The text is placed up from the row's bottom but at least one pixel below its top. With
        // rowHeight 20 and no textDrop, an offset of 14 gives rowTop + 4, while 19 would give - 1
        // and is raised to + 1. The offset is the column's even when the cell has its own font.
        i32 textTop = rowTop + rowHeight - 2 - column.textYOffset - textDrop;
        if (textTop < rowTop + 1) textTop = rowTop + 1;
        g.DrawText(x + 4, textTop, flags, 0, *cellText);
    }
    if (selectedColour) g.SetSchemeColor(kSlotText, kColorText);
    g.RestoreState();
}

// While the phase is on, the arrows point at the selected row from above and below; the
// phase turns at every redraw.
void tListView::DrawArrows(const tRect16& area) {
    tGraphicStream& g = *stream;
    if (arrowPhase == 1 && rowCount > 0 && rowHeight > 0) {
        const i64 rowTop = i64(SelectedOffset()) * rowHeight + area.top;
        const i32 x = (area.left + area.right) / 2 - kArrowHalfWidth;
        g.SaveState();
        // The arrows lie over the neighbouring rows. For the first row in view the upper one
        // starts 13 pixels above the area, where the clip cuts it.
        if (rowTop > -1000 && rowTop < 10000 && NarrowClip(g, Rect(area.left, area.top, area.right, area.bottom))) {
            g.SetImageGroup(0);
            g.DrawImage(x, i32(rowTop) - kArrowHeight, kArrowAbove, false, false);
            g.DrawImage(x, i32(rowTop) + rowHeight, kArrowBelow, false, false);
        }
        g.RestoreState();
    }
    // This runs even when no arrow was drawn, so the blink keeps its pace in an empty list.
    if (--arrowCountdown <= 0) {
        arrowCountdown = 1;
        arrowPhase = arrowPhase ? 0 : 1;
    }
}

bool tListView::DrawToolTip() {
    const i32 v = VisibleRows();
    const i32 d = SelectedOffset();
    // Only a selected row that is wholly in view anchors the tip; one cut off at the bottom edge
    // counts as out of view.
    if (!showSelection || rowCount <= 0 || d < 0 || d >= v) return tSelectableControl::DrawToolTip();
    const tRect16 area = RowsArea();
    const i64 rowTop = i64(area.top) + i64(d) * rowHeight;
    return DrawToolTipAnchored(area.left, i32(rowTop), area.right, i32(rowTop + rowHeight - 1));
}
