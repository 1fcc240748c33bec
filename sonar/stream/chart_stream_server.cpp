// The sonar server's chart-stream operations: colour tables, the rebuild's chart-stream
// steps and the drawing of each new column into the chart views.
#include "sonar/server/sonar_server.h"

#include "graphics/images/raw_image.h"
#include "graphics/server/graphics_server.h"
#include "graphics/package/package_graphics.h"
#include "sonar/gain/channel_clip_table.h"

namespace {

// What a column's record keeps of the readings that came with it.
struct tColumnReadings {
    u8 depthFound = 0;
    f32 depth = 0;
    f32 waterTemperature = kNoWaterTemperature;
};

// The depth finder's depth while it has the bottom (in simulation the replayed bottom,
// which decides the lock there), and the water temperature handed with the column.
tColumnReadings ColumnReadings(const tSonarServer& s, u32 channel) {
    tColumnReadings r;
    if (s.processing.channel[channel].locked) {
        r.depthFound = 1;
        r.depth = s.simulation.on ? s.processing.simulatedBottom.depth : s.processing.channel[channel].lastDepth;
    }
    const tSonarReading& water = s.readings.Temperatures().pairs[0];
    if (water.valid) r.waterTemperature = water.value;
    return r;
}

// The smallest shift s for which 1920 >> s is not above the canvas height.
i32 PrimaryRowShift(i32 height) {
    i32 s = 0;
    while (s < 31 && (kSonarDisplayRows >> s) > height) ++s;
    return s;
}

} // namespace

void tSonarServer::ApplyColourTable(const tSonarColourTable& record) {
    const i32 index = ColourTableForMode(record, AppliedColourScheme());
    for (tChartStream& stream : streams.channel) stream.SetColourTable(index, streams.tables);
    streams.bandColour = streams.channel[0].BandColour(0);
    streams.backgroundColour = streams.channel[0].BackgroundColour(0);
}

void tSonarServer::ApplyCustomColourTable(const tSonarPalette& palette) {
    if (palette.index < 0) return;
    streams.tables.SetCustomColourTable(palette);
    for (tChartStream& stream : streams.channel)
        if (stream.ColourTable() == kCustomColourTable) stream.SetColourTable(kCustomColourTable, streams.tables, true);
}

void tSonarServer::ApplyCustomBandColourTable(const tSonarPalettes& palettes) {
    if (palettes.palette[0].index < 0) return;
    streams.tables.SetCustomBandColourTable(palettes);
    for (tChartStream& stream : streams.channel)
        if (stream.ColourTable() == kCustomBandColourTable)
            stream.SetColourTable(kCustomBandColourTable, streams.tables, true);
}

void tSonarServer::RebuildChartStreams() {
    for (u32 c = 0; c < 2; ++c) streams.channel[c].SetScale(ChartStreamScale(record94[c]));
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* chart = charts.At(i);
        if (!chart || !chart->History() || chart->Channel() != channelIndex) continue;
        tPackageGraphics stream;
        stream.AttachCanvas(chart->Canvas());
        RedrawFromParent(chart, stream);
    }
}

u8 tSonarServer::ChannelBackground(u32 channel) const {
    return streams.channel[channel > 1 ? 0 : channel].BackgroundColour(0);
}

void tSonarServer::DrawNewColumn(i32 surfaceRow, i32 bottomRow) {
    CalculateTVG();
    const u32 c = channelIndex > 1 ? 0 : channelIndex;
    if (!processing.channel[c].locked) surfaceRow = bottomRow = 0;
    if (views.enableRequest) {
        EnableSecondChannelViews(views.channelOneDrawing == 0 ? 1 : 0);
        views.enableRequest = 0;
    }
    const tPingRow& row = pingRow[c];
    const tColumnReadings readings = ColumnReadings(*this, c);
    const u8 background = ChannelBackground(c);
    const u8* samples = processing.drawingColumn[c]; // the noise-suppressed copy

    // 1. The primary views take the raw samples and the column's record.
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* view = charts.At(i);
        if (!view || view->History() || view->Channel() != c) continue;
        tPackageGraphics stream;
        stream.AttachCanvas(view->Canvas());
        i16 width = 0;
        i16 height = 0;
        stream.GetCanvasSize(&width, &height);
        const i32 x = view->DrawColumn();
        const i32 shift = PrimaryRowShift(height);
        tRawImage image;
        if (height > 0 && image.SetPackedSize(PackImageSize(1, u32(height)))) {
            u8* pixels = image.data.Get();
            for (i32 r = 0; r < height; ++r) {
                const i64 s = i64(r) << shift;
                pixels[r] = s < kSonarDisplayRows ? samples[s] : background;
            }
            stream.DrawRawImage(x, 0, image, false);
        } else {
            stream.SetColor(0, background);
            stream.DrawVLineRaw(x, 0, height - 1);
        }
        if (!view->HasColumnRecords() || x >= view->Size()) continue;
        tChartViewEntry& entry = view->EntryAt(x);
        entry.sensitivityFloor = i16(row.sensitivityFloor);
        entry.sensitivity = i16(row.automaticSensitivity);
        entry.valueByte = readings.depthFound;
        entry.value = readings.depth;
        entry.clipFloor = i16(GetClipFloor(frequencyIndex));
        entry.surfaceRow = i16(surfaceRow);
        entry.bottomRow = i16(bottomRow);
        entry.bottomCanvasRow = height;
        entry.id = u32(view->ColumnCounter());
        view->SetColumnCounter(view->ColumnCounter() + 1);
        entry.rangeStart = record7.rangeStart;
        entry.rangeEnd = record7.rangeEnd;
        entry.sampleCount = u16(kSonarDisplayRows);
        entry.waterTemperature = readings.waterTemperature;
    }

    // 2. The primary views move on, so that the derived views below reach the column
    //    just drawn rather than running one column behind it. While a window holds the
    //    chart, what the windows look at stays where it is and the columns go on into
    //    the ring behind it.
    if (replayStatus != 0) {
        const bool hold = WindowFlag() != 0;
        for (u16 i = 0; i < charts.Count(); ++i) {
            tSonarChart* view = charts.At(i);
            if (!view || view->History() || view->Channel() != c) continue;
            const i16 drawn = view->DrawColumn();
            view->SetDrawColumn(drawn + 1);
            const tChartPosition write = view->WritePosition();
            // Held for a whole ring, the held newest column is gone: the newest follows again.
            const bool heldNewestGone = drawn == tSonarChart::WrapColumn(write.column - 1, view->Size());
            if (!hold || heldNewestGone) view->SetWritePosition({view->DrawColumn(), write.row});
            if (!hold) view->SetReadPosition({view->DrawColumn(), view->ReadPosition().row});
        }
    }

    // 3. The derived views follow the newest column (unless held), move their parent's
    //    read position to what they show and convert what they copy from it.
    for (u16 i = 0; i < charts.Count(); ++i) {
        tSonarChart* view = charts.At(i);
        if (!view || !view->History() || view->Channel() != c) continue;
        tPackageGraphics stream;
        stream.AttachCanvas(view->Canvas());
        ScrollDerivedView(view, view->TopRow(), stream);
    }
}
