// The output scale: reduction (parameter 23) split between skipped synthesis levels and
// block averaging, and enlargement (parameter 24).
#pragma once

#include "j2k/codestream/image_record.h"

// Sets the scale and recomputes every tile-component's output size, the per-component
// totals, the largest averaging factor and the largest output width. `reduction` and
// `enlargement` must be powers of two (else -8); -40 when a component would be left
// without a column or a row; -100 when the tile sums disagree; -4 without tiles.
// `hasPalette` and the one-bit scaling flag of the image shape the split.
i32 J2kSetOutputScale(J2kImage* image, u32 reduction, u32 enlargement, bool hasPalette);

// The split of one tile's reduction again at the image's scale, once its tile-part headers
// (which may change its levels) are read; sizes do not depend on the levels.
void J2kSplitTileReduction(J2kImage* image, u32 tile, bool hasPalette);
