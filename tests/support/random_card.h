// A card image of random bytes: neither a FAT volume nor the unit's own card layout, the
// card the unit reports as unrecognised.
#pragma once

#include "kernel/types.h"

#include <cstdio>
#include <string>
#include <vector>

// bytes pseudo-random bytes of a fixed generator from `seed`; false when the file could
// not be written whole.
inline bool WriteRandomCard(const std::string& path, size_t bytes = size_t(1) << 20, u32 seed = 37) {
    std::vector<unsigned char> data(bytes);
    u32 x = seed;
    for (unsigned char& b : data) b = static_cast<unsigned char>((x = x * 1103515245u + 12345u) >> 16);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    return std::fclose(f) == 0 && written;
}
