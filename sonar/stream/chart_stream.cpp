#include "sonar/stream/chart_stream.h"

tChartStream::tChartStream() = default;
void tChartStream::SetScale(u16 scale) { scale_ = scale ? scale : 1; }
void tChartStream::SetColourTable(i32 index, const tColourTables&, bool) { tableIndex_ = ValidColourTable(index); }
void tChartStream::Rebuild(u16 gain, u16 colourLine) {
    gain_ = gain;
    colourLine_ = colourLine;
}
void tChartStream::Resize(i32 width, i32 height) {
    width_ = width;
    height_ = height;
}
i32 tChartStream::ConvertColumn(const tCanvasColumn&, const tColumnConversion&) { return 0; }
i32 tChartStream::DrawViewColumn(const tHandle&, i32, i32, i32, const tColumnConversion&) { return 0; }
