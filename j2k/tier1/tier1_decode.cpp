/*
 * Runs the coding passes of one code-block and turns the resulting state words and magnitudes into
 * signed output. J2kTier1Decode lays out the caller's scratch, then walks the passes, opening a
 * new codeword segment whenever the current one has used up its passes. Contexts and coefficient
 * state carry over from segment to segment, while the MQ or raw decoder starts afresh on each. The
 * input buffer is modified during the decode, so it cannot be shared with another decode at the
 * same time.
 */
#include "j2k/codestream/image_record.h"
#include "j2k/tier1/tier1.h"
#include "j2k/tier1/tier1_block.h"

namespace {

// Coding pass kinds by pass index: 0 is the first plane's cleanup, then significance,
// refinement and cleanup for each further plane.
enum PassKind : u32 { kSignificance = 0, kRefinement = 1, kCleanup = 2 };

// Pass 0 is a cleanup; 1, 2, 3 are significance, refinement, cleanup, and 4 begins the next plane.
inline PassKind KindOf(u32 pass) { return pass == 0 ? kCleanup : PassKind((pass - 1) % 3); }

// The two bytes behind a segment, replaced by a marker while the segment is decoded.
struct SegmentEnd {
    u8* at = nullptr;
    u8 saved[2] = {0, 0};

    void Place(u8* end) {
        // The old marker covers the first bytes of the next segment, so it must go before that
        // segment is read, and before saving, as the two places can overlap.
        Restore();
        at = end;
        saved[0] = end[0];
        saved[1] = end[1];
        end[0] = 0xFF;
        end[1] = 0xFF;
    }
    void Restore() {
        if (at == nullptr) return;
        at[0] = saved[0];
        at[1] = saved[1];
        at = nullptr;
    }
};

// WriteOutput takes these two bits by fixed shifts.
static_assert(kT1Significant == 1u << 8 && kT1Negative == 1u << 15);

void WriteOutput(const J2kT1Block& b, u32 roiShift, i32* out, u32 outStride) {
    // With an ROI shift s, magnitudes of 2^s and above (2^(s+1) with the extra bit) belong
    // to the region and come back down by s.
    const u32 threshold = roiShift > 0 ? 2u << roiShift : 0xFFFFFFFFu;
    for (u32 y = 0; y < b.height; ++y) {
        const J2kT1Word* f = J2kT1FlagsAt(&b, 0, y / 4) + y % 4;
        const u32* m = J2kT1MagnitudesAt(&b, 0, y / 4) + y % 4;
        i32* row = out + u64(y) * outStride;
        for (u32 x = 0; x < b.width; ++x) {
            // Magnitudes are written when their coefficient becomes significant.
            const u32 flags = f[4 * x];
            // The mask is all ones for a significant coefficient and zero otherwise. It is needed
            // because the magnitudes in the scratch are never cleared.
            u32 magnitude = m[4 * x] & (0u - ((flags >> 8) & 1));
            magnitude = magnitude >= threshold ? magnitude >> roiShift : magnitude;
            // Negates without a branch: with negative = -1, 6 becomes (6 ^ -1) + 1 = -6.
            const i32 negative = -i32(flags >> 15);
            row[x] = (i32(magnitude) ^ negative) - negative;
        }
    }
}

void WriteZero(const J2kCodeBlockCoding* coding, i32* out, u32 outStride) {
    for (u32 y = 0; y < coding->height; ++y)
        for (u32 x = 0; x < coding->width; ++x) out[u64(y) * outStride + x] = 0;
}

}  // namespace

u32 J2kTier1ScratchWords(u32 width, u32 height) {
    const u32 stripes = J2kT1Stripes(height);
    // Must agree with the layout in J2kTier1Decode. A 64 x 64 block has 16 stripes: 18 * 66 * 4
    // flags of two bytes make 2376 words, and 4096 magnitudes bring it to 6472.
    const u32 flagBytes = (stripes + 2) * (width + 2) * 4 * u32(sizeof(J2kT1Word));
    return (flagBytes + 3) / 4 + stripes * width * 4;
}

