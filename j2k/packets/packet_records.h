// Making and releasing the packet records of one tile.
#pragma once

#include "j2k/packets/packets.h"

// The records of `tile` as its tile-part headers left it: every component, resolution
// level, precinct, sub-band and code-block, with tag trees and segment tables. 0, or -1
// when memory runs out (nothing is then left allocated).
i32 J2kTilePacketsCreate(const J2kCsAllocator* memory, const J2kImage* image, u32 tile,
                         J2kTilePackets** out);
void J2kTilePacketsRelease(const J2kCsAllocator* memory, J2kTilePackets* packets);

// Segments a code-block's table holds with the code-block style `style`.
u16 J2kSegmentCapacity(u8 style);
