// A card image of random bytes: neither a FAT volume nor the unit's own card layout, the
// card the unit reports as unrecognised.
#pragma once

#include "kernel/types.h"
#include "tests/support/file_bytes.h"

#include <string>
#include <vector>

// bytes pseudo-random bytes of a fixed generator from `seed`; false when the file could
// not be written whole.
inline bool WriteRandomCard(const std::string& path, size_t bytes = size_t(1) << 20, u32 seed = 37) {
    std::vector<u8> data(bytes);
    u32 x = seed;
    for (u8& b : data) b = static_cast<u8>((x = x * 1103515245u + 12345u) >> 16);
    return WriteFileBytes(path, data);
}
