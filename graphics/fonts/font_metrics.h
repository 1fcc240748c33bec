// Metrics of a font id of the font table.
#pragma once

#include "kernel/types.h"

// Height, descent, size and halo of the font of `id`: 0 done; 1 for an id outside 0..26
// or without a font, with every output zero. Null outputs are skipped.
i32 GetFontMetrics(i32 id, i32* height, i32* descent, i32* size, i32* halo);
