// Where two RGB pictures of one size (3 bytes a pixel, rows without padding) differ: the
// smallest box holding every differing pixel.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

struct tDifferingBox {
    int left, top, right, bottom;
    // left > right when the pictures are the same.
    bool Empty() const { return left > right; }
};

inline tDifferingBox DifferingBox(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int width,
                                  int height) {
    tDifferingBox box{width, height, -1, -1};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 3;
            if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}
