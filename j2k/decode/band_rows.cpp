/*
 * Feeds the wavelet synthesis with dequantised sub-band rows, decoding code-blocks only when their
 * rows are asked for. J2kBandRowsCreate works out each band's area, the part the region needs and
 * a buffer for one stripe of code-blocks. J2kBandRowsSource hands out NextRow as a callback, which
 * copies rows from that buffer and calls LoadStripe when a row lies beyond the stripe held. Each
 * band keeps its own row counter that only moves forward, so its rows must be taken in order from
 * the top. J2kBandRowsRelease returns the buffers.
 */
#include "j2k/decode/band_rows.h"

#include "j2k/packets/packets.h"
#include "j2k/wavelet/dequantise.h"

#include <cstring>

struct J2kBandStripe {
    const J2kResolutionPackets* resolution; // null: the band is all zero
    u32 index;                              // the band's place in its resolution's records
    J2kBandPlace place;
    J2kBounds bounds; // on the band's grid
    J2kBounds need;   // the rows and columns the region needs, on the band's grid
    u32 stripeHeight; // the code-block height of the band's resolution
    u32 heldRows;     // the most rows a stripe has inside the band
    u64 stripeY0;     // rows held: [stripeY0, stripeY0 + stripeHeight) in the band
    // Differs from stripeY0 only when the band starts inside a stripe; the first row in samples is
    // this one.
    u64 firstRow;     // the first of them inside the band
    bool loaded;
    // Counted from the top of the band, not from coordinate 0.
    u32 nextRow; // band row handed over next
    u64 multiplier;
    u8 magnitudeBits;
    u8* samples; // heldRows rows of the band's width, dequantised (i16 narrow, i32 wide)
};

