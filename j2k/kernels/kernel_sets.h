// The kernel sets, one per instruction set (chosen in kernel_set.cpp).
#pragma once

#include "j2k/kernels/kernels.h"

extern const J2kKernels kJ2kPlainKernels;
// Null in builds for processors without the instructions.
const J2kKernels* J2kSse2Kernels();
const J2kKernels* J2kAvx2Kernels();
