/*
 * Holds what a draw needs in a view, filled by SetSource, so that the overlay can later be drawn
 * into a rectangle given at that time.
 */
#include "services/overlay/overlay_view.h"

#include "services/overlay/overlay_draw.h"

void tOverlayView::SetSource(const tOverlayItemArray& set, tGraphicStream* stream, i32 originX, i32 originY) {
    items_ = set; // shares the set's buffer and takes its fields
    stream_ = stream;
    originX_ = originX;
    originY_ = originY;
}

tOverlayRectRecord OverlayRectOf(const tOverlayItemArray& set) {
    tOverlayRectRecord r;
    // Edges travel as u16 and DrawOverlayArray casts them back, so a left of -1 goes as 65535 and
    // returns as -1.
    r.x = u16(set.layout.left);
    r.y = u16(set.layout.top);
    r.right = u16(set.layout.right);
    r.bottom = u16(set.layout.bottom);
    return r;
}

void DrawOverlayArray(tOverlayView& view, const tOverlayRectRecord& rect, i32 style) {
    if (!view.stream_) return;
    view.items_.layout = {i16(rect.x), i16(rect.y), i16(rect.right), i16(rect.bottom)};
    DrawOverlayArray(view.items_, *view.stream_, style, view.originX_, view.originY_);
}
