// Each level above the lowest makes its rows on demand: a row is fetched (an LL row of the
// level below with an HL row, or an LH row with an HH row), synthesised horizontally, and
// put into a ring of rows where the vertical lifting steps advance it. A row's `stage`
// counts the vertical steps applied; asking for row n at the last stage pulls its
// neighbours to the stages before, so rows are lifted in a wavefront and only a few are
// held. Samples at even positions (of the level's own coordinates) are low-pass.
#include "j2k/wavelet/synthesis.h"

#include <cstring>

namespace {

// Sizes the per-slot arrays too: 4 * 4 = 16 slots cover the 12 ring rows that four steps ask for.
constexpr u32 kMaxSteps = 4;

// State of one resolution level. The parity of u0 and v0 decides whether its first column and row
// are low-pass or high-pass. In entry 0 just `next` is used, and that when no level is
// synthesised.
struct Level {
    u32 u0, width, v0, height;
    u32 lowWidth, highWidth;
    u8* low;     // lowWidth + 2 samples, the first one a pad
    u8* high;    // highWidth + 2 samples
    u8* ring;    // ringRows rows of `width` samples
    u32 fetched; // rows fetched so far
    u32 next;    // next row to deliver
    // Row number held by each slot, ~0u while empty, so that a row overwritten by a later one is
    // noticed.
    u32 ringId[4 * kMaxSteps];
    u8 ringStage[4 * kMaxSteps];
};

} // namespace

struct J2kSynthesis {
    J2kSynthesisSetup setup;
    u32 levelCount; // resolution levels synthesised above resolution 0
    u32 sampleSize;
    u32 stepCount;
    u32 ringRows;
    u32 width0; // width of resolution 0
    // Kernels with their type erased. They must be cast back with the sample type that
    // `setup.wide` chose at creation.
    void* steps[kMaxSteps];
    bool stepOnLow[kMaxSteps];
    void* block;
    Level* levels; // index r = 0 .. levelCount, behind the record in its block
};

