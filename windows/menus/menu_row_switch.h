// Which added rows are switched on for the emulated model. The sonar windows' rows
// (1000..1028) are off on a model without sonar; among them "Frequency" needs two sonar
// frequencies to choose from and "Split flasher" two channels. Every other row is on.
#pragma once

#include "kernel/types.h"

inline constexpr u32 kFirstSonarMenuRow = 1000;
inline constexpr u32 kLastSonarMenuRow = 1028;
inline constexpr u32 kFrequencyMenuRow = 1001;
inline constexpr u32 kSplitFlasherMenuRow = 1006;

// The sonar frequencies (indices 0..4) the model has.
u32 ModelFrequencyCount();
bool MenuRowSwitchedOn(u32 type);
