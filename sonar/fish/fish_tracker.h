// tFishTracker: the fish detector of one sonar channel. The column processing hands it
// every locked column between the surface row and the bottom row; it follows echo runs
// from column to column, classifies a run that ends by its size, may raise a fish alarm,
// and keeps the fish it found in a ring that the chart drawing shows as symbols.
//
// Not locked: the server's owner calls it under the server's mutex.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_rect.h"

class tGraphicStream;

inline constexpr i32 kFishMaxTargets = 30;
inline constexpr i16 kFishRingSize = 300;
inline constexpr u16 kFishNotFound = 65535;
inline constexpr i32 kFishClassCount = 4;
inline constexpr i32 kFishSymbolCount = 6;

// An echo run followed from column to column.
struct tFishTarget {
    u8 seen = 0;          // matched in the current column
    u16 columns = 0;      // columns seen
    i16 runStart = 0;     // rows of the run last matched
    i16 runEnd = 0;
    u32 strength = 0;     // sum of (byte - threshold) over all its runs
    i16 topRow = 0;       // the smallest run start
};

// A fish found.
struct tFishRecord {
    u32 column = 0;       // the column number it ended in
    u32 sizeClass = 0;    // 0..3
    u8 drawn = 0;         // set when a chart view drew its symbol
    f32 depth = 0;        // top row x units per row, in display units
};

struct tFishSymbolSize {
    u16 width = 0;
    u16 height = 0;
};

// Where DrawFish draws: a chart view's visible columns and rows.
struct tFishDrawArea {
    u32 firstColumn = 0;       // column number of the leftmost visible column
    u32 columnCount = 0;       // visible columns
    tIntPoint origin;          // canvas point of the first visible column's top row
    i32 topRow = 0;            // the view's top row (display rows)
    i32 heightRows = 0;        // rows shown
    f32 unitsPerRow = 1.0f;
    u32 symbolOffset = 0;      // 0 or 2: the symbol of row class + offset
    f32 verticalScale = 1.0f;  // display rows per canvas row
    i32 depthUnit = 0;         // record 4's depth unit: 0 feet, 1 fathoms, 2 metres
    // The canvas's columns and rows when it is a ring (a chart view's): what is drawn
    // past an edge comes in at the other. 0: no ring in that direction.
    i32 ringWidth = 0;
    i32 ringHeight = 0;
};

// How far right of its column a fish's symbol or depth reaches (and left, as far): a
// column drawn again must have the fish of this many columns either side drawn again
// over it.
inline constexpr i32 kFishDrawReach = 24;

// Where fish alarms go: tInterfaceAlarms::RaiseWithSound unless a test replaced it
// (null puts it back).
using tFishAlarmSink = void (*)(u32 alarmId);
void SetFishAlarmSink(tFishAlarmSink sink);

class tFishTracker {
public:
    tFishTracker();

    // One column: bytes of rows 0..kSonarDisplayRows-1, the gain byte, the surface and
    // bottom rows (clamped to the column), the column's number, whether found fish are
    // stored and whether their alarms are raised.
    void ProcessColumn(const u8* column, u8 gain, i32 surfaceRow, i32 bottomRow, u32 columnNumber,
                       bool store, bool alarm);
    // No open targets, an empty ring.
    void Reset();
    // Stores the four values and drops every open target (the threshold restarts at 250);
    // a changed first offset moves every stored depth by minus the change.
    void SetGeometry(f32 unitsPerRow, f32 firstOffset, f32 secondOffset, u8 showDepth);
    // Ring index of the oldest record whose column number is at least `column`;
    // kFishNotFound when the ring is empty or no record qualifies.
    u16 FindFirstAfter(u32 column) const;
    // The tail moves to the oldest record from `column` on (to the head when none).
    void DropBefore(u32 column);
    // Copies the records from `column` on, oldest first (depth plus the first offset);
    // returns how many were copied.
    u32 ReadFish(f32* depths, u32* classes, u32 maxCount, u32 column) const;
    // Draws the stored fish that fall into the area as symbols of image group 1 (and
    // their depths with the show-depth switch on), setting their drawn flags.
    void DrawFish(tGraphicStream& stream, const tFishDrawArea& area);
    // The six symbols' drawn sizes (server start).
    void LoadSymbolSizes();

    // --- Read by tests and the drawing ------------------------------------------------
    i16 TargetCount() const { return targetCount_; }
    const tFishTarget& Target(i32 i) const { return targets_[i]; }
    i32 Threshold() const { return threshold_; }
    // Records stored (0..kFishRingSize).
    i32 RecordCount() const { return count_; }
    const tFishRecord& Record(u16 ringIndex) const { return ring_[ringIndex % kFishRingSize]; }
    i16 Head() const { return head_; }
    i16 Tail() const { return tail_; }
    const tFishSymbolSize& SymbolSize(i32 i) const { return symbolSizes_[i]; }
    f32 UnitsPerRow() const { return unitsPerRow_; }
    f32 FirstOffset() const { return firstOffset_; }
    f32 SecondOffset() const { return secondOffset_; }
    u8 ShowDepth() const { return showDepth_; }

private:
    void TakeRun(i32 runStart, i32 runEnd, u32 strength, bool touches);
    void CloseUnseen(u32 columnNumber, bool store, bool alarm);
    void RemoveTarget(i32 i);
    void StoreFish(u32 columnNumber, u32 sizeClass, i16 topRow);
    void DrawDepth(tGraphicStream& stream, const tFishRecord& record, tIntPoint at, const tFishDrawArea& area) const;

    tFishSymbolSize symbolSizes_[kFishSymbolCount];
    tFishTarget targets_[kFishMaxTargets];
    i16 targetCount_ = 0;
    tFishRecord ring_[kFishRingSize];
    i16 head_ = 0;               // the newest record
    i16 tail_ = 1;               // the oldest record (head + 1 while the ring is empty)
    i16 count_ = 0;
    f32 unitsPerRow_ = 0;
    f32 firstOffset_ = 0;
    f32 secondOffset_ = 0;
    u8 showDepth_ = 0;
    i32 threshold_ = 250;
};

// The size class of a closed target: -1 for no fish (strength under 800 or fewer than 5
// columns), else 3 above 12800, 2 above 6400, 1 above 1600, 0.
i32 FishSizeClass(u32 strength, u32 columns);
// The alarm id of a symbol row (3, 3, 4, 5, 6, 6).
u32 FishAlarmId(i32 symbolRow);