namespace {

template <typename T> using Step = void (*)(const T*, const T*, T*, u32);

template <typename T> T* At(u8* base, u32 index) {
    return reinterpret_cast<T*>(base) + index;
}

// Mirroring about the row's edge sample lands on the nearest sample of the other half, so
// repeating the end of a half is the symmetric extension. Needs a pad on each side of `samples`.
template <typename T>
void SetPads(T* samples, u32 n) { // samples[-1] and samples[n]: the edge samples again
    if (n == 0) return;
    samples[-1] = samples[0];
    samples[n] = samples[n - 1];
}

template <typename T> void Halve(T* samples, u32 n) {
    for (u32 i = 0; i < n; ++i)
        samples[i] = T(samples[i] >> 1);
}

// Lifting along a row held as its low and high halves, then interleaving into `out`.
template <typename T> void SynthesiseRow(const J2kSynthesis* s, const Level& level, T* out) {
    T* low = At<T>(level.low, 1);
    T* high = At<T>(level.high, 1);
    const bool oddStart = (level.u0 & 1) != 0;
    // A lone sample has nothing to be lifted with: low-pass it passes as is, high-pass it is
    // halved. J2kBandScale likewise folds in no K for a direction of one sample.
    if (level.width == 1) {
        out[0] = oddStart ? T(high[0] >> 1) : low[0];
        return;
    }
    // Pads are set again before each step, because the step before it changed the half now read.
    for (u32 k = 0; k < s->stepCount; ++k) {
        const Step<T> step = reinterpret_cast<Step<T>>(s->steps[k]);
        if (s->stepOnLow[k]) {
            SetPads(high, level.highWidth);
            // An odd start interleaves as high[0], low[0], high[1], so low[i] lies between high[i]
            // and high[i + 1]; an even start puts it between high[i - 1] and high[i].
            step(oddStart ? high : high - 1, oddStart ? high + 1 : high, low, level.lowWidth);
        } else {
            SetPads(low, level.lowWidth);
            step(oddStart ? low - 1 : low, oddStart ? low : low + 1, high, level.highWidth);
        }
    }
    const u32 lowFirst = oddStart ? 1 : 0;
    for (u32 i = 0; i < level.lowWidth; ++i)
        out[2 * i + lowFirst] = low[i];
    for (u32 i = 0; i < level.highWidth; ++i)
        out[2 * i + 1 - lowFirst] = high[i];
}

// Declared ahead because it and FetchRow call each other, one level lower each time, until level 0
// reads the source.
template <typename T> i32 LevelNextRow(J2kSynthesis* s, u32 r, T* out);

// Level 1 has bands 1 to 3, level 2 has 4 to 6; 0 is resolution 0's own band.
u32 BandOf(u32 r, u32 kind) {
    return 3 * r - 3 + kind;
} // kind 1 HL, 2 LH, 3 HH

// Appends the next row to the ring at stage 0, over the row fetched ringRows earlier. The low half
// is requested before the high one, and rows are taken strictly in order. After a failure the
// lower level may already have moved on, so the call cannot simply be repeated.
template <typename T> i32 FetchRow(J2kSynthesis* s, u32 r) {
    Level& level = s->levels[r];
    const u32 m = level.fetched;
    const u32 slot = m % s->ringRows;
    T* low = At<T>(level.low, 1);
    T* high = At<T>(level.high, 1);
    const bool lowRow = ((level.v0 + m) & 1) == 0;
    i32 result = lowRow ? LevelNextRow<T>(s, r - 1, low)
                        : s->setup.source.nextRow(s->setup.source.context, BandOf(r, 2), low,
                                                  level.lowWidth);
    if (result < 0) return result;
    result = s->setup.source.nextRow(s->setup.source.context, BandOf(r, lowRow ? 1 : 3), high,
                                     level.highWidth);
    if (result < 0) return result;
    SynthesiseRow<T>(s, level, At<T>(level.ring, slot * level.width));
    level.ringId[slot] = m;
    level.ringStage[slot] = 0;
    ++level.fetched;
    return 0;
}

// Reflects without repeating the edge row: for height 8, -1 becomes 1 and 8 becomes 6. It holds
// for one row beyond either end and a height of at least 2; LevelNextRow handles height 1 apart.
u32 Mirror(i64 m, u32 height) {
    if (m < 0) return u32(-m);
    if (m >= i64(height)) return u32(2 * i64(height - 1) - m);
    return u32(m);
}

// Brings row n to stage k (the first k vertical steps applied).
template <typename T> i32 Ensure(J2kSynthesis* s, u32 r, u32 n, u32 k) {
    Level& level = s->levels[r];
    while (level.fetched <= n) {
        const i32 result = FetchRow<T>(s, r);
        if (result < 0) return result;
    }
    const u32 slot = n % s->ringRows;
    if (level.ringId[slot] != n) return -100; // left the window: never when sized right
    // Also ends the recursion, since a fetched row is at stage 0 or later.
    if (level.ringStage[slot] >= k) return 0;
    i32 result = Ensure<T>(s, r, n, k - 1);
    if (result < 0) return result;
    const bool lowRow = ((level.v0 + n) & 1) == 0;
    // Step k changes rows of one parity; the others just move up a stage. A neighbour may
    // therefore already be at stage k with the samples needed here, but not at k + 1, which would
    // have required this row at stage k first.
    if (lowRow == s->stepOnLow[k - 1]) {
        const u32 above = Mirror(i64(n) - 1, level.height);
        const u32 below = Mirror(i64(n) + 1, level.height);
        if ((result = Ensure<T>(s, r, above, k - 1)) < 0) return result;
        if ((result = Ensure<T>(s, r, below, k - 1)) < 0) return result;
        const u32 aSlot = above % s->ringRows, bSlot = below % s->ringRows;
        // Bringing up `below` may fetch rows into the ring, so both neighbours are checked again
        // afterwards.
        if (level.ringId[aSlot] != above || level.ringId[bSlot] != below) return -100;
        const Step<T> step = reinterpret_cast<Step<T>>(s->steps[k - 1]);
        step(At<T>(level.ring, aSlot * level.width), At<T>(level.ring, bSlot * level.width),
             At<T>(level.ring, slot * level.width), level.width);
    }
    level.ringStage[slot] = u8(k);
    return 0;
}

template <typename T> i32 LevelNextRow(J2kSynthesis* s, u32 r, T* out) {
    if (r == 0) return s->setup.source.nextRow(s->setup.source.context, 0, out, s->width0);
    Level& level = s->levels[r];
    if (level.next >= level.height) return -100;
    const u32 n = level.next;
    // A single row has no vertical neighbours. It lands in slot 0, the start of the ring, and is
    // halved when v0 is odd, as a lone high-pass sample is across.
    if (level.height == 1) {
        const i32 result = FetchRow<T>(s, r);
        if (result < 0) return result;
        std::memcpy(out, level.ring, u64(level.width) * sizeof(T));
        if ((level.v0 & 1) != 0) Halve(out, level.width);
    } else {
        const i32 result = Ensure<T>(s, r, n, s->stepCount);
        if (result < 0) return result;
        std::memcpy(out, At<T>(level.ring, (n % s->ringRows) * level.width),
                    u64(level.width) * sizeof(T));
    }
    ++level.next;
    return 0;
}

// Rounds up to a multiple of 8 (10 becomes 16), which keeps the parts of a shared block aligned
// for their samples.
u64 Round8(u64 v) {
    return (v + 7) & ~u64(7);
}

} // namespace

