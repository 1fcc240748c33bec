#include "j2k/decode/decode_run.h"
#include "j2k/codestream/integer_math.h"

#include "j2k/api/handle.h"
#include "j2k/api/results.h"
#include "j2k/codestream/output_scale.h"
#include "j2k/decode/tile_output.h"
#include "j2k/memory/memory.h"
#include "j2k/packets/packets.h"
#include "j2k/stream/stream.h"

namespace {

struct DecodeRun {
    J2kHandle* handle;
    J2kImage* image;
    J2kCsAllocator memory;
    J2kPacketSet packets;
    J2kBlockDecoder blocks;
    J2kRowSink sink;
    u8* packed;
    u32* places;              // delivered channel of each channel-table entry, then scratch
    J2kTileOutput outputs[3]; // the transform's three components, or one at a time
    i32 delivery;             // the first failed delivery of a tile
    u64 blankSamples;         // delivered (or asked for) of tiles the stream gave nothing
};

bool Aborted(const J2kHandle* handle) {
    return handle->abort != nullptr && handle->abort(handle->abortContext) != 0;
}

// Row buffer `slot` of the working memory (null when there is none).
u8* RowBuffer(const J2kImage* image, u32 slot) {
    if (image->rowBuffers == nullptr || slot >= image->rowBufferCount) return nullptr;
    return image->rowBuffers + u64(slot) * image->rowBufferBytes;
}

// `slot`: the row buffer of the working memory the tile-component synthesises into (one
// per component going through the transform together).
J2kTileOutputSetup SetupFor(DecodeRun& run, u32 t, u32 c, u32 slot = 0) {
    J2kImage* image = run.image;
    const J2kDecodingState* decoding = run.handle->decoding;
    const J2kTilePackets* tile = run.packets.tiles != nullptr ? run.packets.tiles[t] : nullptr;
    J2kTileOutputSetup setup{};
    setup.memory = run.memory;
    setup.blocks = &run.blocks;
    setup.packets = tile != nullptr && c < tile->componentCount ? &tile->components[c] : nullptr;
    setup.tc = &image->tiles[t].components[c];
    setup.component = c;
    setup.bits = J2kPrecisionBits(image, c);
    setup.isSigned = J2kIsSigned(image, c);
    setup.wideArithmetic = image->wideArithmetic != 0;
    setup.oneBitScaling = image->oneBitScaling != 0;
    setup.reductionLog2 = Log2(image->reduction != 0 ? image->reduction : 1);
    setup.enlargement = image->enlargement != 0 ? image->enlargement : 1;
    setup.componentX0 = static_cast<u32>(CeilDiv(image->xosiz, image->xrsiz[c]));
    setup.componentY0 = static_cast<u32>(CeilDiv(image->yosiz, image->yrsiz[c]));
    setup.sink = &run.sink;
    setup.rowBuffer = RowBuffer(image, slot);
    setup.convertBuffer = reinterpret_cast<i32*>(RowBuffer(image, 3));
    setup.rowBufferBytes = image->rowBufferBytes;
    setup.region = J2kRowRegion{decoding->regionX0[c], decoding->regionX1[c], decoding->regionY0[c],
                                decoding->regionY1[c]};
    return setup;
}

// Samples of [start, start + length) inside [low, high).
u64 Overlap(u64 start, u64 length, u64 low, u64 high) {
    const u64 first = start > low ? start : low;
    const u64 end = start + length < high ? start + length : high;
    return end > first ? end - first : 0;
}

// Samples of the tile-component's output inside the component's region.
u64 SamplesInRegion(const J2kTileOutputSetup& s) {
    const u32 k = s.reductionLog2;
    const u64 x0 = (CeilShift(s.tc->x0, k) - CeilShift(s.componentX0, k)) * s.enlargement;
    const u64 y0 = (CeilShift(s.tc->y0, k) - CeilShift(s.componentY0, k)) * s.enlargement;
    return Overlap(x0, s.tc->outputWidth, s.region.x0, s.region.x1) *
           Overlap(y0, s.tc->outputHeight, s.region.y0, s.region.y1);
}

// True when the tile-component's output meets the component's region.
bool MeetsRegion(const J2kTileOutputSetup& s) { return SamplesInRegion(s) != 0; }

// Components 0, 1 and 2 row by row through the inverse transform.
i32 DeliverTransformed(DecodeRun& run, bool reversible) {
    J2kTileOutput* o = run.outputs;
    while (J2kTileOutputPending(o[0]) || J2kTileOutputPending(o[1]) || J2kTileOutputPending(o[2])) {
        if (o[0].rowsDone >= o[0].height) break;
        if (Aborted(run.handle)) return kJ2kAborted;
        for (int i = 0; i < 3; ++i) {
            i32 result = J2kTileOutputSynthesise(&o[i]);
            if (result != 0) return result;
        }
        const u32 n = o[0].width;
        bool wide = o[0].wide || o[1].wide || o[2].wide;
        // Narrow rows joined with wide ones are widened in place (the row buffers hold 4
        // bytes a sample) and delivered as wide rows; their synthesis stays narrow, so
        // they are narrow again for the next row.
        bool widened[3] = {false, false, false};
        if (wide) {
            for (int i = 0; i < 3; ++i) {
                if (o[i].wide) continue;
                J2kWidenRowInPlace(o[i].synthesised, n);
                o[i].wide = widened[i] = true;
            }
            if (reversible)
                J2kInverseRct32(static_cast<i32*>(o[0].synthesised),
                                static_cast<i32*>(o[1].synthesised),
                                static_cast<i32*>(o[2].synthesised), n);
            else
                J2kInverseIct32(static_cast<i32*>(o[0].synthesised),
                                static_cast<i32*>(o[1].synthesised),
                                static_cast<i32*>(o[2].synthesised), n);
        } else if (reversible) {
            J2kInverseRct16(static_cast<i16*>(o[0].synthesised),
                            static_cast<i16*>(o[1].synthesised),
                            static_cast<i16*>(o[2].synthesised), n);
        } else {
            J2kInverseIct16(static_cast<i16*>(o[0].synthesised),
                            static_cast<i16*>(o[1].synthesised),
                            static_cast<i16*>(o[2].synthesised), n);
        }
        for (int i = 0; i < 3; ++i) {
            i32 result = J2kTileOutputDeliver(&o[i]);
            if (widened[i]) o[i].wide = false;
            if (result != 0) return result;
        }
    }
    return 0;
}

i32 DeliverOne(DecodeRun& run, J2kTileOutput* out) {
    while (J2kTileOutputPending(*out)) {
        if (Aborted(run.handle)) return kJ2kAborted;
        i32 result = J2kTileOutputSynthesise(out);
        if (result == 0) result = J2kTileOutputDeliver(out);
        if (result != 0) return result;
    }
    return 0;
}

bool SameShape(const J2kTileOutput* o) {
    for (int i = 1; i < 3; ++i)
        if (o[i].width != o[0].width || o[i].height != o[0].height) return false;
    return true;
}

bool AllIrreversible(const J2kTileOutputSetup* s) {
    return s[0].tc->coding.reversible == 0 && s[1].tc->coding.reversible == 0 &&
           s[2].tc->coding.reversible == 0;
}

// True when the three syntheses give rows of one size (SameShape before the outputs exist).
bool SameRows(const J2kTileOutputSetup* s) {
    const J2kBounds b[3] = {J2kTileOutputRows(s[0]), J2kTileOutputRows(s[1]),
                            J2kTileOutputRows(s[2])};
    for (int i = 1; i < 3; ++i)
        if (b[i].x1 - b[i].x0 != b[0].x1 - b[0].x0 || b[i].y1 - b[i].y0 != b[0].y1 - b[0].y0)
            return false;
    return true;
}

i32 DeliverTile(DecodeRun& run, u32 t) {
    J2kImage* image = run.image;
    const J2kTile& tile = image->tiles[t];
    const bool transform =
        tile.mct != 0 && run.handle->decoding->componentTransform != 0 && image->csiz >= 3;
    i32 result = J2kBlockDecoderPrepare(
        &run.blocks, run.packets.tiles != nullptr ? run.packets.tiles[t] : nullptr);
    u32 c = 0;
    if (result == 0 && transform) {
        J2kTileOutputSetup setups[3] = {SetupFor(run, t, 0, 0), SetupFor(run, t, 1, 1),
                                        SetupFor(run, t, 2, 2)};
        // The transform mixes the three components' samples as they are, so irreversible
        // ones (which may differ in levels) carry them at one scale.
        if (AllIrreversible(setups) && SameRows(setups)) {
            const J2kSampleScale shared = J2kSharedSampleScale(setups, 3);
            for (J2kTileOutputSetup& setup : setups) {
                setup.scaleGiven = true;
                setup.scale = shared;
            }
        }
        for (u32 i = 0; i < 3 && result == 0; ++i)
            result = J2kTileOutputCreate(&run.outputs[i], setups[i]);
        if (result == 0) {
            // Components that cannot go through together (levels cut differently) go alone.
            if (SameShape(run.outputs))
                result = DeliverTransformed(run, tile.components[0].coding.reversible != 0);
            for (u32 i = 0; i < 3 && result == 0; ++i)
                result = DeliverOne(run, &run.outputs[i]);
        }
        for (u32 i = 0; i < 3; ++i)
            J2kTileOutputRelease(&run.outputs[i]);
        c = 3;
    }
    for (; c < image->csiz && result == 0; ++c) {
        J2kTileOutputSetup setup = SetupFor(run, t, c);
        if (!MeetsRegion(setup)) continue;
        result = J2kTileOutputCreate(&run.outputs[0], setup);
        if (result == 0) result = DeliverOne(run, &run.outputs[0]);
        J2kTileOutputRelease(&run.outputs[0]);
    }
    return result;
}

bool TileWanted(DecodeRun& run, u32 t) {
    for (u32 c = 0; c < run.image->csiz; ++c)
        if (MeetsRegion(SetupFor(run, t, c))) return true;
    return false;
}

// True when the stream gave tile t no packet: no tile-part, or none whose packets read
// (a packet read whole is the first to make the tile's read flags).
bool NothingArrived(const DecodeRun& run, u32 t) {
    const J2kTilePackets* tile = run.packets.tiles != nullptr ? run.packets.tiles[t] : nullptr;
    return tile == nullptr || tile->flagLayers == 0;
}

// A tile the stream gave nothing for is delivered as the blank its empty code-blocks give,
// which costs as much as any tile of its size while the stream paid nothing for it; a few
// bytes can declare thousands of such tiles. So their samples (in the region) may not
// exceed a budget that grows with the input read: beyond it the stream is taken as cut
// short (-50), before the tile is delivered.
inline constexpr u64 kBlankSamplesAlways = u64(1) << 20;
inline constexpr u64 kBlankSamplesPerByte = 256;

i32 ChargeBlankTile(DecodeRun& run, u32 t) {
    if (!NothingArrived(run, t)) return 0;
    for (u32 c = 0; c < run.image->csiz; ++c)
        run.blankSamples += SamplesInRegion(SetupFor(run, t, c));
    const u64 budget = kBlankSamplesAlways + kBlankSamplesPerByte * run.handle->stream->highest;
    return run.blankSamples > budget ? kJ2kTruncated : 0;
}

// Delivers tile t when it is wanted, then returns its packet records: a tile's records
// live from its first tile-part until it is delivered, or its delivery failed.
i32 FinishTile(DecodeRun& run, u32 t) {
    J2kSplitTileReduction(run.image, t, run.handle->decoding->palettePresent != 0);
    i32 result = 0;
    if (TileWanted(run, t)) {
        result = ChargeBlankTile(run, t);
        if (result == 0) result = DeliverTile(run, t);
    }
    J2kPacketSetReleaseTile(&run.packets, t);
    return result;
}

// Told by the packet reader when a tile's last tile-part is read.
i32 TileReady(void* context, u32 t) {
    auto& run = *static_cast<DecodeRun*>(context);
    run.delivery = FinishTile(run, t);
    return run.delivery;
}

} // namespace

