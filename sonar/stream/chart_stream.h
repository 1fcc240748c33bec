// tChartStream: turns raw sample bytes into palette indexes of the sonar colours, by a
// colour table, a gain (values below it are background), a colour line and a scale.
// One per channel (tChartStreams). Runs under the sonar server's mutex.
#pragma once

#include "kernel/handle.h"
#include "kernel/types.h"
#include "sonar/stream/colour_tables.h"

inline constexpr i32 kSonarColumnRows = 1920; // TVG entries

// What ConvertColumn needs besides the pixels.
struct tColumnConversion {
    const u8* tvg = nullptr;   // the channel's TVG ramp (1920 entries), or null for none
    i32 tvgStart = 0;          // the entry of the column's first row
    i32 rowShift = 2;          // r (0..2): the TVG index advances 2^(2 - r) a row
    i32 surfaceRow = 0;        // canvas rows: band 0 above, band 1 from here
    i32 bottomRow = 0;         // band 2 from here (0: no band 2)
    i32 fillRows = 0;          // rows painted in band 1's background first
    bool fillFlag = false;     // fill rows only with this set
    i32 hitThreshold = 256;    // rows whose value reaches it are counted
    bool bandFlag = true;      // a band's first rows take its band colour
    bool bandAtTop = true;     // also band 0's, at the top of the column
    u16 gain = 0;
    u16 colourLine = 0;
};

// A canvas column: rows packed with a stride, wrapping at the canvas's last row.
struct tCanvasColumn {
    u8* pixels = nullptr; // the canvas's first byte
    i32 stride = 0;       // bytes a row (the canvas width)
    i32 height = 0;       // canvas rows
    i32 x = 0;            // the column
    i32 y = 0;            // the first row (wrapped into 0..height - 1)
    i32 rows = 0;         // rows to convert
};

class tChartStream {
public:
    tChartStream();

    // 0 is taken as 1; v above 128 becomes v + v (v - 128) / 32 (rounded), at most 65535.
    // A changed scale makes the next conversion rebuild the maps.
    void SetScale(u16 scale);
    u16 Scale() const { return scale_; }
    // Selects a table (outside 0..22: table 0) and writes its colours to palette indexes
    // 188..252 of the current scheme; rebuilds the maps. Nothing when it is the present one
    // unless `force` (a custom table was reloaded).
    void SetColourTable(i32 index, const tColourTables& tables, bool force = false);
    i32 ColourTable() const { return tableIndex_; }
    // Stores gain and colour line and rebuilds the three maps.
    void Rebuild(u16 gain, u16 colourLine);
    // Rebuilds when the size differs from the last one.
    void Resize(i32 width, i32 height);

    // Converts a canvas column in place (each byte a raw sample, overwritten with its
    // colour); rebuilds the maps first when gain or colour line changed. Returns the rows
    // whose value reached the hit threshold (also kept as LastHitCount()).
    i32 ConvertColumn(const tCanvasColumn& column, const tColumnConversion& how);
    // ConvertColumn on a view's canvas found by its resource handle; 0 when none.
    i32 DrawViewColumn(const tHandle& canvas, i32 x, i32 y, i32 rows, const tColumnConversion& how);

    i32 LastHitCount() const { return lastHitCount_; }
    u8 BandColour(i32 band) const { return bands_[band].bandColour; }
    u8 BackgroundColour(i32 band) const { return bands_[band].backgroundColour; }
    const u8* Map(i32 band) const { return bands_[band].map; }

private:
    struct tBandMap {
        u8 map[256] = {};
        u8 lookup[256] = {}; // the map with values below the gain as background
        u8 bandColour = 0;
        u8 backgroundColour = 0;
    };

    i32 tableIndex_ = -1;
    u16 scale_ = 1;
    u16 colourLine_ = 0;
    i32 gain_ = -1; // -1: rebuild at the next conversion
    tBandMap bands_[3];
    u16 bandLength_[3] = {};
    tColourTable table_;
    i32 width_ = 0;
    i32 height_ = 0;
    i32 lastHitCount_ = 0;
};
