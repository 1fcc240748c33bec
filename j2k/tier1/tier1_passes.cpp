#include "j2k/tier1/tier1_block.h"

#include <cstring>

// The per-sample and per-column steps are lambdas over the pass's locals; inlined, the
// coder registers stay in machine registers.
#define T1_INLINE __attribute__((always_inline))

namespace {

// A coding pass works on local copies of the coder registers, written back once at its
// end: stores into the state words then cannot be taken to alias them, and they stay in
// machine registers. The passes are instantiated for MQ-coded and raw segments.
template <bool kRaw>
struct PassCoder {
    J2kMqDecoder mq;
    J2kRawDecoder raw;  // only in the raw instances
    const J2kMqState** contexts;
    const u8* signLabels;

    explicit PassCoder(J2kT1Block* b) : mq(b->mq), contexts(b->contexts), signLabels(b->tables->sign) {
        if constexpr (kRaw) raw = b->raw;
    }
    void WriteBack(J2kT1Block* b) const {
        b->mq = mq;
        if constexpr (kRaw) b->raw = raw;
    }

    bool MarkerReached() const { return kRaw ? raw.markerReached : mq.markerReached; }
    u32 Decode(u32 context) { return J2kMqDecode(&mq, &contexts[context]); }
    u32 DecodeEven(u32 context) { return J2kMqDecodeEven(&mq, &contexts[context]); }

