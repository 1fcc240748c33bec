#include "j2k/tier1/tier1_block.h"

namespace {

// The passes work on a copy of the block: its coder registers and sizes then stay in
// registers, where the stores into the u32 state words could otherwise alias them.
struct LocalBlock {
    J2kT1Block& home;
    J2kT1Block b;
    explicit LocalBlock(J2kT1Block* block) : home(*block), b(*block) {}
    ~LocalBlock() {
        home.mq = b.mq;
        home.raw = b.raw;
        for (u32 i = 0; i < kT1ContextCount; ++i) home.contexts[i] = b.contexts[i];
    }
};

inline bool MarkerReached(const J2kT1Block* b, bool raw) {
    return raw ? b->raw.markerReached : b->mq.markerReached;
}

// -1, 0 or +1 from two neighbours' significance and sign bits.
inline i32 Contribution(u32 f, u32 sigA, u32 negA, u32 sigB, u32 negB) {
    i32 sum = 0;
    if (f & sigA) sum += (f & negA) ? -1 : 1;
    if (f & sigB) sum += (f & negB) ? -1 : 1;
    return sum > 0 ? 1 : sum < 0 ? -1 : 0;
}

// The sign of a coefficient becoming significant: 1 for negative.
inline u32 DecodeSign(J2kT1Block* b, u32 f, bool raw) {
    if (raw) return J2kRawBit(&b->raw);
    i32 h = Contribution(f, kT1West, kT1WestNegative, kT1East, kT1EastNegative);
    i32 v = Contribution(f, kT1North, kT1NorthNegative, kT1South, kT1SouthNegative);
    u32 entry = b->tables->sign[(h + 1) * 4 + (v + 1)];
    return J2kMqDecode(&b->mq, &b->contexts[kT1SignContext + (entry & 15)]) ^ (entry >> 4);
}

// Marks the coefficient in row r of a stripe significant and tells its eight neighbours.
inline void BecomeSignificant(const J2kT1Block* b, u32* f, u32 r, u32 negative) {
    const i64 across = b->stripeStride;
    u32* north = r == 0 ? f - across + 3 : f - 1;
    u32* south = r == 3 ? f + across - 3 : f + 1;
    *f |= kT1Significant | (negative ? kT1Negative : 0);
    f[-4] |= kT1East | (negative ? kT1EastNegative : 0);
    f[4] |= kT1West | (negative ? kT1WestNegative : 0);
    *north |= kT1South | (negative ? kT1SouthNegative : 0);
    *south |= kT1North | (negative ? kT1NorthNegative : 0);
    north[-4] |= kT1SouthEast;
    north[4] |= kT1SouthWest;
    south[-4] |= kT1NorthEast;
    south[4] |= kT1NorthWest;
}

inline u32 RowMask(const J2kT1Block* b, u32 row) { return row == 3 ? b->lastRowMask : ~0u; }

}  // namespace

void J2kT1ResetContexts(J2kT1Block* b) {
    const J2kMqState* zero = &b->tables->states[0];
    for (u32 i = 0; i < kT1ContextCount; ++i) b->contexts[i] = zero;
    b->contexts[0] = &b->tables->states[2 * 4];
    b->contexts[kT1RunContext] = &b->tables->states[2 * 3];
    b->contexts[kT1UniformContext] = &b->tables->states[2 * 46];
}

bool J2kT1SignificancePass(J2kT1Block* block, u32 plane, bool raw) {
    LocalBlock local(block);
    J2kT1Block* b = &local.b;
    const u32 oneAndHalf = 3u << plane;
    for (u32 y0 = 0, stripe = 0; y0 < b->height; y0 += 4, ++stripe) {
        u32 rows = b->height - y0 < 4 ? b->height - y0 : 4;
        for (u32 x = 0; x < b->width; ++x) {
            u32* column = J2kT1FlagsAt(b, x, stripe);
            u32* mag = J2kT1MagnitudesAt(b, x, stripe);
            for (u32 r = 0; r < rows; ++r) {
                u32* fp = column + r;
                u32 f = *fp & RowMask(b, r);
                if ((f & kT1Significant) || (f & 0xFF) == 0) continue;
                if (b->stopAtMarker && MarkerReached(b, raw)) return false;
                u32 bit = raw ? J2kRawBit(&b->raw)
                              : J2kMqDecode(&b->mq, &b->contexts[b->significance[f & 0xFF]]);
                *fp |= kT1Visited;
                if (bit) {
                    u32 negative = DecodeSign(b, f, raw);
                    mag[r] = oneAndHalf;
                    BecomeSignificant(b, column + r, r, negative);
                }
            }
        }
    }
    return true;
}

