/*
 * Builds, marks and frees the packet records of a tile: components, resolutions, precincts, bands
 * and code-blocks. J2kTilePacketsCreate works from the top down, deriving each rectangle from the
 * tile-component's bounds. The levels above the bands are allocated zeroed, so that a failure at
 * any depth can pass the half-built tree to J2kTilePacketsRelease. J2kMarkPacketRead and
 * J2kPacketWasRead share a bit array on the same record, which grows as layers arrive. One record
 * needs the same allocator in every call.
 */
#include "j2k/packets/packet_records.h"
#include "j2k/codestream/integer_math.h"

#include "j2k/packets/tag_tree.h"

namespace {

u64 Align8(u64 v) {
    return (v + 7) & ~u64(7);
}

template <typename T> T* AllocZeroed(const J2kCsAllocator* memory, u64 count) {
    u64 size = count * sizeof(T);
    // Dividing back finds a product that wrapped. A count of 0 also gives null, which callers take
    // as a failure, so a count that may be 0 has to be tested first, as MakeResolution does.
    if (count == 0 || size / sizeof(T) != count) return nullptr;
    auto* p = static_cast<u8*>(memory->allocate(memory->context, size));
    if (!p) return nullptr;
    for (u64 i = 0; i < size; ++i)
        p[i] = 0;
    return reinterpret_cast<T*>(p);
}

u64 Min(u64 a, u64 b) {
    return a < b ? a : b;
}
u64 Max(u64 a, u64 b) {
    return a > b ? a : b;
}

// A sub-band's bounds (B-15) at resolution r of a tile-component with `levels` levels.
J2kBounds BandBounds(J2kBounds tc, u32 levels, u32 r, u8 orientation) {
    if (r == 0) return J2kResolutionBounds(tc, levels, 0);
    u32 n = levels - r + 1;
    u64 xo = (orientation == kJ2kBandHL || orientation == kJ2kBandHH) ? u64(1) << (n - 1) : 0;
    u64 yo = (orientation == kJ2kBandLH || orientation == kJ2kBandHH) ? u64(1) << (n - 1) : 0;
    // Each edge is (v - offset) / 2^n rounded up, and an edge at or below the offset gives 0
    // instead of wrapping. With 5 levels at r = 5, n is 1: the edge x = 101 becomes 50 in the HL
    // band, where the offset is 1, and 51 in the LH band, where it is 0.
    auto edge = [n](u64 v, u64 offset) { return v > offset ? CeilShift(v - offset, n) : 0; };
    return J2kBounds{u32(edge(tc.x0, xo)), u32(edge(tc.y0, yo)), u32(edge(tc.x1, xo)),
                     u32(edge(tc.y1, yo))};
}

i32 MakeBand(const J2kCsAllocator* memory, J2kBandBlocks* band, J2kBounds area, u32 xcb, u32 ycb,
             u16 capacity) {
    // An empty band is a success: its blocks stay null and its counts 0, so the loops that read
    // packets pass over it.
    if (area.x1 <= area.x0 || area.y1 <= area.y0) return 0;
    // The block grid is anchored at coordinate 0, not at the area's corner. With xcb = 6 and x
    // from 70 to 200, the columns run from 70 >> 6 = 1 up to 4, so there are 3 blocks: 70 to 128,
    // 128 to 192 and 192 to 200.
    u64 across = CeilShift(area.x1, xcb) - (u64(area.x0) >> xcb);
    u64 down = CeilShift(area.y1, ycb) - (u64(area.y0) >> ycb);
    u64 count = across * down;
    u64 blocksSize = Align8(count * sizeof(J2kCodeBlock));
    u64 size = blocksSize + count * capacity * sizeof(J2kSegment);
    // The limits on across and down also cover the products above: within them count is at most
    // 2^32, so the 64-bit size cannot have wrapped.
    if (across > 65536 || down > 65536 || size >= (u64(1) << 32)) return -1;
    auto* block = static_cast<u8*>(memory->allocate(memory->context, size));
    if (!block) return -1;
    band->blocks = reinterpret_cast<J2kCodeBlock*>(block);
    // The segment tables share the allocation of the block records and go with it, so they must
    // not be released on their own. Align8 starts them on a multiple of 8 bytes from its
    // beginning.
    auto* segments = reinterpret_cast<J2kSegment*>(block + blocksSize);
    band->blocksAcross = u32(across);
    band->blocksDown = u32(down);
    for (u64 i = 0; i < count; ++i) {
        u64 col = i % across, row = i / across;
        u64 x0 = ((u64(area.x0) >> xcb) + col) << xcb;
        u64 y0 = ((u64(area.y0) >> ycb) + row) << ycb;
        J2kCodeBlock& cb = band->blocks[i];
        // This memory does not come cleared. Every record has to be set before the tag trees are
        // made, because a failure there leads to a release that reads each block's chunk pointer.
        cb = J2kCodeBlock{};
        cb.bounds = J2kBounds{u32(Max(x0, area.x0)), u32(Max(y0, area.y0)),
                              u32(Min(x0 + (u64(1) << xcb), area.x1)),
                              u32(Min(y0 + (u64(1) << ycb), area.y1))};
        cb.firstLayer = 0xFFFF;
        // Starting value for the width of length fields; ReadBlockHeader only ever raises it.
        cb.lblock = 3;
        cb.segmentCapacity = capacity;
        cb.segments = segments + i * capacity;
        for (u32 s = 0; s < capacity; ++s)
            cb.segments[s] = J2kSegment{0, 0};
    }
    band->inclusion = J2kTagTreeCreate(memory, u32(across), u32(down));
    band->zeroPlanes = J2kTagTreeCreate(memory, u32(across), u32(down));
    return band->inclusion && band->zeroPlanes ? 0 : -1;
}

i32 MakeResolution(const J2kCsAllocator* memory, const J2kTileComponent& tc, u32 r,
                   J2kResolutionPackets* res, u64* precinctTotal) {
    J2kBounds tcb{tc.x0, tc.y0, tc.x1, tc.y1};
    u32 levels = tc.coding.levels;
    res->bounds = J2kResolutionBounds(tcb, levels, r);
    res->bandCount = r == 0 ? 1 : 3;
    for (u32 b = 0; b < res->bandCount; ++b) {
        res->orientation[b] = u8(r == 0 ? 0u : b + 1);
        res->bandBounds[b] = BandBounds(tcb, levels, r, res->orientation[b]);
    }
    res->ppx = tc.coding.precincts[r] & 0x0F;
    res->ppy = tc.coding.precincts[r] >> 4;
    J2kCodeBlockExponents(tc.coding, r, &res->xcb, &res->ycb);
    J2kPrecinctCount(res->bounds, res->ppx, res->ppy, &res->precinctsAcross, &res->precinctsDown);
    u64 count = u64(res->precinctsAcross) * res->precinctsDown;
    *precinctTotal = count;
    if (count == 0) return 0;
    res->precincts = AllocZeroed<J2kPrecinct>(memory, count);
    if (!res->precincts) return -1;
    // Above resolution 0 a band has half the resolution's samples in each direction, so the
    // precinct exponent drops by one: with ppx = 8 a precinct covers 256 columns of the resolution
    // but 128 of the band.
    u32 pw = r > 0 ? res->ppx - 1 : res->ppx;
    u32 ph = r > 0 ? res->ppy - 1 : res->ppy;
    u16 capacity = J2kSegmentCapacity(tc.coding.style);
    for (u64 i = 0; i < count; ++i) {
        u64 px = (u64(res->bounds.x0) >> res->ppx) + i % res->precinctsAcross;
        u64 py = (u64(res->bounds.y0) >> res->ppy) + i / res->precinctsAcross;
        for (u32 b = 0; b < res->bandCount; ++b) {
            const J2kBounds& bb = res->bandBounds[b];
            // The precinct's cell is clipped to the band. Where the two do not meet, x1 ends up at
            // or below x0 (or y1 at or below y0), which MakeBand takes as empty.
            J2kBounds area{u32(Max(px << pw, bb.x0)), u32(Max(py << ph, bb.y0)),
                           u32(Min((px + 1) << pw, bb.x1)), u32(Min((py + 1) << ph, bb.y1))};
            if (MakeBand(memory, &res->precincts[i].bands[b], area, res->xcb, res->ycb, capacity))
                return -1;
        }
    }
    return 0;
}

} // namespace

