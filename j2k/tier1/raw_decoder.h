// Raw (bypass) segments: bits most significant first, 7 bits in a byte behind 0xFF; at
// a marker the position stays and 1 bits are fed.
#pragma once

#include "kernel/types.h"

struct J2kRawDecoder {
    const u8* bp;  // the next byte
    u32 c, ct;
    bool afterFF;
    bool markerReached;
};

inline void J2kRawStart(J2kRawDecoder* d, const u8* segment) {
    d->bp = segment;
    d->c = 0;
    d->ct = 0;
    d->afterFF = false;
    d->markerReached = false;
}

inline u32 J2kRawBit(J2kRawDecoder* d) {
    if (d->ct == 0) {
        u8 b = d->bp[0];
        if (b == 0xFF && d->bp[1] > 0x8F) {
            d->markerReached = true;
            d->c = 0xFF;
            d->ct = 8;
        } else {
            ++d->bp;
            d->c = b;
            d->ct = d->afterFF ? 7 : 8;
            d->afterFF = b == 0xFF;
        }
    }
    --d->ct;
    return (d->c >> d->ct) & 1;
}
