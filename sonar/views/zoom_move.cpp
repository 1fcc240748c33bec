// Moving a derived view's zoom window: the canvas is a ring of rows, so a small move
// draws only the rows it exposes and a large one draws the whole shown area.
#include "graphics/stream/graphic_stream.h"
#include "kernel/mutex.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/view_area.h"
#include "sonar/views/view_conversion.h"
#include "sonar/views/view_geometry.h"

void tInterfaceSonar::MoveZoomView(const tHandle& handle, i16 newTop) {
    tSonarServer& s = SonarServer();
    tMutexGuard hold(s.Mutex());
    tSonarChart* view = s.ResolveChart(handle);
    if (!view || !view->History()) return;
    const i16 top = ClampTopRow(*view, newTop);
    const i32 d = i32(top) - view->TopRow();
    if (d == 0) return;

    tViewAnchor anchor;
    if (!FindViewAnchor(*view, view->DrawnPair(), &anchor)) return;
    tGraphicStream stream;
    stream.AttachCanvas(view->Canvas());
    const u8 background = s.ChannelBackground(view->Channel());
    stream.SetColor(0, background);
    stream.SetColor(5, background);

    const tChartShape& shape = view->Shape();
    const i32 shown = shape.shownHeight;
    // The band at the top of the chart is drawn only when the view starts at row 0, so a
    // move to or from row 0 draws everything.
    const bool whole = d >= shown || -d >= shown || top == 0 || view->TopRow() == 0;
    const tChartPosition read = view->ReadPosition();
    const i32 canvasTop = whole ? read.row : (i32(read.row) + d) % shape.height;
    view->SetReadPosition({read.column, i16(canvasTop < 0 ? canvasTop + shape.height : canvasTop)});
    view->SetWritePosition(view->ReadPosition());
    view->SetTopRow(top);

    tViewArea area;
    area.newestDestination = view->ReadPosition().column - 1;
    area.newestSource = anchor.column;
    area.columns = shape.shownWidth;
    area.canvasTop = view->ReadPosition().row;
    area.firstRow = whole || d < 0 ? 0 : shown - d;
    area.rows = whole ? shown : (d < 0 ? -d : d);
    DrawViewArea(s, *view, area);

    const i32 firstColumn = anchor.id - shape.shownWidth + 1;
    if (s.record5.d && anchor.id >= 0 && firstColumn >= 0) {
        DrawViewFish(s, *view, stream, firstColumn, shape.shownWidth,
                     area.newestDestination - shape.shownWidth + 1, area.canvasTop, shown);
    }
}
