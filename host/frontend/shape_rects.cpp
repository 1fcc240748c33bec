/*
 * Covers the shown pixels of a mask with rectangles, and resizes such a mask. ShapeRectangles goes
 * down row by row, comparing each run of shown pixels with the rectangles that reached the row
 * above.
 */
#include "host/frontend/shape_rects.h"

std::vector<tShapeRect> ShapeRectangles(const u8* mask, int width, int height) {
    std::vector<tShapeRect> rects;
    if (!mask || width <= 0 || height <= 0) return rects;
    // Rectangles that reach down to the row before, left to right (indexes into rects).
    std::vector<size_t> open, next;
    for (int y = 0; y < height; ++y) {
        const u8* row = mask + size_t(y) * size_t(width);
        next.clear();
        // Runs and open rectangles are both ordered by x, so o only moves right within a row.
        size_t o = 0;
        for (int x = 0; x < width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            int start = x;
            while (x < width && row[x]) ++x;
            int runWidth = x - start;
            while (o < open.size() && rects[open[o]].x < start) ++o;
            // Start and width must both match. Rows 0110, 0110, 1110 give {1, 0, 2, 2} and then a
            // new {0, 2, 3, 1}.
            if (o < open.size() && rects[open[o]].x == start && rects[open[o]].width == runWidth) {
                ++rects[open[o]].height; // the same columns as the row above: grow down
                next.push_back(open[o]);
            } else {
                rects.push_back({start, y, runWidth, 1});
                next.push_back(rects.size() - 1);
            }
        }
        // Rectangles that were not continued drop out here and can no longer grow.
        open.swap(next);
    }
    return rects;
}

void ScaleShapeMask(const u8* mask, int width, int height, int toWidth, int toHeight, std::vector<u8>& scaled) {
    scaled.assign(toWidth > 0 && toHeight > 0 ? size_t(toWidth) * size_t(toHeight) : 0, 0);
    if (!mask || width <= 0 || height <= 0 || scaled.empty()) return;
    std::vector<int> column(static_cast<size_t>(toWidth));
    // Widening 4 columns to 6 takes columns 0, 0, 1, 2, 2, 3. The 64-bit product cannot overflow.
    for (int x = 0; x < toWidth; ++x) column[size_t(x)] = int(i64(x) * width / toWidth);
    for (int y = 0; y < toHeight; ++y) {
        const u8* from = mask + size_t(i64(y) * height / toHeight) * size_t(width);
        u8* to = &scaled[size_t(y) * size_t(toWidth)];
        for (int x = 0; x < toWidth; ++x) to[x] = from[column[size_t(x)]];
    }
}
