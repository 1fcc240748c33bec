// Stretches or shrinks a row of byte samples onto another length by nearest sample.
#pragma once

#include "kernel/types.h"

// out[j] := in[the sample whose span holds the middle of out's sample j]. Nothing is
// written when outCount is 0 or below; out is zeroed when inCount is 0 or below.
void ResampleBytes(const u8* in, i32 inCount, u8* out, i32 outCount);
