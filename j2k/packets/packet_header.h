// Reading one packet (one layer of one precinct of one resolution level and component):
// its header into the code-block records, its body as runs of input bytes.
#pragma once

#include "j2k/packets/byte_runs.h"
#include "j2k/packets/packets.h"

struct J2kPacketSource {
    J2kByteRuns* headers;  // where the packet headers are read
    J2kByteRuns* bodies;   // the tile-part's bytes; the same as `headers` unless packed
    u8 sop, eph;           // the tile's coding style
    const J2kCsAllocator* memory;
};

enum : i32 {
    kJ2kPacketRead = 0,
    kJ2kPacketStop = 1,     // corrupt or cut data, or an EOC marker: no further packet
    kJ2kPacketNoMemory = -1,
};

i32 J2kReadPacket(J2kPacketSource* source, J2kResolutionPackets* resolution, u64 precinct,
                  u32 layer, u8 style);
