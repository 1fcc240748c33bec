// tInterfaceSonar::DrawChartSection: a window copies part of a chart view to its stream.
#include "graphics/stream/graphic_stream.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"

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
    const i16 width = chart->Shape().width;
    const i16 height = chart->Shape().height;
    i32 sx = width > 0 ? section.scrollX % width : 0;
    if (sx < 0) sx += width;
    i32 sy = height > 0 ? section.scrollY % height : 0;
    if (sy < 0) sy += height;
    target.DrawImageHandle(r.left, r.top, sx, sy, chart->Canvas(), r.right - r.left + 1, r.bottom - r.top + 1);
}