u32 J2kTier1SegmentPasses(u8 style, u32 firstPass) {
    if (style & kJ2kStyleTerminateEachPass) return 1;
    if (style & kJ2kStyleBypass) {
        // Passes 0 to 9 share the first MQ segment. After it, pass 10 opens a raw pair and pass 12
        // a lone cleanup.
        if (firstPass < 10) return 10 - firstPass;
        return KindOf(firstPass) == kSignificance ? 2 : 1;
    }
    return 0xFFFFFFFFu;
}

u32 J2kTier1Decode(const J2kTier1Tables* tables, const J2kCodeBlockCoding* coding,
                   const J2kCodeBlockData* data, u32* scratch, i32* out, u32 outStride) {
    // Signed, as more planes may be missing than the band has.
    const i32 planes = i32(coding->magnitudeBits) + coding->roiShift - coding->missingBitPlanes;
    if (planes <= 0 || planes > 30 || data->passes == 0 || coding->width == 0 ||
        coding->height == 0) {
        WriteZero(coding, out, outStride);
        return 0;
    }
    J2kT1Block b;
    b.tables = tables;
    static_assert(kJ2kBandHH == 3 && kJ2kBandHL == 1);
    b.significance = tables->significance[coding->band == kJ2kBandHH   ? 2
                                          : coding->band == kJ2kBandHL ? 1
                                                                       : 0];
    b.width = coding->width;
    b.height = coding->height;
    b.stripeStride = (coding->width + 2) * 4;
    const u32 flagWords = b.stripeStride * (J2kT1Stripes(coding->height) + 2);
    b.flags = reinterpret_cast<J2kT1Word*>(scratch);
    b.magnitudes = scratch + (flagWords * sizeof(J2kT1Word) + 3) / 4;
    b.lastRowMask = (coding->style & kJ2kStyleVerticallyCausal) ? ~kT1BelowBits : ~0u;
    b.stopAtMarker = false;
    for (u32 i = 0; i < flagWords; ++i) b.flags[i] = 0;
    J2kT1ResetContexts(&b);

    // One pass for the top plane and three for each further one: 7 planes allow 19. The cap keeps
    // `plane` below from dropping under 0.
    const u32 maxPasses = 3 * u32(planes) - 2;
    const u32 passes = data->passes < maxPasses ? data->passes : maxPasses;
    const bool bypass = (coding->style & kJ2kStyleBypass) != 0;
    const bool reset = (coding->style & kJ2kStyleReset) != 0;
    const bool symbols = (coding->style & kJ2kStyleSegmentationSymbols) != 0;
    SegmentEnd end;
    u64 offset = 0;
    u32 segment = 0, leftInSegment = 0, decoded = 0;
    bool raw = false;
    data->data[-1] = 0;
    for (u32 pass = 0; pass < passes; ++pass) {
        const PassKind kind = KindOf(pass);
        if (leftInSegment == 0) {
            if (segment == data->segmentCount) break;
            u64 start = offset < data->length ? offset : data->length;
            offset += data->segmentLengths[segment++];
            // With 100 bytes held and segments of 60 and 70, the second runs from 60 to 100 and
            // counts as cut.
            b.stopAtMarker = offset > data->length;
            u64 stop = b.stopAtMarker ? data->length : offset;
            // Placed before the decoder starts, since starting already reads bytes; an empty
            // segment then begins on the marker.
            end.Place(data->data + stop);
            leftInSegment = J2kTier1SegmentPasses(coding->style, pass);
            raw = bypass && pass >= 10 && kind != kCleanup;
            if (raw)
                J2kRawStart(&b.raw, data->data + start);
            else
                J2kMqStart(&b.mq, data->data + start);
        }
        // With 7 planes, pass 0 codes plane 6, passes 1 to 3 plane 5, and pass 18 plane 0.
        const u32 plane = u32(planes) - 1 - (pass + 2) / 3;
        bool whole = kind == kSignificance ? J2kT1SignificancePass(&b, plane, raw)
                     : kind == kRefinement ? J2kT1RefinementPass(&b, plane, raw)
                                           : J2kT1CleanupPass(&b, plane, symbols);
        // The interrupted pass is not counted, but the coefficients it reached stay in the output.
        if (!whole) break;
        ++decoded;
        --leftInSegment;
        if (reset) J2kT1ResetContexts(&b);
    }
    // Reached by every way out of the loop, so the last marker is taken out of the caller's data.
    end.Restore();
    WriteOutput(b, coding->roiShift, out, outStride);
    return decoded;
}
