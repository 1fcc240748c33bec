// The sonar server's column handler: one column of the current channel through the
// column processor, the fish detection and the chart views, and the notices it makes.
#include "sonar/server/sonar_server.h"

#include "kernel/kernel_lock.h"
#include "kernel/trace.h"
#include "lib/math/math_round.h"
#include "sonar/gain/sensitivity_gain.h"
#include "sonar/records/sonar_record_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct tColumnChannel {
    u32 channel = 0;
    u32 frequency = 0;
};

// Reads both indices under one kernel lock, so a tick cannot change one between the reads. An
// index out of range becomes 0: channel stays within 0..1 for the per-channel arrays, frequency
// within 0..4.
tColumnChannel CurrentChannel(const tSonarServer& s) {
    tKernelLockGuard tickWrites;
    return {s.channelIndex < 2 ? s.channelIndex : 0, s.alternateIndex < 5 ? s.alternateIndex : 0};
}

// A depth as a display row of the range, kept inside the 1920-row column: a depth above
// the range top is row 0, one below the bottom row 1920.
u16 RowOf(f32 depth, f32 top, f32 unitsPerRow) {
    // Written as a negated comparison so that a NaN scale also gives row 0.
    if (!(unitsPerRow > 0.0f) || !std::isfinite(unitsPerRow)) return 0;
    // With top 10 and 0.05 units per row, depth 30 gives row 400; depth 120 gives 2200, cut to
    // 1920, one past the last row.
    return u16(std::clamp(RoundToInt((depth - top) / unitsPerRow), 0, kSonarDisplayRows));
}

u8 NoiseByte(const tSampleProcessor& p) {
    const tMovingAverage& noise = p.autoSensitivity.noiseAverage;
    if (noise.IsEmpty()) return 0;
    return u8(std::clamp(RoundToInt(noise.ScaledMean()), 0, 255));
}

// The flag is cleared and the limits copied under one kernel lock, so a change flagged afterwards
// is saved with the next column. The record is written after that lock is released.
void SaveLimitsWhenChanged(tSonarServer& s) {
    tSonarRecord77 limits;
    {
        tKernelLockGuard tickWrites;
        if (!s.limitsChanged) return;
        s.limitsChanged = 0;
        limits = s.limits;
    }
    PutSonarRecord(kSonarLimitsRecord, PresetItem(s.presetIndex), limits, EncodeRecord77);
}

} // namespace

