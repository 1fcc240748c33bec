// Sub-band kinds (orientations), as the sub-bands of a resolution level are numbered;
// shared by the packet records and the code-block decoder.
#pragma once

#include "kernel/types.h"

enum : u8 { kJ2kBandLL = 0, kJ2kBandHL = 1, kJ2kBandLH = 2, kJ2kBandHH = 3 };
