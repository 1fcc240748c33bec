// What the fuzz targets share: a check that aborts with its line (so that libFuzzer keeps
// the input), and the input read a byte at a time, zeros once it ends.
#pragma once

#include "kernel/types.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

[[noreturn]] inline void FuzzCheckFailed(int line) {
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}
#define Check(ok) ((ok) ? (void)0 : FuzzCheckFailed(__LINE__))

class tFuzzInput {
public:
    tFuzzInput(const uint8_t* data, size_t size) : p_(data), n_(size) {}

    bool AtEnd() const { return n_ == 0; }
    u8 Byte() {
        if (n_ == 0) return 0;
        --n_;
        return *p_++;
    }
    // Four bytes, the first the most significant.
    u32 Raw() {
        u32 v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
        return v;
    }
    // Four bytes as a float's bits, the first the most significant: any float, NaNs and
    // infinities among them.
    f32 F32() {
        const u32 bits = Raw();
        f32 v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // A value in lo..hi.
    i32 Small(i32 lo, i32 hi) { return lo + i32(Byte() % u32(hi - lo + 1)); }
    bool Flag() { return (Byte() & 1) != 0; }

private:
    const uint8_t* p_;
    size_t n_;
};