// Holds the server mutex for the column's work. Every call counts in received, even with the sonar
// off or the column skipped; processed counts just the columns that went through the processor.
void tSonarServer::ProcessColumn() {
    {
        tMutexGuard hold(Mutex());
        SaveLimitsWhenChanged(*this);
        const tColumnChannel now = CurrentChannel(*this);
        const u32 c = now.channel;
        const u32 f = now.frequency;
        tChannelProcessing& ch = processing.channel[c];
        tSampleProcessor& processor = processing.processor[c];
        const bool simulating = simulation.on != 0;

        if (simulating) {
            ch.measuredSensitivity = ch.locked ? u16(GainToSensitivity(processor.bottomEchoLevel, f)) : 0;
            ch.gain = SensitivityToGain(ch.sensitivitySetting, f);
        }

        // With a settleCount of 3, calls that find received at 0 to 3 are passed over, and the one
        // that finds 4 is the first that can be processed.
        if (!(record7.sonarOn && ch.received > ch.settleCount)) {
            ApplyChartSpeed(c);
        } else if (ch.skipCountdown != 0) {
            --ch.skipCountdown;
        } else {
            const f32 top = record7.rangeStart;
            const f32 bottom = record7.rangeEnd;
            const f32 unitsPerRow = rangePerSample;
            u8* display = displayColumn[c];
            u8* raw = rawColumn[c];
            if (simulating) {
                ch.lastRangeBottom = bottom;
                // The replay placed the display column; the raw samples above the range
                // top are not looked at.
                if (top > 0.0f && bottom > 0.0f) {
                    // Top 25 and bottom 100 clear the first quarter of the samples; the clamp
                    // keeps the count inside the array when top lies beyond bottom.
                    const i32 k = std::clamp(RoundToInt(top / (bottom / f32(kSonarRawSamples))), 0, kSonarRawSamples);
                    std::memset(raw, 0, size_t(k));
                }
            }

            tProcessorColumn column;
            column.display = display;
            column.unitsPerRow = unitsPerRow;
            column.top = top;
            column.bottom = bottom;
            column.frequency = f;
            column.raw = raw;
            // Raw samples run from depth 0 to the range bottom, while rows start at top. A bottom
            // of 0 or less makes the processor ignore the column and report no lock.
            column.unitsPerSample = bottom / f32(kSonarRawSamples);
            column.noiseByte = NoiseByte(processor);
            column.scoreView = processing.scoreViewOn != 0;
            tProcessorContext context;
            context.preset = presetIndex;
            context.simulation = simulating;
            context.scoreView = &processing.scoreView;
            tProcessorResult out;
            bool locked = processor.ProcessColumn(column, context, out);

            if (simulating) {
                // In simulation the lock comes from NoteSimulatedDepth, not from the processor. A
                // simulated depth of 99 in a range ending at 100 draws the bottom at 100, since 99
                // + 2 passes the end.
                const tSimulatedBottom& simulated = processing.simulatedBottom;
                locked = simulated.shown != 0;
                if (simulated.depth + 2.0f > bottom && locked) out.drawnBottom = bottom;
            }
            if (!locked) out.surface = 0.0f;
            if (simulating && processing.simulatedBottom.surfaceBand) out.surface = 6.8f;
            ch.locked = locked ? 1 : 0;

            const u16 surfaceRow = RowOf(out.surface, top, unitsPerRow);
            u16 bottomRow = RowOf(out.drawnBottom, top, unitsPerRow);
            if (bottomRow == 0) bottomRow = 1;
            ch.surfaceRow = surfaceRow;
            ch.bottomRow = bottomRow;

            if (!column.scoreView) {
                tSampleHistory& history = sampleHistory[c][0];
                if (history.SmoothingFirstPass()) {
                    ResetRowSmoothing(&displaySmoothing);
                    history.SetSmoothingFirstPass(false);
                }
                SmoothRow(&displaySmoothing, display, kSonarDisplayRows, i32(ch.historyLevel) + 1, bottom);
            }

            ch.lastDepth = out.depth;
            u8 noiseFloor[kSonarDisplayRows];
            sampleHistory[c][0].FloorLevels(noiseFloor);
            tSonarRangeCells cells;
            cells.row = display;
            cells.flag = ch.gain;
            cells.cellStart = surfaceRow;
            cells.cellEnd = bottomRow;
            cells.rangeStart = top;
            cells.rangeEnd = bottom;
            cells.alternateIndex = alternateIndex;
            cells.channelIndex = c;
            cells.noiseFloor = noiseFloor;
            cells.bottomLocked = ch.locked;
            lists.BroadcastRangeCells(cells);

            // Noise suppression works on this copy, so displayColumn keeps the rows just
            // broadcast, and the fish detection reads the copy after any suppression.
            u8* drawing = processing.drawingColumn[c];
            std::memcpy(drawing, display, kSonarDisplayRows);
            if (!column.scoreView && (record5.d || record5.e))
                sampleHistory[c][0].SuppressNoiseFloor(drawing, ch.gain, locked ? bottomRow : kSonarDisplayRows);
            if (locked) DetectFish(c, drawing, ch.gain, surfaceRow, bottomRow, NextColumnNumber(c));
            DrawNewColumn(surfaceRow, bottomRow);

            ++ch.processed;
            // Must follow the copy and the broadcast, since below speed 8 it zeroes the display
            // and raw buffers.
            ApplyChartSpeed(c);
            if (!simulating) PublishDepth(out.depth, locked ? 1 : 0, f);
            lists.BroadcastChartUpdate();
        }
        ++ch.received;
    }
    // Raised last, once the column's work is done and the mutex released, and also when the column
    // was skipped.
    tKernelLockGuard tickSees;
    columnReady = 1;
}

void tSonarServer::ApplyChartSpeed(u32 channel) {
    const u32 c = channel < 2 ? channel : 0;
    const u16 speed = std::min<u16>(record7.chartSpeed, 8);
    if (speed != 8) {
        std::memset(displayColumn[c], 0, sizeof displayColumn[c]);
        std::memset(rawColumn[c], 0, sizeof rawColumn[c]);
    }
    // Speed 8 lets every column through; speed 6 sets 2, so two are skipped and one in three is
    // processed; speed 0 gives one in nine.
    processing.channel[c].skipCountdown = u16(8 - speed);
}

void tSonarServer::ResetChannelProcessing(u32 channel) {
    const u32 c = channel < 2 ? channel : 0;
    processing.channel[c] = tChannelProcessing{};
    processing.processor[c].Reset();
}

// ProcessColumn takes shown as the lock during simulation. A depth that is not finite is stored as
// 0, so an infinite one cannot force the drawn bottom to the range end.
void tSonarServer::NoteSimulatedDepth(f32 depth, u8 valid) {
    processing.simulatedBottom.depth = std::isfinite(depth) ? depth : 0.0f;
    processing.simulatedBottom.shown = valid ? 1 : 0;
}

void tSonarServer::SetByteBlock(const u8 (&values)[9]) {
    tMutexGuard hold(Mutex());
    processing.byteBlock.first = values[0];
    std::memcpy(processing.byteBlock.rest, values + 1, 8);
}

void tSonarServer::GetByteBlock(u8 (&values)[9]) {
    tMutexGuard hold(Mutex());
    values[0] = u8(processing.byteBlock.first);
    std::memcpy(values + 1, processing.byteBlock.rest, 8);
}
