/*
 * Copies equal lengths directly and otherwise picks the nearest input sample.
 */
#include "sonar/replay/resample_bytes.h"

#include <cstring>

void ResampleBytes(const u8* in, i32 inCount, u8* out, i32 outCount) {
    if (outCount <= 0) return;
    if (inCount <= 0) {
        std::memset(out, 0, size_t(outCount));
        return;
    }
    if (inCount == outCount) {
        std::memmove(out, in, size_t(outCount));
        return;
    }
    const i64 twiceOut = 2 * i64(outCount);
    // Four samples onto two pick inputs 1 and 3; 64-bit products avoid overflow.
    for (i32 j = 0; j < outCount; ++j) out[j] = in[(2 * i64(j) + 1) * inCount / twiceOut];
}