// Skipping more levels than exist counts as skipping all of them here, whereas J2kSynthesisCreate
// refuses it.
J2kBounds J2kSynthesisOutputBounds(const J2kSynthesisSetup& setup) {
    const u32 skipped = setup.skippedLevels < setup.levels ? setup.skippedLevels : setup.levels;
    return J2kResolutionBounds(setup.bounds, setup.levels, setup.levels - skipped);
}

// Returns -8 for a setup it refuses and -1 when memory runs out, with `*out` left null. The setup
// is copied, but its source and allocator contexts must stay valid until the synthesis is
// destroyed.
i32 J2kSynthesisCreate(const J2kSynthesisSetup* setup, J2kSynthesis** out) {
    *out = nullptr;
    if (setup->levels > kJ2kMaxLevels || setup->skippedLevels > setup->levels || !setup->source.nextRow ||
        setup->bounds.x1 < setup->bounds.x0 || setup->bounds.y1 < setup->bounds.y0)
        return -8;
    const J2kKernels* kernels = setup->kernels ? setup->kernels : J2kActiveKernels();
    // Level records only for the levels synthesised.
    const u32 levelCount = setup->levels - setup->skippedLevels;
    const u64 recordBytes = Round8(sizeof(J2kSynthesis));
    const u64 bytes = recordBytes + u64(levelCount + 1) * sizeof(Level);
    auto* s = static_cast<J2kSynthesis*>(setup->memory.allocate(setup->memory.context, bytes));
    if (!s) return -1;
    std::memset(static_cast<void*>(s), 0, bytes);
    s->levels = reinterpret_cast<Level*>(reinterpret_cast<u8*>(s) + recordBytes);
    s->setup = *setup;
    s->levelCount = levelCount;
    s->sampleSize = setup->wide ? 4 : 2;
    // The steps undo the forward lifting, last step first. They alternate between low and high
    // samples, starting with low, which the k % 2 rule below depends on.
    if (!setup->reversible && setup->wide) {
        void* steps[] = {
            reinterpret_cast<void*>(kernels->delta32), reinterpret_cast<void*>(kernels->gamma32),
            reinterpret_cast<void*>(kernels->beta32), reinterpret_cast<void*>(kernels->alpha32)};
        s->stepCount = 4;
        for (u32 k = 0; k < 4; ++k)
            s->steps[k] = steps[k];
    } else if (!setup->reversible) {
        void* steps[] = {
            reinterpret_cast<void*>(kernels->delta), reinterpret_cast<void*>(kernels->gamma),
            reinterpret_cast<void*>(kernels->beta), reinterpret_cast<void*>(kernels->alpha)};
        s->stepCount = 4;
        for (u32 k = 0; k < 4; ++k)
            s->steps[k] = steps[k];
    } else if (setup->wide) {
        s->stepCount = 2;
        s->steps[0] = reinterpret_cast<void*>(kernels->update53Wide);
        s->steps[1] = reinterpret_cast<void*>(kernels->predict53Wide);
    } else {
        s->stepCount = 2;
        s->steps[0] = reinterpret_cast<void*>(kernels->update53);
        s->steps[1] = reinterpret_cast<void*>(kernels->predict53);
    }
    for (u32 k = 0; k < s->stepCount; ++k)
        s->stepOnLow[k] = (k % 2) == 0;
    // Row n at the last stage reaches at most stepCount rows either way, so 2 * stepCount + 1 rows
    // must be present together: 9 for the 9/7 filter, with 12 held.
    s->ringRows = 2 * s->stepCount + 4;

    const J2kBounds res0 = J2kResolutionBounds(setup->bounds, setup->levels, 0);
    s->width0 = res0.x1 - res0.x0;
    u64 total = 0;
    for (u32 r = 1; r <= s->levelCount; ++r) {
        const J2kBounds b = J2kResolutionBounds(setup->bounds, setup->levels, r);
        Level& level = s->levels[r];
        level.u0 = b.x0;
        level.width = b.x1 - b.x0;
        level.v0 = b.y0;
        level.height = b.y1 - b.y0;
        // Counts the even and odd positions in [x0, x1): x0 = 3, x1 = 8 gives 4 - 2 = 2 low (4, 6)
        // and 4 - 1 = 3 high (3, 5, 7).
        level.lowWidth = (b.x1 + 1) / 2 - (b.x0 + 1) / 2;
        level.highWidth = b.x1 / 2 - b.x0 / 2;
        total += Round8(u64(level.lowWidth + 2) * s->sampleSize) +
                 Round8(u64(level.highWidth + 2) * s->sampleSize) +
                 Round8(u64(s->ringRows) * level.width * s->sampleSize);
        // The zero left by the memset would pass for row 0.
        for (u32& id : level.ringId)
            id = ~0u;
    }
    if (total > 0) {
        s->block = setup->memory.allocate(setup->memory.context, total);
        if (!s->block) {
            setup->memory.release(setup->memory.context, s);
            return -1;
        }
        std::memset(s->block, 0, total);
    }
    u8* cursor = static_cast<u8*>(s->block);
    // Hands out the block with the same sizes and rounding as the sum above; the two must change
    // together.
    for (u32 r = 1; r <= s->levelCount; ++r) {
        Level& level = s->levels[r];
        level.low = cursor;
        cursor += Round8(u64(level.lowWidth + 2) * s->sampleSize);
        level.high = cursor;
        cursor += Round8(u64(level.highWidth + 2) * s->sampleSize);
        level.ring = cursor;
        cursor += Round8(u64(s->ringRows) * level.width * s->sampleSize);
    }
    *out = s;
    return 0;
}

// `row` must hold a full output row, of i32 when wide and i16 otherwise. Returns 0, -100 past the
// last row, or the source's negative result.
i32 J2kSynthesisNextRow(J2kSynthesis* s, void* row) {
    // Without levels, LevelNextRow goes straight to the source and counts nothing, so the height
    // is enforced here.
    if (s->levelCount == 0) {
        const J2kBounds b = J2kResolutionBounds(s->setup.bounds, s->setup.levels, 0);
        if (s->levels[0].next >= b.y1 - b.y0) return -100;
        ++s->levels[0].next;
    }
    return s->setup.wide ? LevelNextRow<i32>(s, s->levelCount, static_cast<i32*>(row))
                         : LevelNextRow<i16>(s, s->levelCount, static_cast<i16*>(row));
}

void J2kSynthesisDestroy(J2kSynthesis* s) {
    if (!s) return;
    // Copied out first, because the allocator lives in the record being released.
    const J2kCsAllocator memory = s->setup.memory;
    if (s->block) memory.release(memory.context, s->block);
    memory.release(memory.context, s);
}