bool J2kT1RefinementPass(J2kT1Block* block, u32 plane, bool raw) {
    LocalBlock local(block);
    J2kT1Block* b = &local.b;
    const u32 half = 1u << plane;
    for (u32 y0 = 0, stripe = 0; y0 < b->height; y0 += 4, ++stripe) {
        u32 rows = b->height - y0 < 4 ? b->height - y0 : 4;
        for (u32 x = 0; x < b->width; ++x) {
            u32* column = J2kT1FlagsAt(b, x, stripe);
            u32* mag = J2kT1MagnitudesAt(b, x, stripe);
            for (u32 r = 0; r < rows; ++r) {
                u32* fp = column + r;
                u32 f = *fp & RowMask(b, r);
                if ((f & (kT1Significant | kT1Visited)) != kT1Significant) continue;
                if (b->stopAtMarker && MarkerReached(b, raw)) return false;
                u32 bit;
                if (raw) {
                    bit = J2kRawBit(&b->raw);
                } else {
                    u32 context = (f & kT1Refined) ? 2 : (f & 0xFF) ? 1 : 0;
                    bit = J2kMqDecode(&b->mq, &b->contexts[kT1RefineContext + context]);
                }
                u32& m = mag[r];
                m = bit ? m + half : m - half;
                *fp |= kT1Refined;
            }
        }
    }
    return true;
}

bool J2kT1CleanupPass(J2kT1Block* block, u32 plane, bool segmentationSymbols) {
    LocalBlock local(block);
    J2kT1Block* b = &local.b;
    const u32 oneAndHalf = 3u << plane;
    for (u32 y0 = 0, stripe = 0; y0 < b->height; y0 += 4, ++stripe) {
        u32 rows = b->height - y0 < 4 ? b->height - y0 : 4;
        for (u32 x = 0; x < b->width; ++x) {
            u32* column = J2kT1FlagsAt(b, x, stripe);
            u32* mag = J2kT1MagnitudesAt(b, x, stripe);
            u32 r = 0;
            if (rows == 4) {
                bool quiet = true;
                for (u32 k = 0; k < 4 && quiet; ++k) {
                    u32 f = column[k] & RowMask(b, k);
                    quiet = (f & (kT1Significant | kT1Visited | 0xFF)) == 0;
                }
                if (quiet) {
                    if (b->stopAtMarker && b->mq.markerReached) return false;
                    if (!J2kMqDecode(&b->mq, &b->contexts[kT1RunContext])) continue;
                    r = J2kMqDecode(&b->mq, &b->contexts[kT1UniformContext]) << 1;
                    r |= J2kMqDecode(&b->mq, &b->contexts[kT1UniformContext]);
                    u32 f = column[r] & RowMask(b, r);
                    u32 negative = DecodeSign(b, f, false);
                    mag[r] = oneAndHalf;
                    BecomeSignificant(b, column + r, r, negative);
                    ++r;
                }
            }
            for (; r < rows; ++r) {
                u32* fp = column + r;
                u32 f = *fp & RowMask(b, r);
                if (f & (kT1Significant | kT1Visited)) {
                    *fp &= ~kT1Visited;
                    continue;
                }
                if (b->stopAtMarker && b->mq.markerReached) return false;
                if (J2kMqDecode(&b->mq, &b->contexts[b->significance[f & 0xFF]])) {
                    u32 negative = DecodeSign(b, f, false);
                    mag[r] = oneAndHalf;
                    BecomeSignificant(b, column + r, r, negative);
                }
            }
        }
    }
    if (segmentationSymbols) {
        for (u32 i = 0; i < 4; ++i) J2kMqDecode(&b->mq, &b->contexts[kT1UniformContext]);
    }
    return true;
}
