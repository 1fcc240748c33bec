// Walking a tile's packets in a progression order (B.12) over one record's ranges.
#pragma once

#include "j2k/packets/packet_header.h"

struct J2kProgressionRange {
    u8 order;                    // 0 LRCP, 1 RLCP, 2 RPCL, 3 PCRL, 4 CPRL
    u32 layerEnd;                // exclusive, clamped to the tile's layers
    u32 resolutionStart, resolutionEnd;
    u32 componentStart, componentEnd;
};

enum : i32 {
    kJ2kRangeDone = 0,           // every packet of the range was read (or read before)
    kJ2kRangeStop = 1,           // corrupt or cut data, or EOC: reading ends
    kJ2kRangeDataEnd = 2,        // the tile-part has no data for the next packet
    kJ2kRangeNoMemory = -1,
};

// Reads the packets of `range` not read before, in its order. Resolution levels a
// component lacks and empty precincts are passed over.
i32 J2kReadRange(J2kTilePackets* packets, const J2kImage* image, J2kPacketSource* source,
                 const J2kProgressionRange& range);
