/*
 * Keeps a list of occupied boxes and slides a label past them in one direction. Boxes have to be
 * added before the label is moved, as only those present are tested.
 */
#include "windows/window/label_keep_out.h"

#include "graphics/text/text_ink.h"
#include "windows/window/window_layer.h"

void tLabelKeepOut::Add(const tRect& box) {
    if (!box.IsValid() || count_ >= kCapacity) return;
    boxes_[count_++] = box;
}

const tRect* tLabelKeepOut::Met(const tRect& box) const {
    for (i32 i = 0; i < count_; ++i)
        if (InkBoxesMeet(box, boxes_[i], gap_)) return &boxes_[i];
    return nullptr;
}

bool MoveLabelClear(tRect& box, const tLabelKeepOut& keepOut, tLabelWay way, const tRect& room) {
    if (!box.IsValid()) return false;
    // Each move leaves the box it passed behind for good, so every box is passed once.
    for (i32 moves = 0; moves <= keepOut.Count(); ++moves) {
        const tRect* met = keepOut.Met(box);
        if (!met) break;
        const i32 gap = keepOut.Gap();
        i32 dx = 0, dy = 0;
        switch (way) {
        // With a gap of 2, met->top at 50 and box.bottom at 55, dy is 50 - 2 - 1 - 55 = -8, so the
        // bottom lands on 47.
        case tLabelWay::kUp: dy = met->top - gap - 1 - box.bottom; break;
        case tLabelWay::kDown: dy = met->bottom + gap + 1 - box.top; break;
        case tLabelWay::kLeft: dx = met->left - gap - 1 - box.right; break;
        }
        box.left += dx;
        box.right += dx;
        box.top += dy;
        box.bottom += dy;
    }
    // The room is checked only here, after the moves; on false the box keeps its moved position.
    return !keepOut.Met(box) && box.left >= room.left && box.right <= room.right && box.top >= room.top &&
           box.bottom <= room.bottom;
}

void KeepOutStatusLabel(tLabelKeepOut& keepOut) { keepOut.Add(StatusLabelArea()); }
