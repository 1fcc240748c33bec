/*
 * Turns the received bytes of one code-block into signed values: J2kDecodeBlock gathers the bytes
 * and segment lengths into the decoder's buffers and hands them to tier-1. The decoder must be
 * created first. J2kBlockDecoderPrepare may then size two of the buffers for a whole tile. Values
 * and scratch come from the reserved storage when a block fits it and from grown buffers
 * otherwise. These buffers are shared by successive blocks, so the values of one decode last only
 * until the next.
 */
#include "j2k/decode/block_decoder.h"

#include "j2k/packets/packets.h"
#include "j2k/tier1/tier1.h"

namespace {

// Grows `*block` to at least `wanted` elements of `size` bytes (contents dropped).
bool Reserve(const J2kCsAllocator& memory, void** block, u64* capacity, u64 wanted, u64 size) {
    // Capacities count elements, not bytes, and a buffer never shrinks.
    if (*capacity >= wanted) return true;
    // The old block goes back before the new one is requested, so the two are never held together.
    // Nothing is copied, which suits callers that refill the buffer for each block.
    memory.release(memory.context, *block);
    *capacity = 0;
    *block = memory.allocate(memory.context, wanted * size);
    // A failure leaves a null block with capacity 0, so the pair still agrees and a later call
    // simply tries again.
    if (*block == nullptr) return false;
    *capacity = wanted;
    return true;
}

void Clear(i32* out, u32 stride, u32 width, u32 height) {
    for (u32 y = 0; y < height; ++y)
        for (u32 x = 0; x < width; ++x)
            out[u64(y) * stride + x] = 0;
}

} // namespace

i32 J2kBlockDecoderCreate(J2kBlockDecoder* decoder, J2kCsAllocator memory,
                          const J2kCsInput* input, J2kBlockStorage reserved) {
    *decoder = J2kBlockDecoder{};
    decoder->memory = memory;
    decoder->input = input;
    decoder->reserved = reserved;
    // A null pointer with a nonzero count would pass the fit tests in J2kDecodeBlock. A count of 0
    // sends such blocks to the grown buffers instead.
    if (reserved.scratch == nullptr) decoder->reserved.scratchWords = 0;
    if (reserved.values == nullptr) decoder->reserved.valueCount = 0;
    if (reserved.tables != nullptr) {
        // Borrowed tables leave ownsTables false, so the release does not free them.
        decoder->tables = reserved.tables;
        return 0;
    }
    decoder->tables =
        static_cast<J2kTier1Tables*>(memory.allocate(memory.context, sizeof(J2kTier1Tables)));
    if (decoder->tables == nullptr) return -1;
    decoder->ownsTables = true;
    J2kTier1BuildTables(decoder->tables);
    return 0;
}

void J2kBlockDecoderRelease(J2kBlockDecoder* decoder) {
    const J2kCsAllocator& m = decoder->memory;
    // J2kRunDecode also releases a decoder that creation never reached. It is all zero then, with
    // no release function to call.
    if (m.release != nullptr) {
        if (decoder->ownsTables) m.release(m.context, decoder->tables);
        m.release(m.context, decoder->bytes);
        m.release(m.context, decoder->scratch);
        m.release(m.context, decoder->values);
        m.release(m.context, decoder->segmentLengths);
    }
    // The allocator is copied out because the reset overwrites the member that m refers to.
    J2kCsAllocator memory = decoder->memory;
    *decoder = J2kBlockDecoder{};
    decoder->memory = memory;
}

