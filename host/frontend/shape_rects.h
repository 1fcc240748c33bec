// A window shape as rectangles: the pixels a window shows, given as a mask, turned into
// few rectangles for the window system (one per run of shown pixels in a row, runs of
// the same columns in consecutive rows joined into one taller rectangle).
#pragma once

#include "kernel/types.h"

#include <vector>

struct tShapeRect {
    int x, y, width, height;
    bool operator==(const tShapeRect&) const = default;
};

// mask holds width x height bytes, row by row; non-zero marks a shown pixel. The
// rectangles cover exactly the shown pixels and do not overlap, ordered by their top row,
// then left to right.
std::vector<tShapeRect> ShapeRectangles(const u8* mask, int width, int height);

// The mask scaled to toWidth x toHeight as the stretched window scales the picture: a
// pixel (x, y) takes the mask's pixel (x * width / toWidth, y * height / toHeight).
void ScaleShapeMask(const u8* mask, int width, int height, int toWidth, int toHeight, std::vector<u8>& scaled);
