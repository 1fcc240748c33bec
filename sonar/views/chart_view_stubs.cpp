// Chart views: stand-ins until the bodies land.
#include "graphics/stream/graphic_stream.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonar/views/nearest_palette_index.h"

i32 tInterfaceSonar::CreateChartView(const tSonarChartViewRequest&, tHandle* view) {
    // The caller's handle is emptied even though creation fails, so it cannot go on naming an
    // earlier view. The request itself is not read.
    if (view) view->Release();
    return 1;
}
void tInterfaceSonar::MoveZoomView(const tHandle&, i16) {}
void tSonarServer::RedrawFromParent(tSonarChart*, tGraphicStream&) {}
void tSonarServer::ScrollDerivedView(tSonarChart*, i16, tGraphicStream&) {}
void tSonarServer::RedrawViewColumns(tSonarChart*, i16, tGraphicStream&, i32, i32) {}
void tSonarServer::ForEachPrimaryView(tPrimaryViewOperation) {}
void tSonarServer::RescaleViewRows(tGraphicStream&, tSonarChart*) {}
void tSonarServer::ClearView(tGraphicStream&, tSonarChart*) {}
// The argument is inverted: a non-zero off stores 0. Just the flag changes here, no canvas.
void tSonarServer::EnableSecondChannelViews(u8 off) { views.channelOneDrawing = off ? 0 : 1; }
// The answer is -1 for every handle, the same value that callers get for a handle without a chart.
i32 tSonarServer::GetEntryIdByHandle(const tHandle&, i32) { return -1; }
i32 tSonarServer::FindViewIndexByHandle(const tHandle&, i32) { return -1; }
u8 NearestPaletteIndex(u32) { return 0; }