// Adds up the same precinct counts as MakeResolution finds, but allocates nothing, so the number
// is known before any record is built.
u64 J2kTilePrecinctCount(const J2kImage* image, u32 tile) {
    const J2kTile& t = image->tiles[tile];
    u64 total = 0;
    for (u32 c = 0; c < image->csiz; ++c) {
        const J2kTileComponent& tc = t.components[c];
        const J2kBounds bounds{tc.x0, tc.y0, tc.x1, tc.y1};
        for (u32 r = 0; r <= tc.coding.levels; ++r) {
            u32 across = 0, down = 0;
            J2kPrecinctCount(J2kResolutionBounds(bounds, tc.coding.levels, r),
                             tc.coding.precincts[r] & 0x0F, tc.coding.precincts[r] >> 4, &across,
                             &down);
            total += u64(across) * down;
        }
    }
    return total;
}

// Has to agree with SegmentPasses. With neither flag set, one segment holds all the passes a block
// may have, so its table never fills; with the others, passes beyond the table are read over.
u16 J2kSegmentCapacity(u8 style) {
    if (style & kJ2kStyleTerminateEachPass) return 60;
    return (style & kJ2kStyleBypass) ? 40 : 1;
}

i32 J2kTilePacketsCreate(const J2kCsAllocator* memory, const J2kImage* image, u32 tile,
                         J2kTilePackets** out) {
    *out = nullptr;
    const J2kTile& t = image->tiles[tile];
    auto* packets = AllocZeroed<J2kTilePackets>(memory, 1);
    if (!packets) return -1;
    packets->tile = tile;
    packets->layers = t.layers;
    packets->components = AllocZeroed<J2kComponentPackets>(memory, image->csiz);
    if (!packets->components) {
        J2kTilePacketsRelease(memory, packets);
        return -1;
    }
    packets->componentCount = image->csiz;
    u64 maxResolutions = 0;
    for (u32 c = 0; c < image->csiz; ++c) {
        const J2kTileComponent& tc = t.components[c];
        J2kComponentPackets& cp = packets->components[c];
        cp.resolutions = AllocZeroed<J2kResolutionPackets>(memory, tc.coding.levels + 1u);
        if (!cp.resolutions) {
            J2kTilePacketsRelease(memory, packets);
            return -1;
        }
        cp.resolutionCount = tc.coding.levels + 1u;
        if (cp.resolutionCount > maxResolutions) maxResolutions = cp.resolutionCount;
        for (u32 r = 0; r < cp.resolutionCount; ++r) {
            u64 precincts = 0;
            if (MakeResolution(memory, tc, r, &cp.resolutions[r], &precincts)) {
                J2kTilePacketsRelease(memory, packets);
                return -1;
            }
            if (precincts > packets->maxPrecincts) packets->maxPrecincts = precincts;
        }
    }
    // One flag bit per packet, indexed by layer, resolution, component and precinct.
    u64 flags = u64(t.layers) * maxResolutions * image->csiz;
    // Dividing the limit keeps the product from wrapping; more than 2^40 flags are refused.
    if (packets->maxPrecincts && flags > (u64(1) << 40) / packets->maxPrecincts) {
        J2kTilePacketsRelease(memory, packets);
        return -1;
    }
    packets->packetCount = flags * packets->maxPrecincts;
    packets->packetsPerLayer = maxResolutions * image->csiz * packets->maxPrecincts;
    *out = packets;
    return 0;
}

