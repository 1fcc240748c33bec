#include "j2k/packets/progression.h"
#include "j2k/packets/packet_records.h"
#include "j2k/codestream/integer_math.h"

namespace {

struct Walk {
    J2kTilePackets* packets;
    const J2kImage* image;
    J2kPacketSource* source;
    const J2kTile* tile;
    J2kProgressionRange range;
    u32 maxResolutions;
};

bool HasResolution(const Walk& w, u32 c, u32 r) {
    const J2kComponentPackets& cp = w.packets->components[c];
    return r < cp.resolutionCount && cp.resolutions[r].precincts != nullptr;
}

// Reads packet (l, r, c, p) unless it was read before. A J2kReadRange result.
i32 Packet(Walk& w, u32 l, u32 r, u32 c, u64 p) {
    if (!HasResolution(w, c, r)) return kJ2kRangeDone;
    J2kResolutionPackets& res = w.packets->components[c].resolutions[r];
    if (p >= u64(res.precinctsAcross) * res.precinctsDown) return kJ2kRangeDone;
    u64 index = ((u64(l) * w.maxResolutions + r) * w.packets->componentCount + c) *
                    w.packets->maxPrecincts +
                p;
    if (J2kPacketWasRead(w.packets, index)) return kJ2kRangeDone;
    if (J2kRunsRemaining(w.source->headers) == 0) return kJ2kRangeDataEnd;
    i32 result = J2kReadPacket(w.source, &res, p, l, w.tile->components[c].coding.style);
    if (result == kJ2kPacketNoMemory) return kJ2kRangeNoMemory;
    if (result == kJ2kPacketStop) return kJ2kRangeStop;
    if (!J2kMarkPacketRead(w.source->memory, w.packets, l, index)) return kJ2kRangeNoMemory;
    return kJ2kRangeDone;
}

#define J2K_PACKET(l, r, c, p)                                                                     \
    do {                                                                                           \
        if (i32 result_ = Packet(w, (l), (r), (c), (p))) return result_;                           \
    } while (0)

u32 PrecinctCount(const Walk& w, u32 c, u32 r) {
    if (!HasResolution(w, c, r)) return 0;
    const J2kResolutionPackets& res = w.packets->components[c].resolutions[r];
    return res.precinctsAcross * res.precinctsDown;
}

i32 LayerOuter(Walk& w) {
    const J2kProgressionRange& g = w.range;
    for (u32 l = 0; l < g.layerEnd; ++l)
        for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r)
            for (u32 c = g.componentStart; c < g.componentEnd; ++c)
                for (u32 p = 0; p < PrecinctCount(w, c, r); ++p)
                    J2K_PACKET(l, r, c, p);
    return kJ2kRangeDone;
}

i32 ResolutionOuter(Walk& w) {
    const J2kProgressionRange& g = w.range;
    for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r)
        for (u32 l = 0; l < g.layerEnd; ++l)
            for (u32 c = g.componentStart; c < g.componentEnd; ++c)
                for (u32 p = 0; p < PrecinctCount(w, c, r); ++p)
                    J2K_PACKET(l, r, c, p);
    return kJ2kRangeDone;
}

// Position-driven orders. Precinct origins of component c at level r lie on multiples
// of XRsiz * 2^(PPx + NL - r) on the reference grid, and at the tile's edge when the
// level's first precinct is cut there; the walk visits only those positions, the next
// one being the nearest origin of any component and level in play, so that a large tile
// with small precincts costs no more than its precincts.
struct Axis {
    u64 start, end;
};

u64 Step(const Walk& w, u32 c, u32 r, bool vertical) {
    const J2kResolutionPackets& res = w.packets->components[c].resolutions[r];
    u32 levels = w.packets->components[c].resolutionCount - 1;
    u64 sub = vertical ? w.image->yrsiz[c] : w.image->xrsiz[c];
    return sub << ((vertical ? res.ppy : res.ppx) + levels - r);
}

// The precinct of (c, r) whose origin is at (x, y), or ~0 when none starts there. At the
// tile's edge a precinct starts only when the level's bounds begin inside one (a level
// starting on a precinct boundary has its first precinct met at the next multiple of the
// step, as B.12.1.3 orders it).
u64 PrecinctAt(const Walk& w, u32 c, u32 r, u64 x, u64 y) {
    if (!HasResolution(w, c, r)) return ~u64(0);
    const J2kResolutionPackets& res = w.packets->components[c].resolutions[r];
    const u64 cutX = res.bounds.x0 & ((u64(1) << res.ppx) - 1);
    const u64 cutY = res.bounds.y0 & ((u64(1) << res.ppy) - 1);
    if (!(x % Step(w, c, r, false) == 0 || (x == w.tile->x0 && cutX != 0))) return ~u64(0);
    if (!(y % Step(w, c, r, true) == 0 || (y == w.tile->y0 && cutY != 0))) return ~u64(0);
    u32 shift = w.packets->components[c].resolutionCount - 1 - r;
    u64 rx = CeilDiv(CeilDiv(x, w.image->xrsiz[c]), u64(1) << shift);
    u64 ry = CeilDiv(CeilDiv(y, w.image->yrsiz[c]), u64(1) << shift);
    u64 px = (rx >> res.ppx) - (u64(res.bounds.x0) >> res.ppx);
    u64 py = (ry >> res.ppy) - (u64(res.bounds.y0) >> res.ppy);
    if (px >= res.precinctsAcross || py >= res.precinctsDown) return ~u64(0);
    return py * res.precinctsAcross + px;
}

