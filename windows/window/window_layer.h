// The window layer's global values: adjust mode, the layout metrics, the stored error
// codes and the language the windows show. All belong to the GroupManager task, which
// runs every window.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

// ---- Adjust mode --------------------------------------------------------------------------
// While set, arrow presses move the current layout item instead of reaching the windows.
void SetAdjustMode(bool on);
bool AdjustMode();
// Adjust-mode steps and their bound.
inline constexpr i32 kAdjustStep = 5;
inline constexpr i32 kAdjustBound = 120;

// ---- Layout metrics -----------------------------------------------------------------------
struct tLayoutMetrics {
    u16 margin = 0;
    u16 spacing = 0;
    u16 titleRowHeight = 0;
    u16 wideRowHeight = 0;
    u16 buttonRowHeight = 0;
    u16 columnWidth = 0;
    u16 controlRowHeight = 0;
    u16 dialogFont = 0;
};
// Sets the metrics the first time (the first window's constructor does so, before any
// layout uses them); later calls change nothing.
void SetLayoutMetricsOnce();
// The metrics, set first when nothing did yet.
const tLayoutMetrics& LayoutMetrics();
// True once they were set.
bool LayoutMetricsSet();

// ---- Status label ------------------------------------------------------------------------
// Where the GroupManager's status label (Standby, battery, Demo Mode, Simulating) stands:
// inside the title bar's height at the screen's right end; invalid while none shows.
// Window titles are cut before it.
void SetStatusLabelArea(const tRect& area);
tRect StatusLabelArea();
// Room left between a cut title and the label.
inline constexpr i32 kTitleGapBeforeStatus = 4;

// ---- Stored error codes -------------------------------------------------------------------
// Five codes that, once any is non-zero, a window's AfterDraw shows one time with "Please
// call customer service!". Nothing fills them in a run; tests do.
inline constexpr u32 kStoredErrorCodeCount = 5;
u32* StoredErrorCodes();
// True once the message was shown.
bool ErrorMessageShown();
void MarkErrorMessageShown();

// ---- Language -----------------------------------------------------------------------------
// The language index windows pick their texts with (record 64; 29 = none chosen, shown as
// English).
void SetWindowLanguage(u32 language);
u32 WindowLanguage();

// Everything back to its state at start: adjust mode off, the metrics not set, no stored
// error codes, no language, no hooks, requests or factory. The initializer list runs it,
// so that a unit booted again in one process starts from the same values.
void ResetWindowLayer();
inline void ResetWindowLayerForTests() { ResetWindowLayer(); }
