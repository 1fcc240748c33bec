#include "controls/list_box/list_box.h"
#include "controls/list_common/list_chrome.h"

#include "graphics/blit/image_lookup.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"

namespace {

constexpr i32 kBar = kScrollBarThickness;

// Box styles.
constexpr i32 kBoxNone = 1;
constexpr i32 kBoxSelectedEdit = 2;
constexpr i32 kBoxSelected = 3;
constexpr i32 kBoxSelectedEditIcon = 4;
constexpr i32 kBoxOutline = 35;


struct tImageExtent {
    i32 width = 0;
    i32 height = 0;
};

tImageExtent ImageExtent(u32 group, u32 id) {
    tImageToDraw image;
    tImageExtent e;
    if (LookUpImage(ImageGroupAt(group), i32(id), image) && image.bitmap) {
        e.width = image.bitmap->width;
        e.height = image.bitmap->height;
    }
    return e;
}

tRect Rect(i32 l, i32 t, i32 r, i32 b) {
    tRect rect;
    rect.left = l;
    rect.top = t;
    rect.right = r;
    rect.bottom = b;
    return rect;
}

} // namespace

void tListBox::Draw(u8 focusedLook) {
    if (layoutDirty) Layout();
    if (!enabled || !stream) return;
    tGraphicStream& g = *stream;
    g.SaveState();
    if (captionOnTop) DrawListCaption(*this, focusedLook, top + textHeight + 3, true);

    const i32 listTop = ListTop();
    g.SetSchemeColor(5, iconRows ? kColorWindowBack : kColorListBack);
    g.DrawBox(left, listTop, right, bottom, frameStyle);
    g.SetSchemeColor(5, kColorWindowBack);
    g.DrawBox(left, top, right, bottom, kBoxOutline);

    const i32 x0 = left + 2;
    const i32 y0 = listTop + 2;
    const i32 x1 = right - 2 - (vScroll.enabled ? kBar : 0);
    const i32 y1 = bottom - 2 - (hScroll.enabled ? kBar : 0);
    const bool editLook = focusedLook && focused && editMode;
    const i32 selectedBox = editLook ? (iconRows ? kBoxSelectedEditIcon : kBoxSelectedEdit)
                                     : (iconRows ? kBoxNone : kBoxSelected);
    const u32 selectedFlags = editLook ? (iconRows ? 0u : kTextHighlight)
                                       : (iconRows ? kTextHighlightB : kTextHighlight | kTextHighlightB);
    if (x1 >= x0 && y1 >= y0 && itemCount > 0) {
        g.SaveState();
        g.SetClipRect(Rect(x0, y0, x1, y1));
        g.SetFont(listFont);
        SetListRowSlots(g);
        if (gridMode) DrawGrid(x0, y0, x1, y1, selectedFlags, selectedBox);
        else DrawRows(x0, y0, x1, y1, selectedFlags, selectedBox);
        g.RestoreState();
    }
    DrawListScrollBars(g, vScroll, hScroll);
    g.RestoreState();
    RestoreListRowSlots(g);
    g.SetSchemeColor(kSlotTextHalo, kColorBarShadow);
    g.SetSchemeColor(kSlotHighlight, kColorHighlightText);
}

void tListBox::DrawRows(i32 x0, i32 y0, i32 x1, i32 y1, u32 selectedFlags, i32 selectedBox) {
    tGraphicStream& g = *stream;
    const i32 areaWidth = x1 - x0 + 1;
    i32 index = topItem;
    for (i32 y = y0, shown = 0; y <= y1 && shown < itemCount; y += rowHeight, ++shown, ++index) {
        if (index >= itemCount) {
            if (!wrap) break;
            index = 0;
        }
        const tListItem& item = *texts.At(index);
        const bool selected = index == selection;
        if (selected) {
            if (iconRows) {
                const i32 half = (areaWidth - widest - 8) / 2;
                g.DrawBox(x0 + half - hOffset - 4, y, x1 - half + hOffset + 4, y + rowHeight - 1, selectedBox);
            } else {
                g.DrawBox(x0, y, x1, y + rowHeight - 1, selectedBox);
            }
        }
        g.SetSchemeColor(kSlotText, selected ? kColorHighlightText : kColorText);
        u32 flags = kTextRaise | (selected ? selectedFlags : 0u) | (item.itemEnabled ? 0u : kTextShadow);
        if (iconRows) {
            tTextSize size;
            tInterfaceGraphics().GetTextSize(&listFont, &item.text, &size);
            g.DrawText(x0 + (areaWidth - size.width - 8) / 2 - hOffset + 4, y + 6, flags, 0, item.text);
        } else {
            g.DrawText(x0 + 4 - hOffset, y + 2, flags, 0, item.text);
        }
    }
}

