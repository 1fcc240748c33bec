/*
 * Reads one packet: an optional marker, the header bits, then the body. The header pass records
 * passes, segment lengths and pending byte counts for each code-block; the body pass walks the
 * blocks in the same order, turns the counts into input positions and steps over the bytes without
 * copying them. Headers and bodies may share one reader, so the header is aligned before the body
 * is touched. Code-block state carries over between packets, so a precinct's layers have to come
 * in rising order.
 */
#include "j2k/packets/packet_header.h"

#include "j2k/packets/header_bits.h"
#include "j2k/packets/tag_tree.h"

namespace {

constexpr u32 kMaxMissingPlanes = 255;

// Passes the segment `index` of a code-block holds with its style (D.6).
u32 SegmentPasses(u8 style, u32 index) {
    if (style & kJ2kStyleTerminateEachPass) return 1;
    // Segment 0 takes 10 passes, then segments of 2 and 1 alternate: 10, 2, 1, 2, 1.
    if (style & kJ2kStyleBypass) return index == 0 ? 10 : (index % 2 == 1 ? 2 : 1);
    // No limit in practice, because ReadBlockHeader refuses a block whose passes would go above
    // 0xFFFF.
    return 0xFFFF;
}

u32 FloorLog2(u32 v) {
    u32 r = 0;
    while (v >>= 1) ++r;
    return r;
}

// The number of new coding passes (B.10.6); 0 when the bits run out.
u32 ReadPassCount(J2kHeaderBits* bits) {
    u32 v;
    if (!J2kHeaderBitsRead(bits, 1, &v)) return 0;
    if (v == 0) return 1;
    if (!J2kHeaderBitsRead(bits, 1, &v)) return 0;
    if (v == 0) return 2;
    if (!J2kHeaderBitsRead(bits, 2, &v)) return 0;
    if (v != 3) return 3 + v;
    if (!J2kHeaderBitsRead(bits, 5, &v)) return 0;
    if (v != 31) return 6 + v;
    if (!J2kHeaderBitsRead(bits, 7, &v)) return 0;
    return 37 + v;
}

bool AppendChunk(const J2kCsAllocator* memory, J2kCodeBlock* cb, u64 position, u32 length) {
    if (cb->chunkCount == cb->chunkCapacity) {
        // Capacity goes 4, 8, 16 and so on. The old list is released only after the copy, so a
        // failed allocation leaves the block as it was.
        u32 capacity = cb->chunkCapacity ? cb->chunkCapacity * 2 : 4;
        auto* grown = static_cast<J2kChunk*>(
            memory->allocate(memory->context, u64(capacity) * sizeof(J2kChunk)));
        if (!grown) return false;
        for (u32 i = 0; i < cb->chunkCount; ++i) grown[i] = cb->chunks[i];
        if (cb->chunks) memory->release(memory->context, cb->chunks);
        cb->chunks = grown;
        cb->chunkCapacity = capacity;
    }
    cb->chunks[cb->chunkCount++] = J2kChunk{position, length};
    cb->dataLength += length;
    return true;
}

// Reads one code-block's part of the header: false on corrupt or missing bits.
bool ReadBlockHeader(J2kHeaderBits* bits, J2kBandBlocks* band, u32 index, u32 layer,
                     u8 style) {
    J2kCodeBlock* cb = &band->blocks[index];
    u32 x = index % band->blocksAcross, y = index / band->blocksAcross;
    // 0xFFFF marks a block that no layer has included yet. Only such a block is looked up in the
    // tag trees; once it has been included, a single bit tells whether this layer adds to it.
    if (cb->firstLayer == 0xFFFF) {
        i32 included = J2kTagTreeDecode(band->inclusion, bits, x, y, layer + 1, 0xFFFFFFFFu);
        if (included < 0) return false;
        if (!included) return true;
        // The missing planes are read once, at first inclusion; 255 is the most the u8 field below
        // can hold.
        if (J2kTagTreeDecode(band->zeroPlanes, bits, x, y, 0xFFFFFFFFu, kMaxMissingPlanes) < 0)
            return false;
        cb->firstLayer = u16(layer);
        cb->missingBitPlanes = u8(J2kTagTreeValue(band->zeroPlanes, x, y));
    } else {
        i32 bit = J2kHeaderBit(bits);
        if (bit < 0) return false;
        if (!bit) return true;
    }
    u32 passes = ReadPassCount(bits);
    if (passes == 0) return false;
    for (;;) {
        i32 bit = J2kHeaderBit(bits);
        if (bit < 0) return false;
        if (!bit) break;
        // The increase stays with the block, so later packets start from the raised value.
        if (++cb->lblock > 32) return false;  // lengths could not be held in 32 bits
    }
    if (u32(cb->passes) + passes > 0xFFFF) return false;
    // Tells the body loop of J2kReadPacket that this block has bytes to account for; the counts
    // start afresh with each packet.
    cb->pending = 1;
    cb->pendingKept = 0;
    cb->pendingTotal = 0;
    // Split the new passes over codeword segments, the last one continued if it has room.
    u32 segment = cb->segmentCount ? cb->segmentCount - 1u : 0u;
    u32 held = cb->segmentCount ? cb->segments[segment].passes : 0u;
    if (cb->segmentCount && held >= SegmentPasses(style, segment)) {
        ++segment;
        held = 0;
    }
    // Past the table (a full table): the passes are read over but dropped.
    if (cb->tableFull) segment = cb->segmentCapacity;
    while (passes > 0) {
        u32 room = SegmentPasses(style, segment) - held;
        u32 take = passes < room ? passes : room;
        // The length field widens with the passes it covers. With bypass, lblock 3 and 13 passes
        // for a new block, segment 0 takes 10 passes with 3 + 3 = 6 bits, segment 1 takes 2 with 4
        // bits, and segment 2 takes 1 with 3 bits.
        u32 width = cb->lblock + FloorLog2(take);
        if (width > 32) return false;
        u32 length;
        if (!J2kHeaderBitsRead(bits, width, &length)) return false;
        // pendingTotal also counts the bytes of dropped passes, so that the body skip stays in
        // step with the data; pendingKept counts only those of stored segments. The dropped ones
        // come last, so the kept bytes lie at the front.
        cb->pendingTotal += length;
        if (segment < cb->segmentCapacity) {
            J2kSegment& s = cb->segments[segment];
            if (u64(s.length) + length > 0xFFFFFFFFu) return false;
            s.length += length;
            s.passes = u16(s.passes + take);
            cb->passes = u16(cb->passes + take);
            if (segment >= cb->segmentCount) cb->segmentCount = u16(segment + 1);
            cb->pendingKept += length;
        } else {
            cb->tableFull = 1;
        }
        passes -= take;
        ++segment;
        held = 0;
    }
    return true;
}

bool SkipMarker(J2kByteRuns* runs, u8 second, u32 length) {
    u8 two[2];
    // A missing marker is no error: nothing is taken and reading goes on.
    if (J2kRunsPeek(runs, two, 2) == 2 && two[0] == 0xFF && two[1] == second)
        return J2kRunsSkip(runs, length);
    return true;
}

} // namespace

