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
    // Values below the gain are background.
    for (tBandMap& b : bands_)
        for (i32 v = 0; v < 256; ++v) b.lookup[v] = v < gain ? b.backgroundColour : b.map[v];
}

void tChartStream::Resize(i32 width, i32 height) {
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    Rebuild(u16(std::max(gain_, 0)), colourLine_);
}

namespace {

// Rows [row, row + count) of one band, none past the canvas's end: each value (sample less
// its TVG entry, not below 0) through the band's colour lookup; values reaching the
// threshold are counted.
i32 ConvertRun(u8* p, i32 stride, i32 count, const u8* tvg, i64 tvgIndex, i32 tvgStep, const u8* lookup,
               i32 threshold) {
    i32 hits = 0;
    auto plain = [&](i32 n) {
        for (i32 i = 0; i < n; ++i, p += stride) {
            hits += *p >= threshold ? 1 : 0;
            *p = lookup[*p];
        }
    };
    if (!tvg) {
        plain(count);
        return hits;
    }
    // Rows whose TVG index lies outside the ramp take no TVG.
    const i64 before = tvgIndex < 0 ? std::min<i64>(count, (-tvgIndex + tvgStep - 1) / tvgStep) : 0;
    plain(i32(before));
    tvgIndex += before * tvgStep;
    const i64 inside = tvgIndex >= kSonarColumnRows
                           ? 0
                           : std::min<i64>(count - before, (kSonarColumnRows - tvgIndex + tvgStep - 1) / tvgStep);
    const u8* t = tvg + (inside > 0 ? tvgIndex : 0);
    for (i64 i = 0; i < inside; ++i, p += stride, t += tvgStep) {
        const i32 value = std::max(i32(*p) - i32(*t), 0);
        hits += value >= threshold ? 1 : 0;
        *p = lookup[value];
    }
    plain(i32(count - before - inside));
    return hits;
}

} // namespace

i32 tChartStream::ConvertColumn(const tCanvasColumn& column, const tColumnConversion& how) {
    if (gain_ != i32(how.gain) || colourLine_ != how.colourLine) Rebuild(how.gain, how.colourLine);
    lastHitCount_ = 0;
    if (!column.pixels || column.height < 1 || column.stride < 1 || column.x < 0 || column.x >= column.stride)
        return 0;
    const i32 rows = std::min(column.rows, column.height);
    if (rows < 1) return 0;
    const i32 shift = std::clamp(how.rowShift, 0, 2);
    const i32 tvgStep = 1 << (2 - shift);
    const i32 startRow = ((column.y % column.height) + column.height) % column.height;

    // Row r of the conversion lies at canvas row (startRow + r) wrapped; runs stop there.
    auto rowAt = [&](i32 r) { return column.pixels + i64((startRow + r) % column.height) * column.stride + column.x; };
    auto fill = [&](i32 from, i32 to, u8 colour) {
        for (i32 r = from; r < to;) {
            const i32 n = std::min(to - r, column.height - (startRow + r) % column.height);
            u8* p = rowAt(r);
            for (i32 i = 0; i < n; ++i, p += column.stride) *p = colour;
            r += n;
        }
    };

    i32 row = 0;
    if (how.fillFlag && how.fillRows > 0) {
        row = std::min(how.fillRows, rows);
        fill(0, row, bands_[1].backgroundColour);
    }
    // Bands: 0 above the surface row, 1 down to the bottom row, 2 below it. A band's
    // length counts sample rows of the 1920-row column: 2^(2 - r) of them a canvas row.
    const i32 bandStart[4] = {0, std::clamp(how.surfaceRow, 0, rows),
                              how.bottomRow > 0 ? std::clamp(how.bottomRow, 0, rows) : rows, rows};
    i32 hits = 0;
    for (i32 band = 0; band < 3; ++band) {
        const i32 begin = std::max(row, bandStart[band]);
        const i32 end = std::max(begin, bandStart[band + 1]);
        if (begin >= end) continue;
        i32 r = begin;
        if (how.bandFlag && (band != 0 || how.bandAtTop)) {
            const i32 bandEnd = std::min(end, bandStart[band] + (i32(bandLength_[band]) >> (2 - shift)));
            if (bandEnd > r) {
                fill(r, bandEnd, bands_[band].bandColour);
                r = bandEnd;
            }
        }
        while (r < end) {
            const i32 n = std::min(end - r, column.height - (startRow + r) % column.height);
            hits += ConvertRun(rowAt(r), column.stride, n, how.tvg, i64(how.tvgStart) + i64(r) * tvgStep, tvgStep,
                               bands_[band].lookup, how.hitThreshold);
            r += n;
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