void tListBox::DrawGrid(i32 x0, i32 y0, i32 x1, i32 y1, u32 selectedFlags, i32 selectedBox) {
    tGraphicStream& g = *stream;
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    const i32 cellWidth = (x1 - x0 + 1) / cpr;
    if (cellWidth < 1) return;
    i32 index = topItem;
    for (i32 y = y0, row = 0; y <= y1 && index < itemCount; y += rowHeight, ++row) {
        bool rowHasImage = false;
        for (i32 c = 0; c < cpr && index < itemCount; ++c, ++index) {
            const tListItem& item = *texts.At(index);
            const bool selected = index == selection;
            const i32 x = x0 + c * cellWidth;
            if (selected) g.DrawBox(x, y, x + cellWidth - 1, y + rowHeight - 1, selectedBox);
            if (item.HasImage()) {
                rowHasImage = true;
                g.SetImageGroup(i32(item.imageGroup));
                const tImageExtent e = ImageExtent(item.imageGroup, item.imageId);
                g.DrawImage(x + (cellWidth - e.width) / 2, y + (rowHeight - e.height) / 2, i32(item.imageId), false,
                            false);
                if (row == 0) {
                    g.SetSchemeColor(0, kColorBarShadow);
                    g.DrawVLine(x + cellWidth - 1, y0, y1);
                }
            }
            // The text wrapped into the cell, low in it (or as low as a tall text allows).
            const i32 wrapWidth = cellWidth - 4;
            tString wrapped;
            tTextSize size;
            tInterfaceGraphics().WrapText(&listFont, &item.text, &wrapWidth, &wrapped, &size);
            i32 textTop = rowHeight * 2 / 3;
            if (size.height > rowHeight / 3 - 4) {
                textTop = rowHeight - size.height - 4;
                if (textTop < 0) textTop = 0;
            }
            u32 flags = kTextRaise | kTextHalo | (item.itemEnabled ? 0u : kTextShadow);
            g.SetSchemeColor(kSlotTextHalo, kColorBarShadow);
            g.SetSchemeColor(kSlotText, kColorText);
            if (selected) {
                flags |= selectedFlags & ~kTextHighlightB;
                g.SetSchemeColor(kSlotTextHalo, kColorText);
                g.SetSchemeColor(kSlotHighlight, kColorBarShadow);
            }
            g.DrawText(x + 4, y + textTop + 2, flags, 0, wrapped);
        }
        if (rowHasImage) {
            g.SetSchemeColor(0, kColorBarShadow);
            g.DrawHLine(x0, y + rowHeight - 1, x1);
        }
    }
}

bool tListBox::DrawToolTip() {
    const i32 cpr = columnsPerRow < 1 ? 1 : columnsPerRow;
    i32 rowsDown = selection - topItem;
    if (rowsDown < 0 && wrap && !gridMode) rowsDown += itemCount; // shown after the wrap
    const i64 offset = gridMode ? i64(rowsDown) * rowHeight / cpr : i64(rowsDown) * rowHeight;
    const i64 rowTop = i64(ListTop()) + 2 + offset;
    const i32 x1 = right - 2 - (vScroll.enabled ? kBar : 0);
    i64 y1 = rowTop + rowHeight - 1;
    const i32 lowest = bottom - 2 - (hScroll.enabled ? kBar : 0);
    if (y1 > lowest) y1 = lowest;
    if (rowTop < INT32_MIN || y1 < INT32_MIN) return false;
    return DrawToolTipAnchored(left + 2, i32(rowTop), x1, i32(y1));
}
