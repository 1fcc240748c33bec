#include "j2k/codestream/tile_part_header.h"
#include "j2k/packets/packet_records.h"
#include "j2k/packets/progression.h"

namespace {

// Bytes from `position` to `end` (0: to the end of the input) as one run.
J2kSegmentRef StreamRun(u64 position, u64 end) {
    u64 length = end > position ? end - position : (end == 0 ? 0xFFFFFFFFu : 0);
    return J2kSegmentRef{position, u32(length < 0xFFFFFFFFu ? length : 0xFFFFFFFFu), 0};
}

bool ReadU32(J2kByteRuns* runs, u32* value) {
    u32 v = 0;
    for (u32 i = 0; i < 4; ++i) {
        u8 byte;
        if (!J2kRunsReadByte(runs, &byte)) return false;
        v = (v << 8) | byte;
    }
    *value = v;
    return true;
}

struct Reading {
    J2kPacketSet* set;
    J2kImage* image;
    const J2kCsInput* input;
    J2kByteRuns ppm;  // over the main header's PPM payloads, one tile-part after another
    const J2kTileReady* ready;
};

// The tile's records were made at its first tile-part; a later header that changes the
// structure they follow is taken as corrupt.
bool SameStructure(const J2kTilePackets* packets, const J2kTile& tile, u32 components) {
    if (packets->layers != tile.layers) return false;
    for (u32 c = 0; c < components; ++c)
        if (packets->components[c].resolutionCount != tile.components[c].coding.levels + 1u)
            return false;
    return true;
}

// A tile's records (one per precinct and code-block) are made before its first packet is
// read; a few bytes can declare millions of precincts. A stream shorter than the tile's
// precinct count cannot hold one packet of each, however cut: it is taken as corrupt.
bool InputCanHold(const Reading& g, u64 precincts) {
    u8 last;
    return precincts == 0 || g.input->read(g.input->context, &last, precincts - 1, 1) == 1;
}

// The packets of one tile-part: 0 (also when its data ran out), 1 to stop, -1 memory.
i32 TilePartPackets(Reading& g, u32 tileIndex, u64 start, u64 end) {
    J2kPacketSet* set = g.set;
    J2kTile& tile = g.image->tiles[tileIndex];
    J2kTilePackets*& packets = set->tiles[tileIndex];
    if (set->released[tileIndex]) {
        // Decoded already: its headers in the PPM segments are passed over.
        u32 length;
        if (g.image->ppm.count && (!ReadU32(&g.ppm, &length) || !J2kRunsSkip(&g.ppm, length)))
            return 1;
        return 0;
    }
    if (!packets) {
        if (!InputCanHold(g, J2kTilePrecinctCount(g.image, tileIndex))) return 1;
        if (J2kTilePacketsCreate(&set->memory, g.image, tileIndex, &packets)) return -1;
    } else if (!SameStructure(packets, tile, g.image->csiz)) {
        return 1;
    }
    J2kSegmentRef bodyRun = StreamRun(start, end);
    J2kByteRuns bodies;
    J2kRunsInit(&bodies, g.input, &bodyRun, 1, ~u64(0));
    J2kByteRuns packed;
    J2kPacketSource source{&bodies, &bodies, tile.sop, tile.eph, &set->memory};
    if (g.image->ppm.count) {
        u32 length;
        if (!ReadU32(&g.ppm, &length)) return 1;
        packed = g.ppm;
        packed.limit = length;
        if (!J2kRunsSkip(&g.ppm, length)) return 1;
        source.headers = &packed;
    } else if (tile.ppt.count) {
        J2kRunsInit(&packed, g.input, J2kCsListAt<J2kSegmentRef>(tile.ppt, 0), tile.ppt.count,
                    ~u64(0));
        if (!J2kRunsSkip(&packed, packets->pptUsed)) return 1;
        source.headers = &packed;
    }
    const J2kCsList& poc = tile.poc.count ? tile.poc : g.image->mainPoc;
    u32 records = poc.count ? poc.count : 1;
    i32 result = kJ2kRangeDone;
    while (packets->progressionIndex < records) {
        J2kProgressionRange range{tile.progression, tile.layers, 0, kJ2kMaxLevels + 1,
                                  0, g.image->csiz};
        if (poc.count) {
            const J2kPocRecord& rec = *J2kCsListAt<J2kPocRecord>(poc, packets->progressionIndex);
            range = J2kProgressionRange{rec.order, rec.layerEnd, rec.resolutionStart,
                                        rec.resolutionEnd, rec.componentStart,
                                        rec.componentEnd};
            if (range.resolutionEnd > g.image->maxLevels + 1u)
                range.resolutionEnd = g.image->maxLevels + 1u;
        }
        result = J2kReadRange(packets, g.image, &source, range);
        if (result != kJ2kRangeDone) break;
        ++packets->progressionIndex;
        if (J2kRunsRemaining(source.headers) == 0) break;
    }
    if (source.headers == &packed && !g.image->ppm.count)
        packets->pptUsed = ~u64(0) - packed.limit;
    if (result == kJ2kRangeNoMemory) return -1;
    if (result == kJ2kRangeStop) return 1;
    return 0;
}

bool IntersectsRegion(const J2kTile& tile, const J2kBounds* region) {
    return !region || (tile.x0 < region->x1 && region->x0 < tile.x1 && tile.y0 < region->y1 &&
                       region->y0 < tile.y1);
}

// The TLM index, when it can be trusted: every entry names an existing tile and finds an
// SOT marker of that tile where the lengths before it lead.
bool IndexUsable(const Reading& g, u64 firstSot) {
    const J2kCsList& index = g.image->tilePartIndex;
    if (index.count == 0 || g.image->ppm.count) return false;
    u64 at = firstSot;
    for (u32 i = 0; i < index.count; ++i) {
        const J2kTilePartEntry& e = *J2kCsListAt<J2kTilePartEntry>(index, i);
        u8 head[6];
        if (e.tile >= g.image->tileCount || e.length < 14) return false;
        if (g.input->read(g.input->context, head, at, 6) != 6) return false;
        if (head[0] != 0xFF || head[1] != 0x90 || (u32(head[4]) << 8 | head[5]) != e.tile)
            return false;
        at += e.length;
    }
    return true;
}

// One tile-part at `sot`: its header, then its packets. Sets *next to the next SOT
// (0 when the tile-part runs to the end). 0, 1 to stop, -1 memory. When it was its
// tile's last tile-part, the tile-ready call-back hears of the tile (a non-zero answer
// stops with 2).
i32 TilePart(Reading& g, u64 sot, u64* next) {
    u64 afterSod, end;
    u32 tileIndex;
    *next = 0;
    i32 r = J2kReadTilePartHeader(g.image, g.input, sot, &afterSod, &tileIndex, &end);
    if (r == -1) return -1;
    if (r) return 1;
    *next = end;
    u32& ahead = g.set->partsAhead[tileIndex];
    if (ahead > 0) --ahead;
    r = TilePartPackets(g, tileIndex, afterSod, end);
    if (r || !g.ready || g.set->released[tileIndex] || ahead > 0) return r;
    return g.ready->ready(g.ready->context, tileIndex) ? 2 : 0;
}

// Counts each tile's tile-parts along the chain of SOT markers from `sot`, as far as the
// Psot lengths lead (to EOC, a tile-part running to the end, or anything but an SOT).
void CountTileParts(Reading& g, u64 sot) {
    for (;;) {
        u8 head[12]; // SOT, Lsot, Isot, Psot, TPsot, TNsot
        if (g.input->read(g.input->context, head, sot, 12) != 12) return;
        const u32 length = u32(head[2]) << 8 | head[3], tile = u32(head[4]) << 8 | head[5];
        const u32 psot = u32(head[6]) << 24 | u32(head[7]) << 16 | u32(head[8]) << 8 | head[9];
        if (head[0] != 0xFF || head[1] != 0x90 || length != 10 || tile >= g.image->tileCount ||
            (psot != 0 && psot < 14))
            return;
        ++g.set->partsAhead[tile];
        if (psot == 0) return;
        sot += psot;
    }
}

i32 Finish(J2kPacketSet* set, i32 result) {
    if (result < 0) set->outOfMemory = 1;
    if (result == 1) set->corrupt = 1;
    if (result == 2) set->stopped = 1;
    return result < 0 ? -1 : 0;
}

} // namespace

