// What a sonar window keeps of its overlays: the overlay view (its items, the canvas they
// are drawn on and a data value record) and the overlay rectangle record (the layout
// rectangle of the pane the items go in).
//
// The window loads its set (LoadOverlayArray), copies the set's rectangle into its record
// (OverlayRectOf), hands the set to its view (SetSource) and, when a pane draws, stores the
// pane's rectangle in the record and calls DrawOverlayArray(view, record, style), style
// being the item variant of overlay_draw.h.
#pragma once

#include "graphics/stream/graphic_stream.h"
#include "services/data/data_value.h"
#include "services/overlay/overlay_item_array.h"

struct tOverlayRectRecord {
    u32 word = 0;
    u16 x = 0;
    u16 y = 0;
    u16 right = 479;
    u16 bottom = 479;
    u32 words[2] = {};
    u8 flag = 1;
};

class tOverlayView {
public:
    // The view shares the set's items; the stream (the window's, not owned) and the
    // canvas's top-left corner in screen units say where they are drawn.
    void SetSource(const tOverlayItemArray& set, tGraphicStream* stream, i32 originX = 0, i32 originY = 0);

    tOverlayItemArray& Items() { return items_; }
    tGraphicStream* Stream() const { return stream_; }

    tDataValue value; // an empty record (type 9)
    u8 flag = 1;

private:
    tOverlayItemArray items_;
    tGraphicStream* stream_ = nullptr;
    i32 originX_ = 0;
    i32 originY_ = 0;

    friend void DrawOverlayArray(tOverlayView& view, const tOverlayRectRecord& rect, i32 style);
};

// The set's layout rectangle as a rectangle record.
tOverlayRectRecord OverlayRectOf(const tOverlayItemArray& set);

// Lays the view's items out in the record's rectangle and draws them on the view's
// stream in the style's variant (nothing without a stream).
void DrawOverlayArray(tOverlayView& view, const tOverlayRectRecord& rect, i32 style);