// The next origin after `at` along one axis over the components and levels given.
u64 NextOrigin(const Walk& w, u64 at, u64 end, bool vertical, i64 onlyC, i64 onlyR) {
    u64 next = end;
    const J2kProgressionRange& g = w.range;
    for (u32 c = g.componentStart; c < g.componentEnd; ++c) {
        if (onlyC >= 0 && c != u64(onlyC)) continue;
        for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r) {
            if ((onlyR >= 0 && r != u64(onlyR)) || !HasResolution(w, c, r)) continue;
            u64 s = Step(w, c, r, vertical);
            u64 candidate = (at / s + 1) * s;
            if (candidate < next) next = candidate;
        }
    }
    return next;
}

// Calls visit(x, y) at every origin over the tile for the components and levels given.
template <typename Visit> i32 Positions(Walk& w, i64 onlyC, i64 onlyR, Visit visit) {
    u64 x0 = w.tile->x0, x1 = w.tile->x1, y0 = w.tile->y0, y1 = w.tile->y1;
    for (u64 y = y0; y < y1; y = NextOrigin(w, y, y1, true, onlyC, onlyR))
        for (u64 x = x0; x < x1; x = NextOrigin(w, x, x1, false, onlyC, onlyR))
            if (i32 r = visit(x, y)) return r;
    return kJ2kRangeDone;
}

i32 Layers(Walk& w, u32 r, u32 c, u64 p) {
    for (u32 l = 0; l < w.range.layerEnd; ++l)
        J2K_PACKET(l, r, c, p);
    return kJ2kRangeDone;
}

// The layers of the precinct of (c, r) that starts at (x, y); nothing when none does.
i32 LayersAt(Walk& w, u32 r, u32 c, u64 x, u64 y) {
    const u64 p = PrecinctAt(w, c, r, x, y);
    return p == ~u64(0) ? i32(kJ2kRangeDone) : Layers(w, r, c, p);
}

i32 ResolutionPosition(Walk& w) {
    const J2kProgressionRange& g = w.range;
    for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r) {
        i32 result = Positions(w, -1, r, [&](u64 x, u64 y) {
            for (u32 c = g.componentStart; c < g.componentEnd; ++c) {
                if (i32 res = LayersAt(w, r, c, x, y)) return res;
            }
            return i32(kJ2kRangeDone);
        });
        if (result) return result;
    }
    return kJ2kRangeDone;
}

i32 PositionOuter(Walk& w) {
    const J2kProgressionRange& g = w.range;
    return Positions(w, -1, -1, [&](u64 x, u64 y) {
        for (u32 c = g.componentStart; c < g.componentEnd; ++c)
            for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r) {
                if (i32 res = LayersAt(w, r, c, x, y)) return res;
            }
        return i32(kJ2kRangeDone);
    });
}

i32 ComponentOuter(Walk& w) {
    const J2kProgressionRange& g = w.range;
    for (u32 c = g.componentStart; c < g.componentEnd; ++c) {
        i32 result = Positions(w, c, -1, [&](u64 x, u64 y) {
            for (u32 r = g.resolutionStart; r < g.resolutionEnd; ++r) {
                if (i32 res = LayersAt(w, r, c, x, y)) return res;
            }
            return i32(kJ2kRangeDone);
        });
        if (result) return result;
    }
    return kJ2kRangeDone;
}

} // namespace

i32 J2kReadRange(J2kTilePackets* packets, const J2kImage* image, J2kPacketSource* source,
                 const J2kProgressionRange& range) {
    Walk w{packets, image, source, &image->tiles[packets->tile], range, 0};
    for (u32 c = 0; c < packets->componentCount; ++c)
        if (packets->components[c].resolutionCount > w.maxResolutions)
            w.maxResolutions = packets->components[c].resolutionCount;
    // Ranges never reach past what the tile holds.
    if (w.range.layerEnd > packets->layers) w.range.layerEnd = packets->layers;
    if (w.range.resolutionEnd > w.maxResolutions) w.range.resolutionEnd = w.maxResolutions;
    if (w.range.componentEnd > packets->componentCount)
        w.range.componentEnd = packets->componentCount;
    if (packets->packetCount == 0) return kJ2kRangeDone;
    switch (w.range.order) {
    case 0: return LayerOuter(w);
    case 1: return ResolutionOuter(w);
    case 2: return ResolutionPosition(w);
    case 3: return PositionOuter(w);
    case 4: return ComponentOuter(w);
    default: return kJ2kRangeStop;
    }
}
