/*
 * Carries one tile-component from its band rows to the sink. Create chooses the sample scale, then
 * chains band rows, synthesis and row scaler together. While Pending holds, the caller alternates
 * Synthesise, which fills the row buffer, with Deliver, which converts that row and pushes it into
 * the scaler; the scaler calls Emit back for the rows it finishes. The scaler and the synthesis
 * source are given addresses inside the J2kTileOutput, so it must stay where it is from Create to
 * Release.
 */
#include "j2k/decode/tile_output.h"
#include "j2k/codestream/integer_math.h"

#include "j2k/wavelet/dequantise.h"
#include "j2k/wavelet/synthesis.h"

#include <cstring>

namespace {

// y counts from the tile's first output row, so outY0 turns it into a row of the component. The
// constant 0 means the scaler's early stop is not used here.
i32 Emit(void* context, const i32* row, u32 y) {
    auto* out = static_cast<J2kTileOutput*>(context);
    const J2kTileOutputSetup& s = out->setup;
    J2kDeliverRow(*s.sink, s.component, s.bits, row, out->outX0, out->outY0 + y,
                  out->scaler.outWidth, s.region);
    return 0;
}

// The region on the tile-component's full-resolution grid (absolute coordinates).
J2kBounds RegionOnGrid(const J2kTileOutputSetup& s) {
    const u32 k = s.reductionLog2;
    const u64 e = s.enlargement;
    // A bound that outgrows 32 bits is capped instead of wrapping to a small one: 0x90000000 with
    // k = 1 becomes 0xFFFFFFFF, not 0x20000000.
    auto up = [k](u64 v) {
        return v << k > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(v << k);
    };
    const u64 ox = CeilShift(s.componentX0, k), oy = CeilShift(s.componentY0, k);
    // Starts round down and ends round up, so partly covered source samples stay included. With
    // enlargement 2, k = 1 and origin 0, output columns 5 to 9 (end exclusive) become 4 to 10.
    return J2kBounds{up(s.region.x0 / e + ox), up(s.region.y0 / e + oy),
                     up((s.region.x1 + e - 1) / e + ox), up((s.region.y1 + e - 1) / e + oy)};
}

} // namespace

J2kBounds J2kTileOutputRows(const J2kTileOutputSetup& setup) {
    const J2kTileComponent& tc = *setup.tc;
    J2kSynthesisSetup synthesis{};
    synthesis.bounds = J2kBounds{tc.x0, tc.y0, tc.x1, tc.y1};
    synthesis.levels = tc.coding.levels;
    synthesis.skippedLevels = tc.skippedLevels;
    return J2kSynthesisOutputBounds(synthesis);
}

J2kSampleScale J2kOwnSampleScale(const J2kTileOutputSetup& setup) {
    const J2kTileComponent& tc = *setup.tc;
    const bool wide = J2kUsesWidePath(tc, setup.wideArithmetic, setup.bits);
    return J2kSampleScale{
        wide, tc.coding.reversible != 0 ? 0 : J2kIrreversibleFractionBits(tc, setup.bits, wide)};
}

J2kSampleScale J2kSharedSampleScale(const J2kTileOutputSetup* setups, u32 count) {
    J2kSampleScale shared{false, 0};
    for (u32 i = 0; i < count; ++i)
        shared.wide =
            shared.wide || J2kUsesWidePath(*setups[i].tc, setups[i].wideArithmetic, setups[i].bits);
    // A second pass, because the fraction bits depend on the final wide flag. The first entry
    // seeds the minimum; otherwise the initial 0 would beat any positive count.
    for (u32 i = 0; i < count; ++i) {
        const i32 f = J2kIrreversibleFractionBits(*setups[i].tc, setups[i].bits, shared.wide);
        shared.fractionBits = i == 0 || f < shared.fractionBits ? f : shared.fractionBits;
    }
    return shared;
}

void J2kWidenRowInPlace(void* row, u32 n) {
    auto* bytes = static_cast<u8*>(row);
    // Sample x is read from byte 2x and written at byte 4x, and the samples still to be read lie
    // below 2x. For n = 3 the writes start at bytes 8, 4 and 0; going upwards, widening sample 0
    // would destroy sample 1.
    for (u32 x = n; x-- > 0;) {
        i16 narrow;
        std::memcpy(&narrow, bytes + u64(x) * sizeof(i16), sizeof narrow);
        const i32 wide = narrow;
        std::memcpy(bytes + u64(x) * sizeof(i32), &wide, sizeof wide);
    }
}

