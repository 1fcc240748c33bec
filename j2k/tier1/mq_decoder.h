// The MQ arithmetic decoder (C.3) with the interval and code registers scaled into the
// upper 16 bits, as the Qe values of the state entries are. The coding passes copy the
// record into a local, so that its registers live in machine registers through a pass.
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
    const u32 next = d->bp[1];
    if (d->bp[0] != 0xFF) {
        ++d->bp;
        d->c += next << 8;
        d->ct = 8;
    } else if (next <= 0x8F) {
        ++d->bp;
        d->c += next << 9;
        d->ct = 7;
    } else {
        d->c += 0xFF00;
        d->ct = 8;
        d->markerReached = true;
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

// RENORMD: shifts until the interval's top bit is set, taking bytes in as the code
// register runs out of them. The interval is never zero here.
inline void J2kMqRenormalise(J2kMqDecoder* d) {
    u32 shift = u32(__builtin_clz(d->a));
    d->a <<= shift;
    while (shift > d->ct) {
        d->c <<= d->ct;
        shift -= d->ct;
        d->ct = 0;
        J2kMqByteIn(d);
    }
    d->c <<= shift;
    d->ct -= shift;
}

// One decision in the context `*cx`, which moves to its next state.
inline u32 J2kMqDecode(J2kMqDecoder* d, const J2kMqState** cx) {
    const J2kMqState* s = *cx;
    const u32 qe = s->qe;
    d->a -= qe;
    if (d->c >= qe) {
        d->c -= qe;
        if ((d->a & 0x80000000u) != 0) return s->mps;
        // Upper sub-interval needing renormalisation: the MPS unless the exchange makes
        // the LPS the larger one.
        const bool exchange = d->a < qe;
        *cx = exchange ? s->nlps : s->nmps;
        J2kMqRenormalise(d);
        return s->mps ^ u32(exchange);
    }
    // Lower sub-interval: the LPS unless the exchange makes it the larger one.
    const bool exchange = d->a < qe;
    *cx = exchange ? s->nmps : s->nlps;
    d->a = qe;
    J2kMqRenormalise(d);
    return s->mps ^ u32(!exchange);
}

// The same decision with both sub-intervals and the exchange chosen without branches;
// only whether a renormalisation follows is branched on. For contexts near even odds
// (refinement) this is better predicted than the decision itself.
inline u32 J2kMqDecodeEven(J2kMqDecoder* d, const J2kMqState** cx) {
    const J2kMqState* s = *cx;
    const u32 qe = s->qe;
    const u32 upperA = d->a - qe;
    const bool lower = d->c < qe;
    // The LPS: in the lower sub-interval unless it is the larger one, in the upper one
    // when it is the larger one.
    const u32 lps = u32(lower) ^ u32(upperA < qe);
    // Masks rather than conditionals, which the compiler may turn back into branches.
    const u32 lowerMask = 0u - u32(lower);
    d->c -= qe & ~lowerMask;
    d->a = (qe & lowerMask) | (upperA & ~lowerMask);
    if ((d->a & 0x80000000u) == 0) {
        *cx = lps ? s->nlps : s->nmps;
        J2kMqRenormalise(d);
    }
    return s->mps ^ lps;
}