    // The sign of a coefficient becoming significant (1 for negative), its context and
    // XOR bit looked up from the direct neighbours' significance and signs.
    u32 Sign(u32 f) {
        if constexpr (kRaw) {
            return J2kRawBit(&raw);
        } else {
            const u32 entry = signLabels[(f & 0x0F) | ((f >> 7) & 0xF0)];
            return Decode(kT1SignContext + (entry & 15)) ^ (entry >> 4);
        }
    }
};

static_assert(kT1Refined == 1u << 10);
static_assert(kT1West == 1 && kT1East == 2 && kT1North == 4 && kT1South == 8 &&
                  kT1WestNegative >> 7 == 0x10 && kT1SouthNegative >> 7 == 0x80,
              "the sign lookup's index is taken straight from the state word");

// A column's four state words in one register, row 0 lowest, and a bit mask repeated
// in each row's lane.
static_assert(sizeof(J2kT1Word) == 2);
inline u64 ColumnWord(const J2kT1Word* column) {
    u64 w;
    memcpy(&w, column, sizeof w);
    return w;
}
inline constexpr u64 InEachRow(u32 bits) { return u64(bits) * 0x0001000100010001ull; }

// True for a coefficient not yet significant with at least one significant neighbour.
inline bool Candidate(u32 f) { return (f & (kT1Significant | 0xFF)) - 1 < 0xFF; }

// Marks the coefficient in row r of a stripe significant (negative 0 or 1) and tells its
// eight neighbours.
inline void BecomeSignificant(J2kT1Word* f, u32 r, u32 negative, i64 across) {
    J2kT1Word* north = r == 0 ? f - across + 3 : f - 1;
    J2kT1Word* south = r == 3 ? f + across - 3 : f + 1;
    *f |= kT1Significant | negative << 15;
    f[-4] |= kT1East | negative << 12;
    f[4] |= kT1West | negative << 11;
    *north |= kT1South | negative << 14;
    *south |= kT1North | negative << 13;
    north[-4] |= kT1SouthEast;
    north[4] |= kT1SouthWest;
    south[-4] |= kT1NorthEast;
    south[4] |= kT1NorthWest;
}

// Walks the stripes column by column: `column(flags, magnitudes, rows)` for each column of
// four state words (rows of them inside the block). Stops at the first column that
// returns false.
template <typename Column>
inline bool ForEachColumn(const J2kT1Block* b, Column column) {
    J2kT1Word* flags = b->flags + b->stripeStride + 4;
    u32* magnitudes = b->magnitudes;
    for (u32 y0 = 0; y0 < b->height; y0 += 4) {
        const u32 rows = b->height - y0 < 4 ? b->height - y0 : 4;
        J2kT1Word* f = flags;
        for (u32 x = 0; x < b->width; ++x, f += 4, magnitudes += 4) {
            if (!column(f, magnitudes, rows)) return false;
        }
        flags += b->stripeStride;
    }
    return true;
}

// Calls `sample(column, magnitudes, r, mask)` for the rows of a column, stopping at the
// first false; a whole column unrolled, its last row under lastRowMask.
template <typename Sample>
T1_INLINE inline bool EachRow(Sample& sample, J2kT1Word* column, u32* mag, u32 rows, u32 lastRowMask) {
    if (rows == 4) {
        return sample(column, mag, 0, ~0u) && sample(column, mag, 1, ~0u) && sample(column, mag, 2, ~0u) &&
               sample(column, mag, 3, lastRowMask);
    }
    for (u32 r = 0; r < rows; ++r)
        if (!sample(column, mag, r, ~0u)) return false;
    return true;
}

// kStop: the segment is cut short, and the pass stops once its marker is reached (a
// separate instantiation keeps the check out of the common case).
template <bool kRaw, bool kStop>
bool Significance(J2kT1Block* b, u32 plane) {
    PassCoder<kRaw> coder(b);
    const u8* labels = b->significance;
    const u32 lastRowMask = b->lastRowMask;
    const i64 across = b->stripeStride;
    const u32 oneAndHalf = 3u << plane;
    auto sample = [&](J2kT1Word* column, u32* mag, u32 r, u32 mask) T1_INLINE {
        const u32 f = column[r] & mask;
        if (!Candidate(f)) return true;
        if (kStop && coder.MarkerReached()) return false;
        u32 bit;
        if constexpr (kRaw)
            bit = J2kRawBit(&coder.raw);
        else
            bit = coder.DecodeEven(labels[f & 0xFF]);
        column[r] |= kT1Visited;
        if (bit) {
            const u32 negative = coder.Sign(f);
            mag[r] = oneAndHalf;
            BecomeSignificant(column + r, r, negative, across);
        }
        return true;
    };
    const bool whole = ForEachColumn(b, [&](J2kT1Word* column, u32* mag, u32 rows) T1_INLINE {
        // Nothing to code in a column without significant neighbours, or all significant.
        const u64 words = ColumnWord(column);
        if ((words & InEachRow(0xFF)) == 0) return true;
        if ((words & InEachRow(kT1Significant)) == InEachRow(kT1Significant)) return true;
        return EachRow(sample, column, mag, rows, lastRowMask);
    });
    coder.WriteBack(b);
    return whole;
}

template <bool kRaw, bool kStop>
bool Refinement(J2kT1Block* b, u32 plane) {
    PassCoder<kRaw> coder(b);
    const u32 lastRowMask = b->lastRowMask;
    const u32 half = 1u << plane;
    auto sample = [&](J2kT1Word* column, u32* mag, u32 r, u32 mask) T1_INLINE {
        const u32 f = column[r] & mask;
        if ((f & (kT1Significant | kT1Visited)) != kT1Significant) return true;
        if (kStop && coder.MarkerReached()) return false;
        u32 bit;
        if constexpr (kRaw) {
            bit = J2kRawBit(&coder.raw);
        } else {
            // 2 once refined, else 1 with a significant neighbour: without a branch, as
            // the refined state of neighbouring coefficients follows no pattern.
            const u32 refined = (f >> 10) & 1;
            const u32 context = refined * 2 + (u32((f & 0xFF) != 0) & (refined ^ 1));
            bit = coder.DecodeEven(kT1RefineContext + context);
        }
        mag[r] = mag[r] - half + (bit << (plane + 1));
        column[r] |= kT1Refined;
        return true;
    };
    const bool whole = ForEachColumn(b, [&](J2kT1Word* column, u32* mag, u32 rows) T1_INLINE {
        if ((ColumnWord(column) & InEachRow(kT1Significant)) == 0) return true;
        return EachRow(sample, column, mag, rows, lastRowMask);
    });
    coder.WriteBack(b);
    return whole;
}

template <bool kStop>
bool Cleanup(J2kT1Block* b, u32 plane, bool segmentationSymbols) {
    PassCoder<false> coder(b);
    const u8* labels = b->significance;
    const u32 lastRowMask = b->lastRowMask;
    const i64 across = b->stripeStride;
    const u32 oneAndHalf = 3u << plane;
    // The bits that keep a column out of run-length mode, the last row's under its mask.
    const u64 quietMask = InEachRow(kT1Significant | kT1Visited | 0xFF) &
                          ~(u64(~lastRowMask & 0xFFFF) << 48);
    auto sample = [&](J2kT1Word* column, u32* mag, u32 r, u32 mask) T1_INLINE {
        const u32 f = column[r] & mask;
        if (f & (kT1Significant | kT1Visited)) {
            column[r] &= ~kT1Visited;
            return true;
        }
        if (kStop && coder.mq.markerReached) return false;
        if (coder.DecodeEven(labels[f & 0xFF])) {
            const u32 negative = coder.Sign(f);
            mag[r] = oneAndHalf;
            BecomeSignificant(column + r, r, negative, across);
        }
        return true;
    };
    const bool whole = ForEachColumn(b, [&](J2kT1Word* column, u32* mag, u32 rows) T1_INLINE {
        if (rows < 4) {
            for (u32 r = 0; r < rows; ++r)
                if (!sample(column, mag, r, ~0u)) return false;
            return true;
        }
        if ((ColumnWord(column) & quietMask) != 0) {
            return sample(column, mag, 0, ~0u) && sample(column, mag, 1, ~0u) &&
                   sample(column, mag, 2, ~0u) && sample(column, mag, 3, lastRowMask);
        }
        // Run-length mode: one decision for the whole quiet column, then the position of
        // its first significant coefficient.
        if (kStop && coder.mq.markerReached) return false;
        if (!coder.Decode(kT1RunContext)) return true;
        u32 r = coder.Decode(kT1UniformContext) << 1;
        r |= coder.Decode(kT1UniformContext);
        const u32 negative = coder.Sign(column[r] & (r == 3 ? lastRowMask : ~0u));
        mag[r] = oneAndHalf;
        BecomeSignificant(column + r, r, negative, across);
        for (++r; r < 4; ++r)
            if (!sample(column, mag, r, r == 3 ? lastRowMask : ~0u)) return false;
        return true;
    });
    if (whole && segmentationSymbols) {
        for (u32 i = 0; i < 4; ++i) coder.Decode(kT1UniformContext);
    }
    coder.WriteBack(b);
    return whole;
}

}  // namespace

