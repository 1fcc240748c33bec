// The zoom windows of the sonar chart: level L shows 480 of the 480 × 2^L rows of the
// zoomed depth axis, from the level's offset on. Moving one level's window drags the
// others along so that every level's window keeps covering the moved one's depths.
#pragma once

#include "kernel/types.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"

inline constexpr u32 kSonarChartNarrowType = 1000;
inline constexpr u32 kSonarChartFullType = 1001;
inline constexpr u32 kSonarChartFullType2 = 1002;
inline constexpr u32 kSonarChartSplitZoomType = 1003;
inline constexpr u32 kSonarChartSplitFrequencyType = 1004;

// The level the panes show: 0 with zoom off (f10), else the stored level, at least 1 for
// a split-zoom window (its left pane is always zoomed).
i16 SonarZoomLevel(u32 type, i16 storedLevel, bool zoomOff);
// The level whose window the Up and Down keys move: as SonarZoomLevel, but a split-zoom
// window moves its 2X window even with zoom off.
i16 SonarZoomMoveLevel(u32 type, i16 storedLevel, bool zoomOff);

// Moves level `level`'s window up (towards the surface) by `rows`, not above row 0, and
// the other levels' windows with it. False (nothing moved) when it is at the top already.
bool MoveZoomWindowUp(tSonarViewOptions& v, i32 level, i32 rows);
// Moves it down, not past the last window of its level. False when it is there already.
bool MoveZoomWindowDown(tSonarViewOptions& v, i32 level, i32 rows);

// A range end change with the range-follow flag set: each offset × old end / new end,
// rounded to the nearest (ties to even) and held within its level. An end that is not a
// positive finite number on either side keeps the offsets (false).
bool RescaleZoomOffsets(tSonarViewOptions& v, f32 oldEnd, f32 newEnd);

// The auto range's following: with the depth at `fraction` of the range (0 top, 1
// bottom), each level's window is moved, only when the depth's row leaves a band of ±10
// rows around the row `margin` rows above the window's bottom, to that band's edge. A
// fraction that is not finite moves nothing (false).
bool FollowDepthOffsets(tSonarViewOptions& v, f64 fraction, i32 margin);
