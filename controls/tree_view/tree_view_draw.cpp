/*
 * Paints the tree list and works out where its tool tip goes. Draw settles the layout, paints the
 * caption and frame, then walks the visible nodes from topRow down and hands each one to DrawRow,
 * which clips to the row and paints selection, connectors, sign or tick box, and text. Row
 * positions come from ListTop, rowHeight, topRow and hScroll, and DrawToolTip repeats that
 * arithmetic, so a change to the row geometry has to be made in both.
 */
#include "controls/base/control_drawing.h"
#include "controls/list_common/list_chrome.h"
#include "controls/tree_view/tree_view.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"
#include "lib/math/geometry_rect.h"

namespace {

constexpr i32 kBar = kScrollBarThickness;
constexpr i32 kIndent = 30;

// Box styles.
constexpr i32 kBoxSelectedEdit = 2;
constexpr i32 kBoxSelected = 3;

// Group-0 images: the signs of nodes with children and the tick boxes of leaves.
constexpr i32 kImageCollapsed = 48;
constexpr i32 kImageExpanded = 49;
constexpr i32 kImageTickBox = 28;
constexpr i32 kImageTicked = 29;

tRect Rect(i32 l, i32 t, i32 r, i32 b) {
    tRect rect;
    rect.left = l;
    rect.top = t;
    rect.right = r;
    rect.bottom = b;
    return rect;
}

} // namespace

void tTreeView::Draw(u8 focusedLook) {
    if (!enabled || !stream) return;
    // Layout brings topRow and hScroll into range and settles which bars show, so it must run
    // before the edges and the first node are worked out.
    Layout();
    tGraphicStream& g = *stream;
    g.SaveState();
    g.SetSchemeColor(kSlotText, kColorText);
    if (hasCaption) DrawListCaption(*this, focusedLook, ListTop() - 1, false);

    const i32 listTop = ListTop();
    g.SetSchemeColor(5, kColorListBack);
    g.DrawBox(left, listTop, right, bottom, i32(backgroundStyle));
    g.SetSchemeColor(5, kColorWindowBack);

    // The edit look needs focusedLook, focus and edit mode together; otherwise the selection keeps
    // the plain box and the extra highlight flag.
    const bool editLook = focusedLook && focused && editMode;
    const i32 selectedBox = editLook ? kBoxSelectedEdit : kBoxSelected;
    const u32 selectedFlags = editLook ? kTextHighlight : kTextHighlight | kTextHighlightB;
    g.SetFont(treeFont);
    SetListRowSlots(g);

    const i32 x0 = left + 2;
    const i32 y0 = listTop + 2;
    const i32 x1 = right - 2 - (vScrollBar.enabled ? kBar : 0);
    const i32 y1 = bottom - 2 - (hScrollBar.enabled ? kBar : 0);
    const tTreeNode* node = NodeAtRow(topRow);
    i32 row = topRow;
    // A row is started while its first pixel is inside, so the last one may be partial: with y0
    // 10, y1 75 and rowHeight 20, rows start at 10, 30, 50 and 70, the last showing 6 pixels. The
    // visibleRows limit keeps a wrapping tree from showing a row twice.
    for (i32 y = y0, shown = 0; y <= y1 && shown < visibleRows; y += rowHeight, ++shown, ++row) {
        if (!node) {
            // After the last row a wrapping tree goes on with the first.
            if (!wrap) break;
            node = FirstRoot();
            // The row number restarts with the node, because it is compared with selectedRow.
            row = 0;
        }
        if (!node) break;
        DrawRow(*node, x0, y, x1, y1, row == selectedRow, selectedFlags, selectedBox);
        node = NextVisibleNode(node);
    }

    g.SetImageGroup(0);
    DrawListScrollBars(g, vScrollBar, hScrollBar);
    g.RestoreState();
    RestoreListRowSlots(g);
}

