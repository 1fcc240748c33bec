// The chart stream: scale, colour table, maps and the in-place column conversion.
#include "sonar/stream/chart_stream.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "sonar/stream/colour_map.h"
#include "sonar/stream/sonar_palette.h"

#include <algorithm>
#include <cmath>

// Table 0's maps until a table is applied (which then also writes the palette).
tChartStream::tChartStream() : table_(BuiltInColourTable(0)) {
    for (i32 b = 0; b < 3; ++b) bandLength_[b] = table_.band[0].bandLength;
    Rebuild(0, 0);
    gain_ = -1;
}

void tChartStream::SetScale(u16 scale) {
    i64 v = scale == 0 ? 1 : scale;
    if (v > 128) v += i64(std::lround(f64(4 * v - 512) * 0.0078125 * f64(v)));
    // The transform passes the word from 24237 on (where it would wrap, even to 0).
    const u16 result = u16(std::clamp<i64>(v, 1, 0xFFFF));
    if (result != scale_) gain_ = -1;
    scale_ = result;
}

void tChartStream::SetColourTable(i32 index, const tColourTables& tables, bool force) {
    index = ValidColourTable(index);
    if (index == tableIndex_ && !force) return;
    tableIndex_ = index;
    table_ = tables.At(index);
    u8 rgb[kSonarPaletteSize][3];
    SonarPaletteOf(table_, IsBandColourTable(index), rgb);
    WriteSonarPalette(rgb);
    for (i32 b = 0; b < 3; ++b)
        bandLength_[b] = IsBandColourTable(index) ? table_.band[b].bandLength : table_.band[0].bandLength;
    Rebuild(u16(std::max(gain_, 0)), colourLine_);
    gain_ = -1; // the next conversion builds the maps for its own gain
}

void tChartStream::Rebuild(u16 gain, u16 colourLine) {
    gain_ = gain;
    colourLine_ = colourLine;
    const bool bands = IsBandColourTable(tableIndex_);
    if (bands) {
        for (i32 i = 0; i < 256; ++i) bands_[0].map[i] = u8(kSonarPaletteFirst);
        MakeColourMap(bands_[1].map, 205, 252, colourLine, scale_);
        MakeColourMap(bands_[2].map, 189, 204, colourLine, scale_);
        for (i32 b = 0; b < 3; ++b) {
            bands_[b].bandColour = table_.band[b].bandColour;
            bands_[b].backgroundColour = table_.band[b].backgroundColour;
        }
    } else {
        MakeColourMap(bands_[0].map, kSonarPaletteFirst, kSonarPaletteLast, colourLine, scale_);
        bands_[0].bandColour = table_.band[0].bandColour;
        bands_[0].backgroundColour = table_.band[0].backgroundColour;
        bands_[1] = bands_[0];
        bands_[2] = bands_[0];
    }
}

void tChartStream::Resize(i32 width, i32 height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Rebuild(u16(std::max(gain_, 0)), colourLine_);
}

i32 tChartStream::ConvertColumn(const tCanvasColumn& column, const tColumnConversion& how) {
    if (gain_ != i32(how.gain) || colourLine_ != how.colourLine) Rebuild(how.gain, how.colourLine);
    lastHitCount_ = 0;
    if (!column.pixels || column.height < 1 || column.stride < 1 || column.x < 0 || column.x >= column.stride)
        return 0;
    const i32 rows = std::min(column.rows, column.height);
    if (rows < 1) return 0;
    const i32 shift = std::clamp(how.rowShift, 0, 2);
    const i32 tvgStep = 1 << (2 - shift);
    i32 y = column.y % column.height;
    if (y < 0) y += column.height;
    u8* p = column.pixels + i64(y) * column.stride + column.x;
    u8* const end = column.pixels + i64(column.height) * column.stride;
    auto next = [&] {
        p += column.stride;
        if (p >= end) p -= i64(column.height) * column.stride;
    };

    i32 row = 0;
    if (how.fillFlag && how.fillRows > 0) {
        const i32 n = std::min(how.fillRows, rows);
        for (; row < n; ++row, next()) *p = bands_[1].backgroundColour;
    }
    // Band lengths are sample rows of the 1920-row column; a canvas row covers 2^(2 - r).
    auto bandRows = [&](i32 band) { return i32(bandLength_[band]) >> (2 - shift); };
    const i32 bandStart[3] = {0, std::max(how.surfaceRow, 0),
                              how.bottomRow > 0 ? std::max(how.bottomRow, 0) : rows};
    i32 hits = 0;
    i64 tvgIndex = i64(how.tvgStart) + i64(row) * tvgStep;
    for (; row < rows; ++row, next(), tvgIndex += tvgStep) {
        const i32 band = row >= bandStart[2] ? 2 : row >= bandStart[1] ? 1 : 0;
        const i32 tvg = how.tvg && tvgIndex >= 0 && tvgIndex < 1920 ? how.tvg[tvgIndex] : 0;
        const i32 value = std::max(i32(*p) - tvg, 0);
        if (value >= how.hitThreshold) ++hits;
        const tBandMap& m = bands_[band];
        if (how.bandFlag && (band != 0 || how.bandAtTop) && row - bandStart[band] < bandRows(band)) {
            *p = m.bandColour;
        } else if (value < how.gain) {
            *p = m.backgroundColour;
        } else {
            *p = m.map[value];
        }
    }
    lastHitCount_ = hits;
    return hits;
}

i32 tChartStream::DrawViewColumn(const tHandle& canvas, i32 x, i32 y, i32 rows, const tColumnConversion& how) {
    tServerLockGuard guard(GraphicsServer().Lock());
    tCanvas* c = CanvasOfHandle(canvas);
    if (!c || !c->Is8bpp() || !c->Enabled()) return 0;
    tCanvasColumn column;
    column.pixels = c->Bitmap().data.Get();
    column.stride = i32(c->Bitmap().stride);
    column.height = c->Height();
    column.x = x;
    column.y = y;
    column.rows = rows;
    return ConvertColumn(column, how);
}
