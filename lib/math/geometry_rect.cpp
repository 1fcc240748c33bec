/*
 * Compares and moves edges one at a time and never reorders them, so a rectangle with left beyond
 * right contains no point.
 */
#include "lib/math/geometry_rect.h"

bool tRect::Intersects(const tRect& o) const {
    return o.right > left && o.left < right && o.bottom > top && o.top < bottom;
}

bool tRect::Contains(i32 x, i32 y) const { return left <= x && x <= right && top <= y && y <= bottom; }

void tRect::Extend(i32 x, i32 y) {
    if (x < left) left = x;
    // Not an else: an inverted rectangle, left 100 and right -100, takes both edges from its first
    // point.
    if (x > right) right = x;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
}

void tRect::ClipTo(const tRect& o) {
    if (o.left > left) left = o.left;
    if (o.top > top) top = o.top;
    if (o.right < right) right = o.right;
    if (o.bottom < bottom) bottom = o.bottom;
}

bool operator==(const tRect& a, const tRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
bool operator!=(const tRect& a, const tRect& b) { return !(a == b); }
