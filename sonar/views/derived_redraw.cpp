// Drawing a derived view from its parent: whole, a run of columns, and following the
// chart as columns come in or the window scrolls.
#include "graphics/stream/graphic_stream.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_area.h"
#include "sonar/views/view_conversion.h"
#include "sonar/views/view_geometry.h"

#include <algorithm>

namespace {

// Newer id first.
tChartIdPair NewerFirst(tChartIdPair p) { return {std::max(p.first, p.second), std::min(p.first, p.second)}; }

} // namespace

// Draws the count columns that end offset columns before the newest shown one. The scale, shown
// size and top row are brought in line with the parent first, since the anchor and the area are
// worked out from them.
void tSonarServer::RedrawViewColumns(tSonarChart* view, i16 topRow, tGraphicStream& stream, i32 offset, i32 count) {
    tSonarChart* parent = view ? view->History() : nullptr;
    if (!parent) return;
    const i32 shift = ViewRowShift(*view);
    // One view row covers 2^shift parent rows: a parent at 0.2 units per row and a shift of 1 give
    // 0.4.
    view->SetRowScale(parent->RowScale() * f32(1 << shift));
    tChartShape shape = view->Shape();
    // The shown size can only shrink here; a parent that is larger later does not widen it again.
    shape.shownWidth = std::min(shape.shownWidth, parent->Shape().shownWidth);
    shape.shownHeight = i16(std::min<i32>(shape.shownHeight, parent->Shape().shownHeight >> shift));
    view->SetShape(shape);
    view->SetTopRow(ClampTopRow(*view, topRow));

    tViewAnchor anchor;
    if (!FindViewAnchor(*view, view->ShownPair(), &anchor)) return;
    const u8 background = ChannelBackground(view->Channel());
    stream.SetColor(0, background);
    stream.SetColor(5, background);
    // The copy below reaches no further than the columns the parent has, so the whole canvas is
    // cleared first and no old pixels stay beside them.
    if (count > parent->Size()) {
        stream.FillRect(0, 0, shape.width - 1, shape.height - 1);
        count = parent->Size();
    }
    count = std::min<i32>(count, shape.width);
    offset = std::max(offset, 0);
    if (count <= 0) return;

    tViewArea area;
    // The read position lies one past the newest drawn column, hence the extra 1: column 50 and
    // offset 10 give 39. The anchor is the newest column itself and needs none.
    area.newestDestination = view->ReadPosition().column - offset - 1;
    area.newestSource = anchor.column - offset;
    area.columns = count;
    area.firstRow = 0;
    area.rows = shape.shownHeight;
    area.canvasTop = view->ReadPosition().row;
    DrawViewArea(*this, *view, area);

    // Anchor id 500, offset 0 and count 20 give columns 481..500.
    const i32 firstColumn = anchor.id - offset - count + 1;
    if (record5.d && anchor.id >= 0 && firstColumn >= 0) {
        DrawViewFish(*this, *view, stream, firstColumn, count,
                     area.newestDestination - count + 1, area.canvasTop, shape.height - kDerivedMarginRows);
    }
}

void tSonarServer::RedrawFromParent(tSonarChart* view, tGraphicStream& stream) {
    if (!view || !view->History()) return;
    RedrawViewColumns(view, view->TopRow(), stream, 0, view->Shape().shownWidth);
    view->SetDrawnPair(view->ShownPair());
}

void tSonarServer::ScrollDerivedView(tSonarChart* view, i16 topRow, tGraphicStream& stream) {
    if (!view || !view->History()) return;
    if (!WindowFlag()) view->ShowNewest();
    view->MoveReadToShown();

    // The pairs may be stored either way round; from here on first is the newer id.
    const tChartIdPair shown = NewerFirst(view->ShownPair());
    const tChartIdPair drawn = NewerFirst(view->DrawnPair());
    if (shown.second < 0) return; // nothing to show yet
    if (shown.first == drawn.first && topRow == view->TopRow()) return;

    const i32 width = view->Shape().shownWidth;
    const bool apart = shown.first < drawn.second || shown.second > drawn.first || drawn.second < 0;
    // With 100..81 drawn, showing 103..84 gives 3 new columns on the newer side; showing 95..76
    // gives -5, so d is 81 - 76 = 5 on the older side. The 64-bit type keeps the difference from
    // overflowing.
    const i64 newer = i64(shown.first) - drawn.first;
    const i64 d = newer > 0 ? newer : i64(drawn.second) - shown.second;
    if (apart || topRow != view->TopRow() || d <= 0 || d >= width) {
        view->SetTopRow(topRow);
        RedrawFromParent(view, stream);
        return;
    }
    const tChartPosition write = view->WritePosition();
    const i32 moved = newer > 0 ? i32(d) : -i32(d);
    // The positions must move before the redraw, which places its columns from the read position.
    view->SetWritePosition({i16(write.column + moved), write.row});
    view->SetReadPosition({view->WritePosition().column, view->ReadPosition().row});
    if (newer > 0) {
        RedrawViewColumns(view, topRow, stream, 0, i32(d));
    } else {
        // Going back exposes the oldest edge: a width of 20 and d of 5 redraw 5 columns at offset
        // 15.
        RedrawViewColumns(view, topRow, stream, width - i32(d), i32(d));
    }
    view->SetDrawnPair(view->ShownPair());
}
