// Rectangles with inclusive edges, and integer points.
#pragma once

#include "kernel/types.h"

struct tIntPoint {
    i32 x = 0;
    i32 y = 0;
};

inline bool operator==(const tIntPoint& a, const tIntPoint& b) { return a.x == b.x && a.y == b.y; }

struct tRect {
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;

    // Overlap with strict comparisons: rectangles that only touch do not intersect.
    bool Intersects(const tRect& other) const;
    bool Contains(i32 x, i32 y) const;
    // Grows to include the point.
    void Extend(i32 x, i32 y);
    bool IsValid() const { return top <= bottom && left <= right; }
    // Becomes the intersection with other (invalid when they do not overlap).
    void ClipTo(const tRect& other);

    tIntPoint TopLeft() const { return {left, top}; }
    tIntPoint TopRight() const { return {right, top}; }
    tIntPoint BottomLeft() const { return {left, bottom}; }
    tIntPoint BottomRight() const { return {right, bottom}; }
};

bool operator==(const tRect& a, const tRect& b);
bool operator!=(const tRect& a, const tRect& b);
