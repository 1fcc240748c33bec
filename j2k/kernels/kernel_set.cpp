/*
 * Matches kernel tables to the processor. J2kKernelSet tests the uncapped feature word, so a named
 * set stays reachable under a cap; J2kActiveKernels obeys the cap.
 */
#include "j2k/kernels/features.h"
#include "j2k/kernels/kernel_sets.h"

const J2kKernels* J2kKernelSet(u32 set) {
    const u32 features = J2kFeatureWord();
    switch (set) {
    case kJ2kKernelsPlain:
        return &kJ2kPlainKernels;
    case kJ2kKernelsSse2:
        return (features & kJ2kFeatureSse2) ? J2kSse2Kernels() : nullptr;
    case kJ2kKernelsAvx2:
        return (features & kJ2kFeatureAvx2) ? J2kAvx2Kernels() : nullptr;
    default:
        return nullptr;
    }
}

const J2kKernels* J2kActiveKernels() {
    const u32 usable = J2kUsableFeatures();
    // The null test lets a build without AVX2 code fall through to SSE2.
    if ((usable & kJ2kFeatureAvx2) && J2kAvx2Kernels()) return J2kAvx2Kernels();
    if ((usable & kJ2kFeatureSse2) && J2kSse2Kernels()) return J2kSse2Kernels();
    return &kJ2kPlainKernels;
}
