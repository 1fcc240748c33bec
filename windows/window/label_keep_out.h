// Keeping labels off one another: the boxes a window's labels keep clear of, and moving
// a label's ink box (graphics/text/text_ink.h) past them.
//
// A window collects what must stay readable (the status label, data boxes, read-outs,
// labels already placed), then places each lower-priority label: where it meets one of
// them it moves the way the window chooses for it, and when that takes it out of its
// room it is left out.
#pragma once

#include "lib/math/geometry_rect.h"

// Labels stand at least this many pixels apart, unless a keep-out asks for less.
inline constexpr i32 kLabelGap = 2;

class tLabelKeepOut {
public:
    static constexpr i32 kCapacity = 64;

    explicit tLabelKeepOut(i32 gap = kLabelGap) : gap_(gap) {}
    i32 Gap() const { return gap_; }

    // Adds a box; invalid ones, and any past the capacity, are not kept.
    void Add(const tRect& box);
    // The first box that `box` meets or comes within the gap of; null when none.
    const tRect* Met(const tRect& box) const;
    i32 Count() const { return count_; }

private:
    tRect boxes_[kCapacity];
    i32 count_ = 0;
    i32 gap_ = kLabelGap;
};

enum class tLabelWay { kUp, kDown, kLeft };

// Moves `box` the given way, each time just past the box of `keepOut` it meets, until it
// meets none. True when it then lies inside `room`; false when the moves took it out.
bool MoveLabelClear(tRect& box, const tLabelKeepOut& keepOut, tLabelWay way, const tRect& room);

// The status label's box (window_layer.h) while one shows: what every window's labels
// keep clear of, as it is drawn over them.
void KeepOutStatusLabel(tLabelKeepOut& keepOut);
