/*
 * Keeps function results in one table where each argument has a single possible slot. Cached looks
 * there under the kernel lock, computes on a miss, and stores the result over whatever held the
 * slot. The public functions differ only in their kind tag and the library call they pass in.
 */
#include "lib/math/math_cache.h"

#include <cmath>
#include <cstring>

#include "kernel/kernel_lock.h"

namespace {

enum tCacheKind : u8 {
    // Must stay 0: the table starts zeroed, and argument 0.0 has all bits clear, so only the kind
    // tells an empty slot from a real entry.
    kNone = 0,
    kCos = 1,
    kSin = 2,
    kAcos = 3,
    kAsin = 4,
    kTan = 5,
    kAtan = 6,
    kExp = 8,
    kSqrt = 9,
};

struct tCacheEntry {
    u8 kind;
    u64 argumentBits;
    f64 result;
};

constexpr u32 kEntries = 4096;
constinit tCacheEntry gCache[kEntries] = {};

// Comparing bits keeps 0.0 and -0.0 apart and lets a NaN argument match itself.
u64 BitsOf(f64 x) {
    u64 bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

template <typename F>
f64 Cached(tCacheKind kind, f64 x, F compute) {
    const u64 bits = BitsOf(x);
    // The index ignores the kind, so sine and cosine of one angle share a slot and the kind must
    // be compared too. Arguments with a zero low word, such as 0.5 and 1.0, use slot 2.
    const u32 index = (static_cast<u32>(bits) + 2) & (kEntries - 1);
    {
        tKernelLockGuard lock;
        const tCacheEntry& e = gCache[index];
        if (e.kind == kind && e.argumentBits == bits) return e.result;
    }
    // Computed outside the lock; two tasks racing for one entry store the same result.
    const f64 result = compute(x);
    tKernelLockGuard lock;
    gCache[index] = tCacheEntry{kind, bits, result};
    return result;
}

} // namespace

f64 CachedCos(f64 x) { return Cached(kCos, x, [](f64 v) { return std::cos(v); }); }
f64 CachedSin(f64 x) { return Cached(kSin, x, [](f64 v) { return std::sin(v); }); }
f64 CachedAcos(f64 x) { return Cached(kAcos, x, [](f64 v) { return std::acos(v); }); }
f64 CachedAsin(f64 x) { return Cached(kAsin, x, [](f64 v) { return std::asin(v); }); }
f64 CachedTan(f64 x) { return Cached(kTan, x, [](f64 v) { return std::tan(v); }); }
f64 CachedAtan(f64 x) { return Cached(kAtan, x, [](f64 v) { return std::atan(v); }); }
f64 CachedExp(f64 x) { return Cached(kExp, x, [](f64 v) { return std::exp(v); }); }
f64 CachedSqrt(f64 x) { return Cached(kSqrt, x, [](f64 v) { return std::sqrt(v); }); }

void ClearMathCache() {
    tKernelLockGuard lock;
    for (tCacheEntry& e : gCache) e = tCacheEntry{kNone, 0, 0.0};
}