i32 J2kBlockDecoderPrepare(J2kBlockDecoder* decoder, const J2kTilePackets* tile) {
    if (tile == nullptr || tile->components == nullptr) return 0;
    // The two maxima are independent and may come from different code-blocks.
    u64 bytes = 0, segments = 0;
    for (u32 c = 0; c < tile->componentCount; ++c) {
        const J2kComponentPackets& component = tile->components[c];
        for (u32 r = 0; r < component.resolutionCount && component.resolutions != nullptr; ++r) {
            const J2kResolutionPackets& res = component.resolutions[r];
            if (res.precincts == nullptr) continue;
            const u64 precincts = u64(res.precinctsAcross) * res.precinctsDown;
            for (u64 p = 0; p < precincts; ++p)
                for (u32 b = 0; b < res.bandCount; ++b) {
                    const J2kBandBlocks& band = res.precincts[p].bands[b];
                    if (band.blocks == nullptr) continue;
                    const u64 count = u64(band.blocksAcross) * band.blocksDown;
                    for (u64 i = 0; i < count; ++i) {
                        const J2kCodeBlock& block = band.blocks[i];
                        if (block.dataLength > bytes) bytes = block.dataLength;
                        if (block.segmentCount > segments) segments = block.segmentCount;
                    }
                }
        }
    }
    const J2kCsAllocator& m = decoder->memory;
    // The same padding is added as in J2kDecodeBlock, so its own request is already met for every
    // block of this tile. Scratch and values are not sized here.
    if (bytes != 0 &&
        !Reserve(m, reinterpret_cast<void**>(&decoder->bytes), &decoder->byteCapacity,
                 bytes + kJ2kTier1PadFront + kJ2kTier1PadBack, 1))
        return -1;
    if (segments != 0 && !Reserve(m, reinterpret_cast<void**>(&decoder->segmentLengths),
                                  &decoder->segmentCapacity, segments, sizeof(u32)))
        return -1;
    return 0;
}

i32 J2kDecodeBlock(J2kBlockDecoder* decoder, const J2kCodeBlock& block,
                   const J2kBlockCodingValues& values, const i32** out) {
    *out = nullptr;
    const u32 width = block.bounds.x1 - block.bounds.x0;
    const u32 height = block.bounds.y1 - block.bounds.y0;
    if (width == 0 || height == 0) return 0;
    const J2kCsAllocator& m = decoder->memory;
    const u64 count = u64(width) * height;
    i32* decoded = decoder->reserved.values;
    // Only a larger block leaves the reserved storage: a 64 by 64 block needs 4096 values and
    // still fits a valueCount of exactly 4096.
    if (count > decoder->reserved.valueCount) {
        if (!Reserve(m, reinterpret_cast<void**>(&decoder->values), &decoder->valueCapacity, count,
                     sizeof(i32)))
            return -1;
        decoded = decoder->values;
    }
    *out = decoded;
    // Without passes, bytes or segments there is nothing to decode, but the values still hold the
    // previous block and must be cleared.
    if (block.passes == 0 || block.dataLength == 0 || block.segmentCount == 0) {
        Clear(decoded, width, width, height);
        return 0;
    }
    u64 padded = u64(block.dataLength) + kJ2kTier1PadFront + kJ2kTier1PadBack;
    const u64 words = J2kTier1ScratchWords(width, height);
    const bool fits = words <= decoder->reserved.scratchWords;
    // Still needed after J2kBlockDecoderPrepare, which does nothing for a null tile. When it did
    // run, the byte and segment requests return at once.
    if (!Reserve(m, reinterpret_cast<void**>(&decoder->bytes), &decoder->byteCapacity, padded, 1) ||
        (!fits && !Reserve(m, reinterpret_cast<void**>(&decoder->scratch),
                           &decoder->scratchCapacity, words, sizeof(u32))) ||
        !Reserve(m, reinterpret_cast<void**>(&decoder->segmentLengths), &decoder->segmentCapacity,
                 block.segmentCount, sizeof(u32)))
        return -1;
    u32* scratch = fits ? decoder->reserved.scratch : decoder->scratch;
    u8* bytes = decoder->bytes + kJ2kTier1PadFront;
    // Tier-1 is given the length returned here, not the block's dataLength.
    u32 length = J2kGatherCodeBlock(decoder->input, &block, bytes, block.dataLength);
    for (u32 s = 0; s < block.segmentCount; ++s)
        decoder->segmentLengths[s] = block.segments[s].length;
    const J2kCodeBlockCoding coding{width,
                                    height,
                                    values.band,
                                    values.style,
                                    values.magnitudeBits,
                                    block.missingBitPlanes,
                                    values.roiShift};
    const J2kCodeBlockData data{bytes, length, decoder->segmentLengths, block.segmentCount,
                                block.passes};
    // The stride equals the width, so the value at column x of row y is decoded[y * width + x],
    // with no gap between rows.
    J2kTier1Decode(decoder->tables, &coding, &data, scratch, decoded, width);
    return 0;
}