void J2kT1ResetContexts(J2kT1Block* b) {
    const J2kMqState* zero = &b->tables->states[0];
    for (u32 i = 0; i < kT1ContextCount; ++i) b->contexts[i] = zero;
    b->contexts[0] = &b->tables->states[2 * 4];
    b->contexts[kT1RunContext] = &b->tables->states[2 * 3];
    b->contexts[kT1UniformContext] = &b->tables->states[2 * 46];
}

bool J2kT1SignificancePass(J2kT1Block* block, u32 plane, bool raw) {
    if (block->stopAtMarker)
        return raw ? Significance<true, true>(block, plane) : Significance<false, true>(block, plane);
    return raw ? Significance<true, false>(block, plane) : Significance<false, false>(block, plane);
}

bool J2kT1RefinementPass(J2kT1Block* block, u32 plane, bool raw) {
    if (block->stopAtMarker)
        return raw ? Refinement<true, true>(block, plane) : Refinement<false, true>(block, plane);
    return raw ? Refinement<true, false>(block, plane) : Refinement<false, false>(block, plane);
}

bool J2kT1CleanupPass(J2kT1Block* block, u32 plane, bool segmentationSymbols) {
    return block->stopAtMarker ? Cleanup<true>(block, plane, segmentationSymbols)
                               : Cleanup<false>(block, plane, segmentationSymbols);
}
