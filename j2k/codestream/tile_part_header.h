// Reading a tile-part header (SOT up to SOD) into its tile's records.
#pragma once

#include "j2k/codestream/image_record.h"

// Reads the tile-part header whose SOT marker is at `sot`. Returns 0, the position
// behind SOD, the tile index and the tile-part's end (behind its last byte; 0 when
// Psot is 0, the tile-part runs to the end of the code-stream); or -19, -35, -2, -50,
// -1 as the main header. Needs the tiles of J2kSetupTiles.
i32 J2kReadTilePartHeader(J2kImage* image, const J2kCsInput* input, u64 sot,
                          u64* afterSod, u32* tileIndex, u64* tilePartEnd);