i32 J2kReadPacket(J2kPacketSource* source, J2kResolutionPackets* res, u64 precinct, u32 layer,
                  u8 style) {
    u8 two[2];
    // An EOC in place of the packet ends the tile's packets.
    if (J2kRunsPeek(source->bodies, two, 2) < 1) return kJ2kPacketStop;
    if (two[0] == 0xFF && two[1] == 0xD9) return kJ2kPacketStop;
    if (source->sop && !SkipMarker(source->bodies, 0x91, 6)) return kJ2kPacketStop;

    J2kHeaderBits bits;
    J2kHeaderBitsInit(&bits, source->headers);
    J2kPrecinct& p = res->precincts[precinct];
    i32 present = J2kHeaderBit(&bits);
    if (present < 0) return kJ2kPacketStop;
    bool intact = true;
    if (present) {
        for (u32 b = 0; b < res->bandCount && intact; ++b) {
            J2kBandBlocks& band = p.bands[b];
            u64 count = u64(band.blocksAcross) * band.blocksDown;
            for (u64 i = 0; i < count && intact; ++i)
                intact = ReadBlockHeader(&bits, &band, u32(i), layer, style);
        }
    }
    intact = intact && J2kHeaderBitsAlign(&bits);
    if (intact && source->eph) intact = SkipMarker(source->headers, 0x92, 2);
    // The body: the code-blocks' bytes in the header's order. A body cut short keeps
    // what is there and ends the reading of packets.
    bool memoryOk = true;
    // This loop also runs after a broken header, and goes on after a failure, so that no pending
    // flag is left set for the next packet.
    for (u32 b = 0; b < res->bandCount && present; ++b) {
        J2kBandBlocks& band = p.bands[b];
        u64 count = u64(band.blocksAcross) * band.blocksDown;
        for (u64 i = 0; i < count; ++i) {
            J2kCodeBlock* cb = &band.blocks[i];
            if (!cb->pending) continue;
            cb->pending = 0;
            if (!intact || !memoryOk) continue;
            u64 left = J2kRunsRemaining(source->bodies);
            u64 kept = cb->pendingKept < left ? cb->pendingKept : left;
            if (kept > 0 && u64(cb->dataLength) + kept > 0xFFFFFFFFu) {
                intact = false;
                continue;
            }
            if (kept > 0 && !AppendChunk(source->memory, cb, J2kRunsPosition(source->bodies),
                                         u32(kept)))
                memoryOk = false;
            if (!J2kRunsSkip(source->bodies, cb->pendingTotal)) intact = false;
        }
    }
    if (!memoryOk) return kJ2kPacketNoMemory;
    return intact ? kJ2kPacketRead : kJ2kPacketStop;
}
