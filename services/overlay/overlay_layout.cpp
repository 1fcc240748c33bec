/*
 * Finds places for the drawn items by trying a limited set of spots around those already placed.
 * LayoutOverlayItems feeds one tPlacer the keep-out area and then the items in array order, so
 * earlier items hold their ground and later ones give way. The placer writes the chosen place into
 * the item and records its rectangle as an obstacle for the next. Widths and heights must be
 * measured beforehand. Edges are inclusive throughout, which is where the + 1 and - 1 terms come
 * from.
 */
#include "services/overlay/overlay_layout.h"

namespace {

i32 Clamp(i32 v, i32 low, i32 high) { return v < low ? low : v > high ? high : v; }

struct tArea {
    i32 left, top, right, bottom;
};

// The layout rectangle inset, within the screen's units.
tArea InnerArea(const tOverlayRect& r) {
    // The full screen rectangle, 0 to 479, becomes 5 to 474.
    tArea a{r.left + kOverlayLayoutInset, r.top + kOverlayLayoutInset, r.right - kOverlayLayoutInset,
            r.bottom - kOverlayLayoutInset};
    a.left = Clamp(a.left, 0, kOverlayScreenUnits);
    a.top = Clamp(a.top, 0, kOverlayScreenUnits);
    // Clamped from the left edge up, so a rectangle too small for the inset shrinks to one unit
    // and never turns inside out.
    a.right = Clamp(a.right, a.left, kOverlayScreenUnits);
    a.bottom = Clamp(a.bottom, a.top, kOverlayScreenUnits);
    return a;
}

i32 Extent(i16 size) { return size > 0 ? size : 1; }

class tPlacer {
public:
    explicit tPlacer(const tArea& area) : area_(area) {}

    void Place(tOverlayItem& item) {
        const i32 w = Extent(item.width), h = Extent(item.height);
        // A place that still fits is kept, so items do not jump about when the layout runs again.
        if (Free(item.x, item.y, w, h)) {
            Keep(item);
            return;
        }
        const bool right = item.Has(kOverlayOppositeSide);
        i32 bestX = 0, bestY = 0;
        bool found = false;
        auto consider = [&](i32 x, i32 y) {
            if (!Free(x, y, w, h)) return;
            if (!found || Better(x, y, bestX, bestY, w, right)) bestX = x, bestY = y, found = true;
        };
        // The corner on the item's own side: in an area from 5 to 474, a right-hand item 66 wide
        // starts at 409 and ends at 474.
        consider(right ? area_.right - w + 1 : area_.left, area_.top);
        for (i32 k = 0; k < placedCount_ && k < kOverlayLayoutPasses; ++k) {
            const tOverlayRect& n = placed_[k];
            // A neighbour ending at 70 gives 76, leaving units 71 to 75 free. On the other side, a
            // neighbour starting at 409 puts an item 66 wide at 338, ending at 403.
            const i32 besideRight = n.right + 1 + kOverlayLayoutGap;
            const i32 besideLeft = n.left - kOverlayLayoutGap - w;
            const i32 below = n.bottom + 1 + kOverlayLayoutGap;
            // Four spots per neighbour: beside it at its own top, under it with the side edges
            // aligned, beside it at the top of the area, and under it at the area's edge.
            consider(right ? besideLeft : besideRight, n.top);
            consider(right ? n.right - w + 1 : n.left, below);
            consider(right ? besideLeft : besideRight, area_.top);
            consider(right ? area_.right - w + 1 : area_.left, below);
        }
        if (found) {
            item.x = i16(bestX);
            item.y = i16(bestY);
        } else {
            // An item wider than the area would make the upper bound fall below the left edge; the
            // bound is then raised to that edge, so the item starts there and runs over on the
            // right. The next line does the same for height.
            item.x = i16(Clamp(item.x, area_.left, area_.right - w + 1 < area_.left ? area_.left : area_.right - w + 1));
            item.y = i16(Clamp(item.y, area_.top, area_.bottom - h + 1 < area_.top ? area_.top : area_.bottom - h + 1));
        }
        // Recorded even when it overlaps, so that later items still avoid it.
        Keep(item);
    }

    void Occupy(const tOverlayRect& r) {
        if (placedCount_ < kMaxPlaced) placed_[placedCount_++] = r;
    }

private:
    bool Inside(i32 x, i32 y, i32 w, i32 h) const {
        return x >= area_.left && y >= area_.top && x + w - 1 <= area_.right && y + h - 1 <= area_.bottom;
    }

    bool Free(i32 x, i32 y, i32 w, i32 h) const {
        if (!Inside(x, y, w, h)) return false;
        const tOverlayRect r{i16(x), i16(y), i16(x + w - 1), i16(y + h - 1)};
        for (i32 k = 0; k < placedCount_; ++k)
            if (OverlayRectsOverlap(r, placed_[k])) return false;
        return true;
    }

    // Nearer the top first, then nearer the item's side.
    bool Better(i32 x, i32 y, i32 bx, i32 by, i32 w, bool right) const {
        // Both comparisons are strict, so between equal places the one considered first stays.
        if (y != by) return y < by;
        return right ? x + w > bx + w : x < bx;
    }

    void Keep(const tOverlayItem& item) { Occupy(OverlayItemRect(item)); }

    static constexpr i32 kMaxPlaced = 128;
    tArea area_;
    tOverlayRect placed_[kMaxPlaced];
    i32 placedCount_ = 0;
};

} // namespace

tOverlayRect OverlayItemRect(const tOverlayItem& item) {
    return {item.x, item.y, i16(item.x + Extent(item.width) - 1), i16(item.y + Extent(item.height) - 1)};
}

void LayoutOverlayItems(tOverlayItemArray& array, const tOverlayRect* keepOut) {
    tPlacer placer(InnerArea(array.layout));
    // Occupied before the items, so they give way to it, and the spots around it are tried like
    // those around a placed item.
    if (keepOut) placer.Occupy(*keepOut);
    for (i32 i = 0; i < array.Count(); ++i) {
        tOverlayItem* item = array.At(i);
        // Items that are not drawn keep their old place and block nobody.
        if (item->Has(kOverlayDrawn)) placer.Place(*item);
    }
}
