// The MQ arithmetic decoder (C.3) with the interval and code registers scaled into the
// upper 16 bits, as the Qe values of the state entries are.
#pragma once

#include "j2k/tier1/tier1_tables.h"

struct J2kMqDecoder {
    u32 a, c, ct;
    const u8* bp;       // the byte last taken into the code register
    bool markerReached;
};

// BYTEIN: the next byte, 7 bits of it behind a 0xFF; at a marker 1 bits are fed and the
// position stays.
inline void J2kMqByteIn(J2kMqDecoder* d) {
    if (d->bp[0] == 0xFF) {
        if (d->bp[1] > 0x8F) {
            d->c += 0xFF00;
            d->ct = 8;
            d->markerReached = true;
        } else {
            ++d->bp;
            d->c += u32(d->bp[0]) << 9;
            d->ct = 7;
        }
    } else {
        ++d->bp;
        d->c += u32(d->bp[0]) << 8;
        d->ct = 8;
    }
}

// INITDEC on a segment whose end is followed by a marker (0xFF 0xFF).
inline void J2kMqStart(J2kMqDecoder* d, const u8* segment) {
    d->bp = segment;
    d->markerReached = false;
    d->c = u32(segment[0]) << 16;
    J2kMqByteIn(d);
    d->c <<= 7;
    d->ct -= 7;
    d->a = 0x80000000u;
}

inline void J2kMqRenormalise(J2kMqDecoder* d) {
    do {
        if (d->ct == 0) J2kMqByteIn(d);
        d->a <<= 1;
        d->c <<= 1;
        --d->ct;
    } while ((d->a & 0x80000000u) == 0);
}

// One decision in the context `*cx`, which moves to its next state.
inline u32 J2kMqDecode(J2kMqDecoder* d, const J2kMqState** cx) {
    const J2kMqState* s = *cx;
    u32 bit;
    d->a -= s->qe;
    if (d->c < s->qe) {
        // Lower sub-interval: the LPS unless the exchange makes it the larger one.
        if (d->a < s->qe) {
            bit = s->mps;
            *cx = s->nmps;
        } else {
            bit = 1 - s->mps;
            *cx = s->nlps;
        }
        d->a = s->qe;
        J2kMqRenormalise(d);
    } else {
        d->c -= s->qe;
        if ((d->a & 0x80000000u) != 0) return s->mps;
        if (d->a < s->qe) {
            bit = 1 - s->mps;
            *cx = s->nlps;
        } else {
            bit = s->mps;
            *cx = s->nmps;
        }
        J2kMqRenormalise(d);
    }
    return bit;
}
