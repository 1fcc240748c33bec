#include "host/frontend/shape_rects.h"

std::vector<tShapeRect> ShapeRectangles(const u8* mask, int width, int height) {
    std::vector<tShapeRect> rects;
    if (!mask || width <= 0 || height <= 0) return rects;
    // Rectangles that reach down to the row before, left to right (indexes into rects).
    std::vector<size_t> open, next;
    for (int y = 0; y < height; ++y) {
        const u8* row = mask + size_t(y) * size_t(width);
        next.clear();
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
            if (o < open.size() && rects[open[o]].x == start && rects[open[o]].width == runWidth) {
                ++rects[open[o]].height; // the same columns as the row above: grow down
                next.push_back(open[o]);
            } else {
                rects.push_back({start, y, runWidth, 1});
                next.push_back(rects.size() - 1);
            }
        }
        open.swap(next);
    }
    return rects;
}