namespace {

u32 Width(const J2kBounds& b) {
    return b.x1 - b.x0;
}

// Band k of the synthesis numbering: 0 the LL band of resolution 0, then three a level.
J2kBandPlace PlaceOf(u32 k) {
    if (k == 0) return J2kBandPlace{0, kJ2kBandLL};
    // k 1 to 3 are HL, LH and HH of resolution 1, and k 4 is HL of resolution 2: (4 + 2) / 3 = 2
    // and 3 % 3 + 1 = 1.
    return J2kBandPlace{(k + 2) / 3, (k - 1) % 3 + 1};
}

// Scales the region down to the band's level and widens it, because synthesis also draws on
// coefficients just outside the region. Columns 100 to 200 at level 2 become 25 - 5 = 20 to 50 + 6
// = 56. Clipping to the band then keeps the result inside its bounds.
J2kBounds NeedOnBand(J2kBounds region, u32 level, J2kBounds band) {
    auto low = [](u32 v, u32 n) -> u64 {
        u64 s = u64(v) >> n; // n reaches 32
        return s > 5 ? s - 5 : 0;
    };
    auto high = [](u32 v, u32 n) -> u64 { return (u64(v) >> n) + 6; };
    u64 x0 = low(region.x0, level), x1 = high(region.x1, level);
    u64 y0 = low(region.y0, level), y1 = high(region.y1, level);
    auto clip = [](u64 v, u32 lo, u32 hi) {
        return static_cast<u32>(v < lo ? lo : v > hi ? hi : v);
    };
    return J2kBounds{clip(x0, band.x0, band.x1), clip(y0, band.y0, band.y1),
                     clip(x1, band.x0, band.x1), clip(y1, band.y0, band.y1)};
}

// The band's area (B-15): level n, kind 0 LL, 1 HL, 2 LH, 3 HH.
J2kBounds BandBounds(J2kBounds full, u32 n, u32 kind) {
    const u64 xo = kind == 1 || kind == 3 ? 1 : 0, yo = kind == 2 || kind == 3 ? 1 : 0;
    auto edge = [n](u32 v, u64 o) {
        // Without a level there is no split, and n - 1 below would wrap. For n 1, an edge at 5
        // becomes 3 in a low band and 2 in a high band, so the two halves together again hold 5.
        if (n == 0) return v;
        const u64 half = o << (n - 1), step = u64(1) << n;
        return static_cast<u32>((u64(v) + step - 1 - half) >> n); // ceil((v - half) / step)
    };
    return J2kBounds{edge(full.x0, xo), edge(full.y0, yo), edge(full.x1, xo), edge(full.y1, yo)};
}

// Upper bounds are exclusive, so rectangles that only share an edge do not meet.
bool Meets(const J2kBounds& a, const J2kBounds& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The type written must match the sample size used for the stripe buffer, so both follow
// rows.wide. The multiplier is used only on the irreversible path.
void Dequantise(const J2kBandRows& rows, const J2kBandStripe& band, const i32* in, u8* out,
                u32 n) {
    const bool reversible = rows.component->coding.reversible != 0;
    if (rows.wide) {
        i32* wide = reinterpret_cast<i32*>(out);
        if (reversible)
            J2kDequantiseReversible32(in, wide, n);
        else
            J2kDequantiseIrreversible32(in, wide, n, band.multiplier);
    } else {
        i16* narrow = reinterpret_cast<i16*>(out);
        if (reversible)
            J2kDequantiseReversible16(in, narrow, n);
        else
            J2kDequantiseIrreversible16(in, narrow, n, band.multiplier);
    }
}

i32 LoadStripe(J2kBandRows* rows, J2kBandStripe& band, u64 y) {
    const u32 width = Width(band.bounds);
    // Stripes are aligned to coordinate 0, like the code-blocks, not to the top of the band. With
    // height 64 and a band starting at row 100, the first stripe is 64 to 128 and firstRow is 100.
    band.stripeY0 = y / band.stripeHeight * band.stripeHeight;
    band.firstRow = band.stripeY0 < band.bounds.y0 ? band.bounds.y0 : band.stripeY0;
    band.loaded = true;
    const u32 sampleSize = rows->wide ? 4 : 2;
    // Clears what the previous stripe left; blocks that are skipped or yield no data below then
    // read as zero.
    std::memset(band.samples, 0, u64(width) * band.heldRows * sampleSize);
    const J2kResolutionPackets* res = band.resolution;
    if (res == nullptr || res->precincts == nullptr) return 0;
    J2kBounds stripe{
        band.bounds.x0,
        static_cast<u32>(band.stripeY0 < band.bounds.y0 ? band.bounds.y0 : band.stripeY0),
        band.bounds.x1, static_cast<u32>(band.stripeY0 + band.stripeHeight)};
    const J2kTileComponent& tc = *rows->component;
    J2kBlockCodingValues values{static_cast<u8>(band.place.kind), tc.coding.style,
                                band.magnitudeBits, tc.roiShift};
    const u64 precincts = u64(res->precinctsAcross) * res->precinctsDown;
    for (u64 p = 0; p < precincts; ++p) {
        const J2kBandBlocks& blocks = res->precincts[p].bands[band.index];
        if (blocks.blocks == nullptr) continue;
        const u64 count = u64(blocks.blocksAcross) * blocks.blocksDown;
        for (u64 b = 0; b < count; ++b) {
            const J2kCodeBlock& block = blocks.blocks[b];
            // All of the resolution's precincts are searched for each stripe, so blocks of other
            // stripes are passed over here. A block that does not meet band.need is not decoded
            // and stays zero.
            if (block.bounds.y0 < stripe.y0 || block.bounds.y0 >= stripe.y1 ||
                block.bounds.y1 > stripe.y1 || block.bounds.x0 < band.bounds.x0 ||
                block.bounds.x1 > band.bounds.x1 || !Meets(block.bounds, band.need))
                continue;
            const i32* decoded = nullptr;
            i32 result = J2kDecodeBlock(rows->blocks, block, values, &decoded);
            if (result != 0) return result;
            if (decoded == nullptr) continue;
            const u32 blockWidth = block.bounds.x1 - block.bounds.x0;
            // Measured from firstRow, not stripeY0, because the buffer has no rows above the band.
            const u64 first = u64(block.bounds.y0 - band.firstRow) * width +
                              (block.bounds.x0 - band.bounds.x0);
            for (u32 y = 0; y < block.bounds.y1 - block.bounds.y0; ++y)
                Dequantise(*rows, band, decoded + u64(y) * blockWidth,
                           band.samples + (first + u64(y) * width) * sampleSize, blockWidth);
        }
    }
    return 0;
}

// Writes exactly count samples for the next row of band k. The row counter advances even for rows
// that are only zeros, so the caller has to ask for every row, including those outside the region.
i32 NextRow(void* context, u32 k, void* samples, u32 count) {
    auto* rows = static_cast<J2kBandRows*>(context);
    if (k >= rows->bandCount) return -100;
    J2kBandStripe& band = rows->bands[k];
    const u32 width = Width(band.bounds);
    const u64 y = u64(band.bounds.y0) + band.nextRow++;
    const u8* source = nullptr;
    // Rows outside band.need come out as zeros without decoding anything. This test also keeps an
    // empty band, which has no buffer, from being read.
    if (width != 0 && y < band.bounds.y1 && y >= band.need.y0 && y < band.need.y1) {
        // Only a row below the held stripe triggers a load; there is no way back to an earlier
        // one.
        if (!band.loaded || y >= band.stripeY0 + band.stripeHeight) {
            i32 result = LoadStripe(rows, band, y);
            if (result != 0) return result;
        }
        source = band.samples;
    }
    const u32 sampleSize = rows->wide ? 4 : 2;
    // A band narrower than count is padded with zeros on the right, and a wider one is cut off.
    const u32 n = source != nullptr ? (count < width ? count : width) : 0;
    auto* out = static_cast<u8*>(samples);
    if (n != 0) std::memcpy(out, source + (y - band.firstRow) * width * sampleSize, u64(n) * sampleSize);
    std::memset(out + u64(n) * sampleSize, 0, u64(count - n) * sampleSize);
    return 0;
}

} // namespace

i32 J2kBandRowsCreate(J2kBandRows* rows, J2kCsAllocator memory, J2kBlockDecoder* blocks,
                      const J2kComponentPackets* packets, const J2kTileComponent* component,
                      bool wide, J2kBounds region, J2kIrreversibleScale scale) {
    *rows = J2kBandRows{memory, blocks, packets, component, wide, 0, nullptr};
    const J2kCodingValues& coding = component->coding;
    const u32 levels = coding.levels;
    // Skipped levels remove the highest resolutions: 5 levels with 2 skipped leave top 3 and so 10
    // bands. Skipping more than there are leaves just the LL band.
    const u32 top =
        levels - (component->skippedLevels < levels ? component->skippedLevels : levels);
    rows->bandCount = 1 + 3 * top;
    rows->bands = static_cast<J2kBandStripe*>(
        memory.allocate(memory.context, sizeof(J2kBandStripe) * rows->bandCount));
    if (rows->bands == nullptr) return -1;
    // Every entry is cleared before a sample buffer is allocated, so if a later allocation fails,
    // J2kBandRowsRelease finds null pointers and not garbage in the entries not reached.
    for (u32 k = 0; k < rows->bandCount; ++k)
        rows->bands[k] = J2kBandStripe{};
    J2kBounds full{component->x0, component->y0, component->x1, component->y1};
    for (u32 k = 0; k < rows->bandCount; ++k) {
        J2kBandStripe& band = rows->bands[k];
        band.place = PlaceOf(k);
        const u32 r = band.place.resolution;
        // Resolutions 0 and 1 share the deepest level; with 5 levels, resolution 5 is at level 1.
        // This counts from levels, not top, since skipping resolutions does not move the bands
        // that remain.
        const u32 level = r == 0 ? levels : levels - r + 1;
        const J2kResolutionPackets* res =
            packets != nullptr && r < packets->resolutionCount ? &packets->resolutions[r] : nullptr;
        band.index = r == 0 ? 0 : band.place.kind - 1;
        band.bounds = BandBounds(full, level, band.place.kind);
        // A band without packet data keeps height 1: LoadStripe divides by it, and one row of
        // zeros is all such a band needs.
        band.stripeHeight = 1;
        if (res != nullptr && band.index < res->bandCount) {
            band.resolution = res;
            band.stripeHeight = 1u << res->ycb;
        }
        band.need = NeedOnBand(region, level, band.bounds);
        band.magnitudeBits =
            static_cast<u8>(J2kBandMagnitudeBits(component->quant, levels, band.place));
        band.multiplier = coding.reversible != 0
                              ? 0
                              : J2kBandMultiplier(*component, top, band.place, scale.precision,
                                                  scale.fractionBits);
        const u32 bandHeight = band.bounds.y1 - band.bounds.y0;
        // A band of 20 rows with 64-row code-blocks needs room for only 20.
        band.heldRows = band.stripeHeight < bandHeight ? band.stripeHeight : bandHeight;
        const u64 size = u64(Width(band.bounds)) * band.heldRows * (wide ? 4 : 2);
        if (size != 0) {
            band.samples = static_cast<u8*>(memory.allocate(memory.context, size));
            if (band.samples == nullptr) return -1;
        }
    }
    return 0;
}

// Clearing bands makes a second call harmless, and with bandCount 0 NextRow answers -100.
void J2kBandRowsRelease(J2kBandRows* rows) {
    if (rows->bands != nullptr) {
        for (u32 k = 0; k < rows->bandCount; ++k)
            rows->memory.release(rows->memory.context, rows->bands[k].samples);
        rows->memory.release(rows->memory.context, rows->bands);
    }
    rows->bands = nullptr;
    rows->bandCount = 0;
}

// The source keeps the pointer to rows, which must therefore stay in place and unreleased while
// rows are being fetched.
J2kBandRowSource J2kBandRowsSource(J2kBandRows* rows) {
    return J2kBandRowSource{NextRow, rows};
}
