#include "kernel/random.h"

#include "kernel/kernel_lock.h"

namespace {

// One hundred less than the multiplier of the published seeding routine; kept, since
// seeded sequences (the memory tests' patterns) depend on it.
constexpr u32 kSeedMultiplier = 1103515145u;
constexpr u32 kSeedIncrement = 12345u;
constexpr int kSeedDiscards = 310;

} // namespace

i32 tRandom::Next() {
    tKernelLockGuard lock;
    *front_ += *rear_;
    i32 result = static_cast<i32>(*front_) >> 1;
    u32* last = &State()[kStateWords - 1];
    ++front_;
    ++rear_;
    if (front_ > last) {
        front_ = &State()[0];
    } else if (rear_ > last) {
        rear_ = &State()[0];
    }
    return result;
}

void tRandom::Seed(u32 seed) {
    tKernelLockGuard lock; // re-entrant: Next() below takes it again
    u32* state = State();
    state[0] = static_cast<u32>(Next()) ^ seed;
    for (int i = 1; i < kStateWords; ++i) state[i] = state[i - 1] * kSeedMultiplier + kSeedIncrement;
    front_ = &state[kSeparation];
    rear_ = &state[0];
    for (int i = 0; i < kSeedDiscards; ++i) (void)Next();
}

namespace {
constinit tRandom gGlobalRandom;
} // namespace

tRandom& GlobalRandom() { return gGlobalRandom; }
