// The memoised elementary functions return exactly the C library's results, also when
// arguments collide in one cache entry and when several threads share the cache.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <thread>
#include <vector>

#include "kernel/kernel_lock.h"
#include "lib/math/math_cache.h"

namespace {

u64 Bits(f64 x) {
    u64 b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

struct Function {
    const char* name;
    f64 (*cached)(f64);
    f64 (*libm)(f64);
};

const Function kFunctions[] = {
    {"cos", CachedCos, [](f64 x) { return std::cos(x); }},
    {"sin", CachedSin, [](f64 x) { return std::sin(x); }},
    {"acos", CachedAcos, [](f64 x) { return std::acos(x); }},
    {"asin", CachedAsin, [](f64 x) { return std::asin(x); }},
    {"tan", CachedTan, [](f64 x) { return std::tan(x); }},
    {"atan", CachedAtan, [](f64 x) { return std::atan(x); }},
    {"exp", CachedExp, [](f64 x) { return std::exp(x); }},
    {"sqrt", CachedSqrt, [](f64 x) { return std::sqrt(x); }},
};

// Arguments whose low 32 bits are all zero share one cache entry, and so do a value and
// its negation, +0.0 and -0.0.
const f64 kColliding[] = {0.0, -0.0, 1.0, -1.0, 0.5, 2.0, 0.25, 4.0, -0.5, 1024.0,
                          std::numeric_limits<f64>::infinity(), std::numeric_limits<f64>::quiet_NaN()};

void ExpectBitEqual(const Function& f, f64 x) {
    ASSERT_EQ(Bits(f.cached(x)), Bits(f.libm(x))) << f.name << "(" << x << ")";
}

TEST(GeometryCacheTest, BitEqualToLibmWithCollidingArguments) {
    ClearMathCache();
    for (int round = 0; round < 3; ++round) {
        for (const Function& f : kFunctions) {
            for (f64 x : kColliding) ExpectBitEqual(f, x);
        }
    }
    std::mt19937_64 rng(9);
    std::uniform_real_distribution<f64> d(-1.0, 1.0);
    std::vector<f64> args;
    for (int i = 0; i < 20000; ++i) args.push_back(d(rng));
    for (int round = 0; round < 2; ++round) {
        for (f64 x : args) {
            for (const Function& f : kFunctions) ExpectBitEqual(f, x);
        }
    }
}

TEST(GeometryCacheTest, SharedByThreads) {
    SetKernelRunning(); // the cache is guarded by the kernel lock once the kernel runs
    ClearMathCache();
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            std::mt19937_64 rng(t);
            for (int i = 0; i < 20000; ++i) {
                const Function& f = kFunctions[rng() % 8];
                const f64 x = (i & 1) ? kColliding[rng() % 12] : static_cast<f64>(rng() % 64) / 16.0;
                if (Bits(f.cached(x)) != Bits(f.libm(x))) ++failures[t];
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int n : failures) EXPECT_EQ(n, 0);
}

} // namespace
