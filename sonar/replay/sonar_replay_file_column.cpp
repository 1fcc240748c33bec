// Columns from a replayed log: the search for the next acceptable record, reading
// forwards or (while rewinding) backwards, and what an accepted record posts.
#include "sonar/replay/sonar_replay.h"

#include "sonar/replay/compressed_record.h"
#include "sonar/replay/sonar_replay_posts.h"

#include <cmath>

namespace {

// The device whose logs play back and forth instead of starting over at the end.
constexpr i32 kRewindingDevice = 1;
// Check values of this magnitude or more mark a record written while the unit was not
// pinging.
constexpr i64 kCheckValueLimit = 19970326;
// On the rewinding device a depth past this is shown as kDeviceDepthShown.
constexpr f32 kDeviceDepthLimit = 100.0f;
constexpr f32 kDeviceDepthShown = 44.5f;
constexpr f32 kShallowestRangeEnd = 5.0f;

bool Acceptable(const tSonarLogRecord& r) {
    if (!std::isfinite(r.rangeStart) || !std::isfinite(r.rangeEnd)) return false;
    if (!(r.rangeStart >= 0.0f && r.rangeStart < r.rangeEnd && r.rangeEnd > kShallowestRangeEnd)) return false;
    const i64 check = r.checkValue;
    return r.check == 0 || (check < 0 ? -check : check) < kCheckValueLimit;
}

} // namespace

bool tSonarReplay::ReadRecord(tSonarLogRecord& record, i32* count, tColumnRange* range) {
    *count = 0;
    if (!ReadSonarLogRecord(file_, record)) return false;
    *range = tColumnRange{record.rangeStart, record.rangeEnd};
    if (!Acceptable(record)) return true;
    if (header_.compressedSamples) {
        if (!ReadCompressedColumn(file_, header_.recordSize, header_.compressedSamples, samples_, work_)) return false;
        *count = i32(header_.compressedSamples);
    } else {
        u16 kept = 0;
        if (!ReadSonarLogPlainColumn(file_, header_.recordSize, record, samples_, u16(sizeof samples_ - 1), &kept))
            return false;
        *count = kept;
        range->end = record.rangeEnd; // lowered when the column was cut short
    }
    return true;
}

tReplayNext tSonarReplay::NextFromFile(const tReplayColumnContext& ctx) {
    i32 size = header_.recordSize;
    i32 first = header_.dataStart;
    i32 end = first + header_.recordCount * size;
    const bool rewindingDevice = file_.GetDeviceId() == kRewindingDevice;
    // One pass there and back reaches every record from any position, whichever way the
    // log plays; a search that finds nothing in it ends the replay.
    const i32 searchLimit = 2 * header_.recordCount;
    i32 searched = 0;
    i32 position = file_.Position();
    for (;;) {
        if (rewinding_) {
            position -= 2 * size;
            if (position < first) position = atEnd_ ? first : end - size;
            if (position == first && atEnd_) rewinding_ = false; // back at the start: forwards again
        }
        if (position < first || position + size > end) {
            if (rewindingDevice && !rewinding_) {
                atEnd_ = true;
                rewinding_ = true;
                position = end;
                continue;
            }
            // Elsewhere the log starts over from its header (read again: the file may
            // have changed); the search limit still ends a log without a good record.
            if (!ReadHeader()) {
                StopWithReason("bad header");
                return tReplayNext{false, true};
            }
            size = header_.recordSize;
            first = header_.dataStart;
            end = first + header_.recordCount * size;
            position = first;
            continue;
        }
        if (searched++ >= searchLimit) {
            StopWithReason("no acceptable record");
            return tReplayNext{false, true};
        }
        if (file_.Position() != position) file_.Seek(position);
        tSonarLogRecord record;
        i32 count = 0;
        tColumnRange range;
        if (!ReadRecord(record, &count, &range)) {
            StopWithReason("read error");
            return tReplayNext{false, true};
        }
        position += size;
        if (!Acceptable(record)) continue;

        f32 depth = record.depth;
        u8 valid = record.depthValid;
        if (!std::isfinite(depth)) {
            depth = 0.0f;
            valid = 0;
        } else if (rewindingDevice && depth > kDeviceDepthLimit) {
            depth = kDeviceDepthShown;
        }
        PlaceReplayColumn(ctx, samples_, count, range);
        PostReplayDepth(ctx.sonarMailbox, depth, valid, record.depthFlag ? 1 : 0);
        sensors_.Take(record);
        PostReplayTemperatures(ctx.sonarMailbox, sensors_.Temperatures());
        PostReplaySpeed(ctx.sonarMailbox, sensors_.Speed());
        return tReplayNext{PostReplayScrollChart(ctx.sonarMailbox), false};
    }
}
