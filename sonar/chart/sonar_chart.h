// tSonarChart: a chart view. A primary view keeps a ring of column records, one per
// canvas column; a derived view shows part of its parent primary view (its history).
//
// The lookups below work on the history: the parent's ring, its size (canvas width) and
// its positions. Ids are column numbers; -1 means not found, -2 none yet. Every
// operation runs under the sonar server's mutex.
//
// A primary view's positions: new columns go to its draw column, which moves on by one
// per column (the column at it is the oldest, overwritten next). The write position ends
// the history as the windows see it (its newest column is the one before it) and the read
// position ends the part a derived view shows. Both follow the draw column unless a window
// holds the chart (the server's hold flag): then the history's newest stays, the derived
// views move the read position over it as they scroll, and new columns go on into the
// ring behind them; the part shown moves on only when the ring wraps onto it, oldest
// first.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/handle.h"
#include "kernel/resource_object.h"
#include "kernel/types.h"
#include "sonar/chart/chart_view_entry.h"

class tSonarChart;
using tSonarChartRef = tCountedRef<tSonarChart, DeleteResourceObject>;

// Who a chart asks to forget it when its last handle lets go (the sonar server).
class tChartRegistry {
public:
    virtual void RemoveChart(tSonarChart* chart) = 0;

protected:
    ~tChartRegistry() = default;
};

// A ring position: a column (0..size - 1) and a row half.
struct tChartPosition {
    i16 column = 0;
    i16 row = 0;
};

// The column numbers shown at the two ends of a view.
struct tChartIdPair {
    i32 first = -2;
    i32 second = -2;
    bool operator==(const tChartIdPair&) const = default;
};

struct tChartShape {
    u16 owner[2] = {};
    i16 width = 0;  // canvas columns: the size of the ring
    i16 height = 0; // canvas rows
    i16 shownWidth = 0; // the span
    i16 shownHeight = 0;
    u8 scaledFlag = 0;
    u8 second = 0;
};

struct tChartViewCount {
    u16 size = 0;
    u16 position = 0;
    u16 span = 0;
};

// A queried column of its record: the value byte (1 when the depth finder had the
// bottom), the value (that depth in feet) and the water temperature (degrees Celsius;
// kNoWaterTemperature when none came with the column).
struct tChartColumnValue {
    u8 valueByte = 0;
    f32 value = 0;
    f32 waterTemperature = kNoWaterTemperature;
};

class tSonarChart : public tResourceObject {
public:
    explicit tSonarChart(const tChartShape& shape);
    ~tSonarChart() override = default;

    // Gives a primary view its ring of `width` records; false when the heap cannot.
    bool MakeColumnRecords();
    // Makes this a derived view of `parent` (null: none).
    void SetParent(tSonarChart* parent) { parent_.Assign(parent); }
    // The registry that Destroy tells.
    void SetRegistry(tChartRegistry* registry) { registry_ = registry; }
    // Removes the chart from its registry.
    void Destroy() override;

    // A column half brought into 0..size - 1 by adding or subtracting the size once.
    static i16 WrapColumn(i32 column, i16 size);

    // Ring positions; the column half is wrapped into the ring on the way in.
    tChartPosition WritePosition() const { return write_; }
    tChartPosition ReadPosition() const { return read_; }
    void SetWritePosition(tChartPosition p);
    void SetReadPosition(tChartPosition p);
    // A primary view's ring column for the next new column (wrapped on the way in).
    i16 DrawColumn() const { return drawColumn_; }
    void SetDrawColumn(i32 column) { drawColumn_ = WrapColumn(column, Size()); }

    i16 Size() const { return shape_.width; }
    i16 Span() const { return shape_.shownWidth; }
    const tChartShape& Shape() const { return shape_; }
    u8 ScaledFlag() const { return shape_.scaledFlag; }
    u32 Channel() const { return channel_; }
    void SetChannel(u32 channel) { channel_ = channel; }
    tSonarChart* History() const { return parent_.Get(); }
    bool HasColumnRecords() const { return !records_.IsNull() && shape_.width > 0; }

    // Column record i of the ring (i below Size(), records made).
    tChartViewEntry& EntryAt(i32 i) const { return *records_.At(u32(i)); }

    tChartIdPair ShownPair() const { return shown_; }
    void SetShownPair(tChartIdPair pair) { shown_ = pair; }
    tChartIdPair DrawnPair() const { return drawn_; }

    i32 ColumnCounter() const { return columnCounter_; }
    i16 TopRow() const { return topRow_; }
    u16 Level() const { return level_; }
    f32 RowScale() const { return rowScale_; }
    u16 Frequency() const { return frequency_; }
    const tHandle& Canvas() const { return canvas_; }

    // --- Set up, moved and exchanged by the chart views (sonar/views/) ----------------
    void SetShape(const tChartShape& shape) { shape_ = shape; }
    void SetDrawnPair(tChartIdPair pair) { drawn_ = pair; }
    void SetTopRow(i16 row) { topRow_ = row; }
    void SetLevel(u16 level) { level_ = level; }
    void SetRowScale(f32 scale) { rowScale_ = scale; }
    void SetFrequency(u16 frequency) { frequency_ = frequency; }
    void SetColumnCounter(i32 counter) { columnCounter_ = counter; }
    tHandle& CanvasHandle() { return canvas_; }

    // --- Lookups in the history -------------------------------------------------

    // The column number of history entry i; -1 with no history or i outside the ring.
    i32 EntryId(i32 i) const;
    // The index of the first history entry with that id; -1 when none.
    i32 FindViewIndex(i32 id) const;
    // The ids of the entries before and after the history's read position.
    tChartIdPair NeighbourIds() const;
    // The history's size, how far back from the newest column the shown part's oldest
    // column lies (the span when the newest is shown) and the span.
    tChartViewCount ViewCount() const;
    // A wanted pair (x, y) kept within the history's newest and oldest ids: the column
    // before its write position and the one after its draw column (the column at the draw
    // column is the next overwritten).
    tChartIdPair ClampPair(i32 x, i32 y) const;
    // Shows the newest span of the history.
    void ShowNewest();
    // Scrolls the shown part by d columns when d fits the history; else nothing.
    void ScrollBy(i32 d);
    // Moves the history's read position to the shown part (clamping it first): just
    // after the newer of the two shown columns.
    void MoveReadToShown();
    // The index of the column k columns before the history's read position, the end of
    // the part shown (k cut to 0..size - 1), with its value; -1 and a 0 byte with no
    // history.
    i32 QueryColumn(i32 k, tChartColumnValue& out) const;
    // The water temperatures of the `count` columns before the history's read position,
    // newest first (at most the history's size); the number written, 0 with no history.
    i32 ReadTemperatures(f32* out, i32 count) const;

private:
    i32 NewestId() const;
    i32 OldestId() const;

    tChartShape shape_;
    tChartPosition write_;
    tChartPosition read_;
    i16 drawColumn_ = 0;
    tChartIdPair shown_;
    tChartIdPair drawn_;
    i16 topRow_ = 0;
    tSonarChartRef parent_;
    tHandle canvas_;
    u16 level_ = 0;
    f32 rowScale_ = 0;
    u16 frequency_ = 0;
    u32 channel_ = 0;
    i32 columnCounter_ = 0;
    tArray<tChartViewEntry> records_;
    tChartRegistry* registry_ = nullptr;
};