i32 J2kTileOutputCreate(J2kTileOutput* out, const J2kTileOutputSetup& setup) {
    *out = J2kTileOutput{};
    // Stored before anything can fail, because Release takes the allocator from here. A failed
    // Create leaves ready false, so Pending reports no rows.
    out->setup = setup;
    const J2kTileComponent& tc = *setup.tc;
    const J2kCsAllocator& m = setup.memory;
    const u32 k = setup.reductionLog2;
    // Both origins are moved to the reduced grid before subtracting; reducing their difference
    // instead could round to another position.
    out->outX0 = static_cast<u32>((CeilShift(tc.x0, k) - CeilShift(setup.componentX0, k)) *
                                  setup.enlargement);
    out->outY0 = static_cast<u32>((CeilShift(tc.y0, k) - CeilShift(setup.componentY0, k)) *
                                  setup.enlargement);
    const J2kSampleScale own = setup.scaleGiven ? setup.scale : J2kOwnSampleScale(setup);
    out->wide = own.wide;
    const J2kIrreversibleScale scale{setup.bits, own.fractionBits};
    i32 result = J2kBandRowsCreate(&out->bands, m, setup.blocks, setup.packets, &tc, out->wide,
                                   RegionOnGrid(setup), scale);
    if (result != 0) return result;
    J2kSynthesisSetup synthesis{J2kBounds{tc.x0, tc.y0, tc.x1, tc.y1},
                                tc.coding.levels,
                                tc.skippedLevels < tc.coding.levels ? tc.skippedLevels
                                                                    : tc.coding.levels,
                                tc.coding.reversible != 0,
                                out->wide,
                                nullptr,
                                J2kBandRowsSource(&out->bands),
                                m};
    J2kBounds bounds = J2kSynthesisOutputBounds(synthesis);
    out->width = bounds.x1 - bounds.x0;
    out->height = bounds.y1 - bounds.y0;
    if ((result = J2kSynthesisCreate(&synthesis, &out->synthesis)) != 0) return result;
    // 4 bytes a sample whatever the path: the transform widens narrow rows in place.
    const u64 rowBytes = (u64(out->width) + 1) * 4;
    // One test serves both working-memory rows, which share the size rowBufferBytes. A width of
    // 479 needs 480 * 4 = 1920 bytes.
    const bool fits = rowBytes <= setup.rowBufferBytes;
    if (setup.rowBuffer != nullptr && fits) {
        out->synthesised = setup.rowBuffer;
    } else {
        out->synthesised = m.allocate(m.context, rowBytes);
        if (out->synthesised == nullptr) return -1;
        out->ownsSynthesised = true;
    }
    // Without a separate buffer the two pointers are equal, and Deliver recognises conversion in
    // place by that.
    out->converted = setup.convertBuffer != nullptr && fits ? setup.convertBuffer
                                                            : static_cast<i32*>(out->synthesised);
    out->format =
        J2kSampleFormat{setup.bits, setup.isSigned, scale.fractionBits, setup.oneBitScaling};
    if ((result = J2kRowScalerCreate(&out->scaler, m, out->width, out->height, tc.averagingFactor,
                                     setup.enlargement, tc.outputWidth, tc.outputHeight)) != 0)
        return result;
    out->scaler.emit = Emit;
    out->scaler.context = out;
    out->ready = true;
    return 0;
}

void J2kTileOutputRelease(J2kTileOutput* out) {
    const J2kCsAllocator& m = out->setup.memory;
    if (m.release == nullptr) return;
    // The synthesis draws on the band rows, so it goes first. The converted row is not released:
    // it is either the caller's or the synthesised row itself.
    J2kSynthesisDestroy(out->synthesis);
    out->synthesis = nullptr;
    J2kBandRowsRelease(&out->bands);
    J2kRowScalerRelease(&out->scaler, m);
    if (out->ownsSynthesised) m.release(m.context, out->synthesised);
    out->ownsSynthesised = false;
    out->synthesised = nullptr;
    out->converted = nullptr;
    out->ready = false;
}

bool J2kTileOutputPending(const J2kTileOutput& out) {
    if (!out.ready || out.rowsDone >= out.height) return false;
    // Rows below the region are not needed: the scaler's next output row tells.
    const u64 nextOut = u64(out.outY0) + out.scaler.nextOut;
    // With outY0 64 and a region ending at 100, work stops once the scaler has emitted 36 rows,
    // even if source rows remain.
    return nextOut < out.setup.region.y1;
}

i32 J2kTileOutputSynthesise(J2kTileOutput* out) {
    return J2kSynthesisNextRow(out->synthesis, out->synthesised);
}

i32 J2kTileOutputDeliver(J2kTileOutput* out) {
    if (static_cast<void*>(out->converted) == out->synthesised) {
        // Narrow samples are widened before converting in place, since 4-byte results written over
        // 2-byte inputs could overwrite samples not yet read.
        if (!out->wide) J2kWidenRowInPlace(out->synthesised, out->width);
        J2kConvertRow32(out->converted, out->converted, out->width, out->format);
    } else if (out->wide)
        J2kConvertRow32(static_cast<const i32*>(out->synthesised), out->converted, out->width,
                        out->format);
    else
        J2kConvertRow16(static_cast<const i16*>(out->synthesised), out->converted, out->width,
                        out->format);
    ++out->rowsDone;
    return J2kRowScalerPush(&out->scaler, out->converted);
}
