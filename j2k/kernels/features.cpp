#include "j2k/kernels/features.h"

#include <atomic>
#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace {

u32 ReadFeatures() {
    u32 word = 0;
#if defined(__x86_64__) || defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        if (d & (1u << 23)) word |= kJ2kFeatureMmx;
        if (d & (1u << 25)) word |= kJ2kFeatureSse;
        if (d & (1u << 26)) word |= kJ2kFeatureSse2;
    }
    if (__get_cpuid(0x80000001u, &a, &b, &c, &d) && (d & (1u << 22))) word |= kJ2kFeatureSse;
    // AVX2 also needs the operating system to save the YMM registers; the compiler's
    // check covers both.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) word |= kJ2kFeatureAvx2;
#endif
    return word;
}

struct FeatureState {
    std::once_flag once;
    u32 word = 0;
    std::atomic<u32> cap{~0u};
};

FeatureState& State() {
    // The feature word: the decoder's one process-wide value (with its cap).
    static FeatureState state;
    return state;
}

} // namespace

u32 J2kFeatureWord() {
    FeatureState& state = State();
    std::call_once(state.once, [&state] { state.word = ReadFeatures(); });
    return state.word;
}

void J2kCapFeatures(u32 mask) {
    State().cap.store(mask, std::memory_order_relaxed);
}

u32 J2kUsableFeatures() {
    return J2kFeatureWord() & State().cap.load(std::memory_order_relaxed);
}
