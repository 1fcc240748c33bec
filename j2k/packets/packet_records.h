// Making and releasing the packet records of one tile.
#pragma once

#include "j2k/packets/packets.h"

// The records of `tile` as its tile-part headers left it: every component, resolution
// level, precinct, sub-band and code-block, with tag trees and segment tables. 0, or -1
// when memory runs out (nothing is then left allocated).
i32 J2kTilePacketsCreate(const J2kCsAllocator* memory, const J2kImage* image, u32 tile,
                         J2kTilePackets** out);
void J2kTilePacketsRelease(const J2kCsAllocator* memory, J2kTilePackets* packets);

// True when packet `index` (layer-major, as the flags are kept) was read.
bool J2kPacketWasRead(const J2kTilePackets* packets, u64 index);
// Marks packet `index` of layer `layer` read, first growing the flags to cover that layer:
// they grow only with the layers packets were found in, so a tile declaring tens of
// thousands of layers costs nothing for those its data never reaches. False when memory
// runs out.
bool J2kMarkPacketRead(const J2kCsAllocator* memory, J2kTilePackets* packets, u32 layer,
                       u64 index);

// Precincts of `tile` over its components and resolution levels: a whole tile holds at
// least one packet, of a byte or more, for each.
u64 J2kTilePrecinctCount(const J2kImage* image, u32 tile);

// Segments a code-block's table holds with the code-block style `style`.
u16 J2kSegmentCapacity(u8 style);
