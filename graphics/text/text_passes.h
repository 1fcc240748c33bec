// The passes of DrawText's effects over a placed text block (text_passes.cpp).
#pragma once

#include "graphics/text/text_layout.h"

// `shown` (of extent `size`) with its block at `at` from the anchor (x, y): the shadow,
// halo and glyph passes that `flags` ask for, each inside the clip rectangle.
void DrawTextPasses(tCanvas& canvas, const tString& shown, const tTextSize& size,
                    const tTextPlacement& at, i64 x, i64 y, u32 flags, bool turned);