i32 J2kReadPackets(J2kPacketSet* set, J2kImage* image, const J2kCsInput* input, u64 firstSot,
                   const J2kBounds* region, const J2kTileReady* ready) {
    set->memory = image->memory;
    set->tileCount = image->tileCount;
    // The tile pointers, the tile-part counts, then the released flags.
    const u64 pointers = u64(image->tileCount) * sizeof(void*);
    const u64 counts = u64(image->tileCount) * sizeof(u32);
    set->tiles = static_cast<J2kTilePackets**>(
        set->memory.allocate(set->memory.context, pointers + counts + image->tileCount));
    if (!set->tiles) {
        set->tileCount = 0;
        return Finish(set, -1);
    }
    set->partsAhead = reinterpret_cast<u32*>(reinterpret_cast<u8*>(set->tiles) + pointers);
    set->released = reinterpret_cast<u8*>(set->tiles) + pointers + counts;
    for (u32 t = 0; t < image->tileCount; ++t) {
        set->tiles[t] = nullptr;
        set->partsAhead[t] = 0;
        set->released[t] = 0;
    }
    Reading g{set, image, input, {}, ready};
    J2kRunsInit(&g.ppm, input, J2kCsListAt<J2kSegmentRef>(image->ppm, 0), image->ppm.count,
                ~u64(0));
    if (IndexUsable(g, firstSot)) {
        const J2kCsList& index = image->tilePartIndex;
        for (u32 i = 0; i < index.count; ++i)
            ++set->partsAhead[J2kCsListAt<J2kTilePartEntry>(index, i)->tile];
        u64 at = firstSot;
        for (u32 i = 0; i < image->tilePartIndex.count; ++i) {
            const J2kTilePartEntry& e = *J2kCsListAt<J2kTilePartEntry>(image->tilePartIndex, i);
            if (IntersectsRegion(image->tiles[e.tile], region)) {
                u64 next;
                if (i32 r = TilePart(g, at, &next)) return Finish(set, r);
            }
            at += e.length;
        }
        return 0;
    }
    if (ready) CountTileParts(g, firstSot);
    u64 at = firstSot;
    for (;;) {
        u8 marker[2];
        if (input->read(input->context, marker, at, 2) != 2) return 0;
        if (marker[0] == 0xFF && marker[1] == 0xD9) return 0;
        u64 next;
        if (i32 r = TilePart(g, at, &next)) return Finish(set, r);
        if (next == 0 || next <= at) return 0;
        at = next;
    }
}

void J2kPacketSetRelease(J2kPacketSet* set) {
    if (set->tiles) {
        for (u32 t = 0; t < set->tileCount; ++t)
            J2kTilePacketsRelease(&set->memory, set->tiles[t]);
        set->memory.release(set->memory.context, set->tiles);
    }
    set->tiles = nullptr;
    set->partsAhead = nullptr;
    set->released = nullptr;
    set->tileCount = 0;
}

void J2kPacketSetReleaseTile(J2kPacketSet* set, u32 tile) {
    if (!set->tiles || tile >= set->tileCount) return;
    J2kTilePacketsRelease(&set->memory, set->tiles[tile]);
    set->tiles[tile] = nullptr;
    set->released[tile] = 1;
}

u32 J2kGatherCodeBlock(const J2kCsInput* input, const J2kCodeBlock* block, u8* destination,
                       u32 capacity) {
    u32 copied = 0;
    for (u32 i = 0; i < block->chunkCount; ++i) {
        const J2kChunk& chunk = block->chunks[i];
        u32 want = chunk.length < capacity - copied ? chunk.length : capacity - copied;
        u32 got = input->read(input->context, destination + copied, chunk.position, want);
        copied += got;
        if (got < chunk.length) break;
    }
    return copied;
}
