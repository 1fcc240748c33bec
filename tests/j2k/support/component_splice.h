// Code-streams whose components differ in coding style, made from streams libopenjp2
// encodes with one style for all: each component's packets and coding are taken from
// its own source stream (a COC and a QCC announce them where they differ from the first).
#pragma once

#include <algorithm>
#include <vector>

#include "tests/j2k/support/packet_rewrite.h"

// The payload of the first `code` segment of a main header (SOC first), empty if none.
inline tBytes MainHeaderPayload(const tBytes& mainHeader, uint16_t code) {
    size_t at = 2;
    while (at + 4 <= mainHeader.size()) {
        const size_t length = GetU16(mainHeader, at + 2);
        if (GetU16(mainHeader, at) == code)
            return tBytes(mainHeader.begin() + long(at + 4),
                          mainHeader.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    return {};
}

// Component c of the result comes from sources[c] (as many sources as components): raw
// streams of one tile, one layer, LRCP, one precinct per resolution, SOP and EPH, equal in
// all but their decomposition levels and quantisation. The first source gives the main
// header (with its MCT flag unless `clearMct`); `ok` false when a source is not of that kind.
struct tSpliced {
    bool ok = false;
    tBytes bytes;
};
inline tSpliced SpliceComponents(const std::vector<tBytes>& sources, bool clearMct = false) {
    tSpliced out;
    const size_t components = sources.size();
    std::vector<tSplitStream> splits;
    std::vector<tBytes> cods, qcds;
    for (const tBytes& source : sources) {
        splits.push_back(SplitSopEphStream(source));
        const tSplitStream& s = splits.back();
        if (!s.ok || s.tileParts.size() != 1) return out;
        cods.push_back(MainHeaderPayload(s.mainHeader, kCod));
        qcds.push_back(MainHeaderPayload(s.mainHeader, kQcd));
        // Scod, the progression (LRCP), layers (1), MCT, then SPcod (levels first).
        if (cods.back().size() < 10 || cods.back()[1] != 0 || GetU16(cods.back(), 2) != 1 ||
            qcds.back().empty())
            return out;
        if (s.tileParts[0].packets.size() != (size_t(cods.back()[5]) + 1) * components) return out;
    }
    tSplitStream result;
    // The main header: SOC, SIZ, COD ... of the first source, then COC and QCC.
    const tBytes& first = splits[0].mainHeader;
    for (size_t at = 0; at < first.size();) {
        if (at == 0) {
            PutBytes(result.mainHeader, Marker(kSoc));
            at = 2;
            continue;
        }
        const size_t length = GetU16(first, at + 2);
        tBytes segment(first.begin() + long(at), first.begin() + long(at + 2 + length));
        if (GetU16(first, at) == kCod && clearMct)
            segment[8] = 0; // marker, Lcod, Scod, progression, two layer bytes, MCT
        PutBytes(result.mainHeader, segment);
        at += 2 + length;
    }
    for (size_t c = 1; c < components; ++c) {
        if (cods[c] == cods[0] && qcds[c] == qcds[0]) continue;
        tBytes coc = {uint8_t(c), uint8_t(cods[c][0] & 1)};
        coc.insert(coc.end(), cods[c].begin() + 5, cods[c].end());
        PutBytes(result.mainHeader, Segment(kCoc, coc));
        tBytes qcc = {uint8_t(c)};
        PutBytes(qcc, qcds[c]);
        PutBytes(result.mainHeader, Segment(kQcc, qcc));
    }
    // Packets in LRCP order: resolution, then component; a component with fewer levels
    // has none at the finer resolutions.
    tSplitTilePart part;
    part.tile = splits[0].tileParts[0].tile;
    part.headerSegments = splits[0].tileParts[0].headerSegments;
    uint32_t resolutions = 0;
    for (const tBytes& cod : cods)
        resolutions = std::max<uint32_t>(resolutions, uint32_t(cod[5]) + 1);
    for (uint32_t r = 0; r < resolutions; ++r)
        for (size_t c = 0; c < components; ++c)
            if (r <= cods[c][5])
                part.packets.push_back(splits[c].tileParts[0].packets[r * components + c]);
    result.tileParts.push_back(std::move(part));
    result.ok = true;
    out.bytes = WriteSplitStream(result, tRewrite{});
    out.ok = true;
    return out;
}
