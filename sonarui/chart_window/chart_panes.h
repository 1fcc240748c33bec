// Which panes a sonar chart window of each type draws and what each pane shows: one pane
// over the whole window, or two side by side (the right one first) split at
// xs = x + w / 2 for the split-zoom and split-frequency types.
#pragma once

#include "kernel/types.h"

struct tChartPane {
    i32 x = 0, y = 0, w = 0, h = 0;
    i16 level = 0;
    u8 view = 0;           // 0 the primary chart view, 1 the secondary one
    u32 channel = 0;       // the frequency index the pane shows
    u8 columnSlot = 0;     // the latest-column slot and the history the bar measures
    bool amplitude = false;
    bool overlays = false;
    bool zoomBar = false;
    bool alarmColumn = false;
    bool zoomLabel = false;
    bool frequencyLabel = false;
    bool scaleFont = false;  // the larger scale label font at full range
};

// What the pane choice depends on besides the window's place.
struct tChartPaneInputs {
    u32 type = 0;
    i16 effectiveLevel = 0;
    u32 channelB = 0;          // record 5's b: the primary channel's frequency
    u32 channelC = 0;          // record 5's c: the second channel's frequency
    bool amplitude = false;    // f8
    bool zoomBar = false;      // f5
    bool alarmColumn = false;  // f6 or f10
    bool dualChannel = false;  // the model has two channels: frequency labels
};

inline constexpr i32 kMaxChartPanes = 2;

// The panes in drawing order; their count (0 for a type outside 1000..1004).
i32 ChartPanesOf(const tChartPaneInputs& in, i32 x, i32 y, i32 w, i32 h, tChartPane (&out)[kMaxChartPanes]);

// The split column of a two-pane window.
constexpr i32 SplitColumn(i32 x, i32 w) { return x + (w >> 1); }