i32 J2kRunDecode(J2kHandle* handle) {
    DecodeRun run{};
    run.handle = handle;
    run.image = handle->image;
    run.memory = handle->csMemory;
    J2kImage* image = run.image;
    const u32 refusals = handle->memory->refusals;
    i32 result = J2kSetOutputScale(image, image->reduction != 0 ? image->reduction : 1,
                                   image->enlargement != 0 ? image->enlargement : 1,
                                   handle->decoding->palettePresent != 0);
    // Step 4: the decode's output block (the packed row) and the tier-1 tables.
    if (result == 0) {
        const u64 width = u64(image->largestOutputWidth) + 1;
        run.packed = static_cast<u8*>(run.memory.allocate(run.memory.context, width * 4));
        result =
            run.packed != nullptr
                ? J2kBlockDecoderCreate(&run.blocks, run.memory, &handle->csInput,
                                        J2kBlockStorage{image->tier1Tables, image->blockScratch,
                                                        image->blockScratchWords,
                                                        image->blockValues, image->blockValueCount})
                : kJ2kNoMemory;
    }
    if (result == 0) {
        const J2kBoxTables& boxes = handle->boxes;
        const u32 count = boxes.channels.count;
        run.places = static_cast<u32*>(
            run.memory.allocate(run.memory.context, (u64(count) * 2 + 1) * sizeof(u32)));
        if (run.places == nullptr)
            result = kJ2kNoMemory;
        else
            J2kChannelPlaces(boxes.definitions.entries, boxes.definitions.count, count, run.places,
                             run.places + count);
        run.sink = J2kRowSink{handle->pixelOutput->pixel,
                              handle->pixelOutput->context,
                              boxes.channels.entries,
                              count,
                              boxes.palette,
                              handle->decoding->bigEndianSamples,
                              run.packed,
                              run.places};
    }
    i32 readResult = 0;
    if (result == 0) {
        // Step 5: the packets of the tiles (through a tile-part index, only of those the
        // region meets: their union on the reference grid). Step 6 for each tile whose
        // last tile-part is read: delivered and released before the next tile is read.
        J2kBounds wanted{0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0};
        for (u32 t = 0; t < image->tileCount; ++t) {
            if (!TileWanted(run, t)) continue;
            const J2kTile& tile = image->tiles[t];
            wanted.x0 = tile.x0 < wanted.x0 ? tile.x0 : wanted.x0;
            wanted.y0 = tile.y0 < wanted.y0 ? tile.y0 : wanted.y0;
            wanted.x1 = tile.x1 > wanted.x1 ? tile.x1 : wanted.x1;
            wanted.y1 = tile.y1 > wanted.y1 ? tile.y1 : wanted.y1;
        }
        const J2kTileReady ready{&TileReady, &run};
        readResult = J2kReadPackets(&run.packets, image, &handle->csInput, handle->firstSot,
                                    wanted.x0 < wanted.x1 ? &wanted : nullptr, &ready);
        result = run.delivery;
        // Then the tiles whose last tile-part never came (or says no count), with what was
        // read of them.
        for (u32 t = 0; t < image->tileCount && result == 0; ++t)
            if (run.packets.released == nullptr || run.packets.released[t] == 0)
                result = FinishTile(run, t);
    }
    // Step 7.
    J2kBlockDecoderRelease(&run.blocks);
    run.memory.release(run.memory.context, run.packed);
    run.memory.release(run.memory.context, run.places);
    J2kPacketSetRelease(&run.packets);
    // Memory that ran out ends the decode with -1 once what was read is delivered, also
    // where a layer could only report it as missing input.
    if (result == 0 && (readResult == kJ2kNoMemory || handle->memory->refusals != refusals))
        result = kJ2kNoMemory;
    return result;
}
