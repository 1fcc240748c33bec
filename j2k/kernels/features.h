// The processor feature word: the decoder's one process-wide value.
#pragma once

#include "kernel/types.h"

enum : u32 {
    kJ2kFeatureMmx = 1u << 0,  // CPUID leaf 1, EDX bit 23
    kJ2kFeatureSse = 1u << 1,  // leaf 1 EDX bit 25, or extended MMX (0x80000001 EDX 22)
    kJ2kFeatureSse2 = 1u << 2, // leaf 1, EDX bit 26
    kJ2kFeatureAvx2 = 1u << 3, // leaf 7 EBX bit 5, with the OS saving the YMM state
};

// The processor's features, read once per process (thread-safe), before any cap.
u32 J2kFeatureWord();

// Internal: the features the kernels may use are the feature word AND `mask` (all bits by
// default). Tests and benchmarks cap the kernel set with it; decoders starting after the
// call pick the capped set.
void J2kCapFeatures(u32 mask);
// The feature word with the cap applied.
u32 J2kUsableFeatures();
