// The working memory of a decode: its size, and the tile records carved out of it.
#pragma once

#include "j2k/codestream/image_record.h"

// Total working memory for the image read by J2kReadMainHeader: the tile records and
// their tile-component records, the code-block decoder's tables, the row buffers of the synthesised rows (tile width x 4
// + 12 bytes; four with the component transform) and the code-block storage: tier-1
// state and decoded values of the largest code-block (by the main header's code-block
// size, no larger than a tile's sub-band), each part on a multiple of 8 bytes. 0, or -6 (component transform over fewer than three
// components), -12 (over components of different precision or signedness), -15 (of
// different subsampling), -1 (4 GiB or more).
i32 J2kWorkingMemorySize(const J2kImage* image, u64* size);

// Carves the tile records, the code-block decoder's tables (built here), the row buffers
// and the code-block storage out of `block` (of J2kWorkingMemorySize bytes, cleared by
// the caller), gives every tile the main header's values and works out the geometry and
// the output sizes at scale 1. The block stays the caller's. 0, or -4 without a header.
i32 J2kSetupTiles(J2kImage* image, void* block, u64 size);
