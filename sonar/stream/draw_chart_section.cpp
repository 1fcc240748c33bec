// tInterfaceSonar::DrawChartSection: a window copies part of a chart view to its stream.
#include "graphics/stream/graphic_stream.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"

namespace {

i32 Normalise(i64 v, i32 size) {
    if (size <= 0) return 0;
    const i64 r = v % size;
    return i32(r < 0 ? r + size : r);
}

} // namespace

void tInterfaceSonar::DrawChartSection(const tHandle& view, const tSonarChartSection& section,
                                       tGraphicStream& target) {
    tSonarServer& server = SonarServer();
    tMutexGuard hold(server.Mutex());
    const tRect& r = section.rect;
    tSonarChart* chart = server.ResolveChart(view);
    if (!chart) {
        target.SetColor(5, server.ChannelBackground(server.channelIndex));
        target.FillRect(r.left, r.top, r.right, r.bottom);
        return;
    }
    // The canvas is a ring of columns and rows: the shown columns end just before the read
    // position's column, and the view's top row lies at its row half (a zoom move shifts
    // it). The scroll offsets count from there.
    const tChartShape& shape = chart->Shape();
    const tChartPosition read = chart->ReadPosition();
    const i32 sx = Normalise(i64(read.column) - shape.shownWidth + section.scrollX, shape.width);
    const i32 sy = Normalise(i64(read.row) + section.scrollY, shape.height);
    target.DrawImageHandle(r.left, r.top, sx, sy, chart->Canvas(), r.right - r.left + 1, r.bottom - r.top + 1);
}
