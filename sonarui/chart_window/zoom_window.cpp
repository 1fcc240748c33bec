/*
 * Chooses the zoom level of a chart window and edits the offsets of the levels' windows in the
 * caller's view options; saving them is left to the caller. A row of one level covers two rows of
 * the next finer one, so offsets are carried between levels by shifts. The functions that change
 * offsets check their input before the first write, so a false result means the options are
 * untouched.
 */
#include "sonarui/chart_window/zoom_window.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr i32 kRows = kSonarReferenceRows;
// The band around the followed depth's row inside which a window stays where it is.
constexpr i32 kFollowBand = 10;

// Clamped before the cast, so the f64 is already within the level's range when it becomes an i16.
i16 HeldOffset(f64 offset, i32 level) {
    return i16(std::clamp(offset, 0.0, f64(MaxSonarZoomOffset(level))));
}

} // namespace

i16 SonarZoomLevel(u32 type, i16 storedLevel, bool zoomOff) {
    if (zoomOff) return 0;
    if (type == kSonarChartSplitZoomType && storedLevel < 1) return 1;
    return storedLevel;
}

i16 SonarZoomMoveLevel(u32 type, i16 storedLevel, bool zoomOff) {
    const i16 level = SonarZoomLevel(type, storedLevel, zoomOff);
    // With zoom off SonarZoomLevel returns 0 before it looks at the type, so the minimum of 1 is
    // applied again here.
    return type == kSonarChartSplitZoomType ? std::max<i16>(level, 1) : level;
}

bool MoveZoomWindowUp(tSonarViewOptions& v, i32 level, i32 rows) {
    if (level < 0 || level > kMaxSonarZoomLevel || v.zoomOffset[level] <= 0) return false;
    const i32 moved = std::max(v.zoomOffset[level] - rows, 0);
    v.zoomOffset[level] = i16(moved);
    for (i32 k = 0; k < level; ++k) {
        // A coarser window may not start below the moved one: level 2 moved to 300 holds level 1
        // to at most 150.
        const i32 limit = moved >> (level - k);
        if (v.zoomOffset[k] > limit) v.zoomOffset[k] = i16(limit);
    }
    for (i32 m = level + 1; m <= kMaxSonarZoomLevel; ++m) {
        // A finer window may not end below the moved one: level 1 moved to 100 ends at 580, or
        // 1160 on level 2, whose offset is then at most 680.
        const i32 bottom = (moved + kRows) << (m - level);
        if (kRows + v.zoomOffset[m] > bottom) v.zoomOffset[m] = i16(bottom - kRows);
    }
    return true;
}

bool MoveZoomWindowDown(tSonarViewOptions& v, i32 level, i32 rows) {
    if (level < 0 || level > kMaxSonarZoomLevel || v.zoomOffset[level] >= MaxSonarZoomOffset(level)) return false;
    const i32 moved = std::min(v.zoomOffset[level] + rows, MaxSonarZoomOffset(level));
    v.zoomOffset[level] = i16(moved);
    for (i32 k = 0; k < level; ++k) {
        const i32 bottom = (moved + kRows) >> (level - k);
        if (v.zoomOffset[k] + kRows < bottom) v.zoomOffset[k] = i16(bottom - kRows);
    }
    for (i32 m = level + 1; m <= kMaxSonarZoomLevel; ++m) {
        const i32 top = moved << (m - level);
        if (v.zoomOffset[m] < top) v.zoomOffset[m] = i16(top);
    }
    return true;
}

bool RescaleZoomOffsets(tSonarViewOptions& v, f32 oldEnd, f32 newEnd) {
    if (!std::isfinite(oldEnd) || !std::isfinite(newEnd) || oldEnd <= 0 || newEnd <= 0) return false;
    // An end going from 20 to 40 halves the offsets, which keeps the same depth at the window's
    // top.
    const f64 ratio = f64(oldEnd) / f64(newEnd);
    for (i32 level = 0; level < kSonarZoomLevels; ++level)
        v.zoomOffset[level] = HeldOffset(std::nearbyint(v.zoomOffset[level] * ratio), level);
    return true;
}

bool FollowDepthOffsets(tSonarViewOptions& v, f64 fraction, i32 margin) {
    if (!std::isfinite(fraction)) return false;
    for (i32 level = kMaxSonarZoomLevel; level >= 0; --level) {
        // The depth's row on the level's axis, held to a few axes either side so that the
        // rounding cannot overflow; the window's top that puts it `margin` above the bottom.
        const f64 row = std::clamp(f64(kRows << level) * fraction, -4.0 * kRows * 4, 8.0 * kRows * 4);
        const i32 target = std::clamp(margin - kRows + i32(std::round(row)), 0, MaxSonarZoomOffset(level));
        // With fraction 0.5, level 1 and margin 100, row is 480 and target 100: an offset of 0
        // moves to 90, one of 95 stays.
        i16& offset = v.zoomOffset[level];
        if (target < offset - kFollowBand) offset = i16(target + kFollowBand);
        else if (target > offset + kFollowBand) offset = i16(target - kFollowBand);
    }
    return true;
}