bool J2kPacketWasRead(const J2kTilePackets* packets, u64 index) {
    const u64 covered = u64(packets->flagLayers) * packets->packetsPerLayer;
    // Layers the array does not cover yet count as unread. Index 13 is bit 5 of byte 1.
    return index < covered && (packets->packetRead[index >> 3] >> (index & 7) & 1) != 0;
}

// The index must lie within the given layer's stretch of packetsPerLayer bits, and the layer must
// be below packets->layers, because only the layer decides whether the array grows. False means
// the allocation gave null; the old flags then stay as they were.
bool J2kMarkPacketRead(const J2kCsAllocator* memory, J2kTilePackets* packets, u32 layer,
                       u64 index) {
    if (layer >= packets->flagLayers) {
        // Doubling keeps the copies few when layer after layer arrives.
        u32 layers = packets->flagLayers * 2 > layer + 1 ? packets->flagLayers * 2 : layer + 1;
        if (layers > packets->layers) layers = packets->layers;
        // Bit positions do not depend on the array's size, so whole bytes can be copied. The last
        // one may also hold the first bits of the next layer, which are still 0.
        const u64 oldBytes = (u64(packets->flagLayers) * packets->packetsPerLayer + 7) / 8;
        auto* grown = AllocZeroed<u8>(memory, (u64(layers) * packets->packetsPerLayer + 7) / 8);
        if (!grown) return false;
        for (u64 i = 0; i < oldBytes; ++i)
            grown[i] = packets->packetRead[i];
        if (packets->packetRead) memory->release(memory->context, packets->packetRead);
        packets->packetRead = grown;
        packets->flagLayers = layers;
    }
    packets->packetRead[index >> 3] |= u8(1u << (index & 7));
    return true;
}

// Works from the innermost records outwards, since each level is found through the one above it.
// It also takes a tree whose building stopped part-way, which is why pointers are tested before
// they are followed. Chunk lists are allocations of their own and go before the blocks that point
// to them.
void J2kTilePacketsRelease(const J2kCsAllocator* memory, J2kTilePackets* packets) {
    if (!packets) return;
    auto release = [memory](void* p) {
        if (p) memory->release(memory->context, p);
    };
    if (packets->components) {
        for (u32 c = 0; c < packets->componentCount; ++c) {
            J2kComponentPackets& cp = packets->components[c];
            if (!cp.resolutions) continue;
            for (u32 r = 0; r < cp.resolutionCount; ++r) {
                J2kResolutionPackets& res = cp.resolutions[r];
                if (!res.precincts) continue;
                u64 count = u64(res.precinctsAcross) * res.precinctsDown;
                for (u64 i = 0; i < count; ++i)
                    for (u32 b = 0; b < res.bandCount; ++b) {
                        J2kBandBlocks& band = res.precincts[i].bands[b];
                        if (band.blocks) {
                            u64 n = u64(band.blocksAcross) * band.blocksDown;
                            for (u64 k = 0; k < n; ++k)
                                release(band.blocks[k].chunks);
                        }
                        release(band.blocks);
                        J2kTagTreeRelease(memory, band.inclusion);
                        J2kTagTreeRelease(memory, band.zeroPlanes);
                    }
                release(res.precincts);
            }
            release(cp.resolutions);
        }
        release(packets->components);
    }
    release(packets->packetRead);
    release(packets);
}