void tTreeView::DrawRow(const tTreeNode& node, i32 x0, i32 y, i32 x1, i32 y1, bool selected, u32 selectedFlags,
                        i32 selectedBox) {
    tGraphicStream& g = *stream;
    g.SaveState();
    if (!NarrowClip(g, Rect(x0, y, x1, y + rowHeight - 1 < y1 ? y + rowHeight - 1 : y1))) {
        g.RestoreState();
        return;
    }
    // The box keeps its full height and the clip cuts it, so a partial last row does not show a
    // squeezed box.
    if (selected) g.DrawBox(x0, y, x1, y + rowHeight - 1, selectedBox);
    const i32 depth = node.Depth();
    const i32 middle = y + rowHeight / 2;
    if (!flat) DrawConnectors(node, x0, y);
    // At depth 2, with x0 100 and no scroll, base is 160: the sign's text starts at 164, the tick
    // box at 166 and its text at 190. Recount uses the same 4 and 30 for the content width, so
    // they must change together.
    const i32 base = depth * (flat ? 0 : kIndent) - hScroll + x0;
    i32 textX = base + 30;
    if (node.HasChildren()) {
        textX = flat ? base + 30 : base + 4;
    } else if (mode == 2 && !node.ticked) {
        textX = base + 9; // no box for an unticked leaf
    } else {
        g.SetImageGroup(0);
        g.DrawImage(base + 6, middle - 11, node.ticked ? kImageTicked : kImageTickBox, false, false);
    }
    g.DrawText(textX, y + 1, kTextRaise | (selected ? selectedFlags : 0u), 0, node.text);
    g.RestoreState();
}

// The connector lines of a row and the sign of a node with children, in the text colour:
// the node's own branch at its level's x, and the through lines of every ancestor that
// has a sibling still to come.
void tTreeView::DrawConnectors(const tTreeNode& node, i32 innerLeft, i32 y) {
    tGraphicStream& g = *stream;
    g.SetSchemeColor(0, kColorText);
    const i32 bottomY = y + rowHeight - 1;
    const i32 middle = y + rowHeight / 2;
    auto levelX = [&](i32 depth) { return depth * kIndent - hScroll + innerLeft - 18; };
    const i32 xd = levelX(node.Depth());
    g.DrawHLine(xd > innerLeft ? xd : innerLeft, middle, xd + 20);
    // The first root has nothing above it, so its line starts at the middle; a last sibling's line
    // ends there.
    const bool firstRoot = !node.parent && !node.Previous();
    if (firstRoot) {
        if (node.Next()) g.DrawVLine(xd, middle, bottomY);
    } else if (node.Next()) {
        g.DrawVLine(xd, y, bottomY);
    } else {
        g.DrawVLine(xd, y, middle);
    }
    // The depth falls in step with the parent walk, so each through line lands in its ancestor's
    // own column.
    i32 depth = node.Depth() - 1;
    for (const tTreeNode* a = node.parent; a; a = a->parent, --depth)
        if (a->Next() && a->expanded) g.DrawVLine(levelX(depth), y, bottomY);
    if (node.HasChildren()) {
        g.SetImageGroup(0);
        g.DrawImage(xd - 8, middle - 8, node.expanded ? kImageExpanded : kImageCollapsed, false, false);
    }
}

bool tTreeView::DrawToolTip() {
    const i32 n = visibleRows;
    const i32 v = RowsOnScreen();
    i32 below = i32(selectedRow) - topRow;
    // In a ring of 10 rows with topRow 8, selected row 1 gives -7 + 10 = 3, the fourth row shown.
    if (wrap && n > 0 && below < 0) below += n;
    const i32 x1 = right - 2 - (vScrollBar.enabled ? kBar : 0);
    // With no rows, or a selection outside the whole rows on screen, the tip is anchored to the
    // entire control.
    if (n == 0 || below < 0 || below >= v) return DrawToolTipAnchored(left, top, right, bottom);
    const i32 rowTop = ListTop() + 2 + below * rowHeight;
    i32 y1 = rowTop + rowHeight - 1;
    const i32 lowest = bottom - 2 - (hScrollBar.enabled ? kBar : 0);
    if (y1 > lowest) y1 = lowest;
    return DrawToolTipAnchored(left + 2, rowTop, x1, y1);
}
