// Rewrites of code-streams whose packets carry SOP and EPH markers: the markers make every
// packet's header and body findable without reading the headers, so the packets can be
// regrouped into other tile-parts and their headers moved into PPM or PPT segments.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/j2k/support/marker_writer.h"

struct tSplitPacket {
    tBytes header; // the header bits, without SOP and EPH
    tBytes body;
};

struct tSplitTilePart {
    uint16_t tile = 0;
    tBytes headerSegments; // between SOT and SOD, PLT segments left out
    std::vector<tSplitPacket> packets;
};

struct tSplitStream {
    bool ok = false;
    tBytes mainHeader; // SOC up to the first SOT, TLM and PLM segments left out
    std::vector<tSplitTilePart> tileParts;
};

// Splits a raw code-stream whose every packet starts with SOP and whose every header ends
// with EPH. `ok` is false when the stream is not of that kind.
inline tSplitStream SplitSopEphStream(const tBytes& cs) {
    tSplitStream out;
    if (cs.size() < 4 || GetU16(cs, 0) != kSoc) return out;
    size_t at = 2;
    out.mainHeader = Marker(kSoc);
    while (at + 4 <= cs.size() && GetU16(cs, at) != kSot) {
        const uint32_t marker = GetU16(cs, at), length = GetU16(cs, at + 2);
        if (at + 2 + length > cs.size()) return out;
        if (marker != kTlm && marker != kPlm)
            out.mainHeader.insert(out.mainHeader.end(), cs.begin() + long(at),
                                  cs.begin() + long(at + 2 + length));
        at += 2 + length;
    }
    auto find = [&cs](uint8_t second, size_t from, size_t end) {
        for (size_t i = from; i + 1 < end; ++i)
            if (cs[i] == 0xFF && cs[i + 1] == second) return i;
        return end;
    };
    while (at + 12 <= cs.size() && GetU16(cs, at) == kSot) {
        tSplitTilePart part;
        part.tile = uint16_t(GetU16(cs, at + 4));
        const uint32_t psot = GetU32(cs, at + 6);
        const size_t end = psot ? at + psot : cs.size() - 2;
        if (end > cs.size()) return out;
        size_t segment = at + 12;
        while (segment + 4 <= end && GetU16(cs, segment) != kSod) {
            const size_t length = GetU16(cs, segment + 2);
            if (GetU16(cs, segment) != kPlt)
                part.headerSegments.insert(part.headerSegments.end(), cs.begin() + long(segment),
                                           cs.begin() + long(segment + 2 + length));
            segment += 2 + length;
        }
        size_t p = segment + 2;
        while (p < end) {
            if (p + 6 > end || GetU16(cs, p) != 0xFF91) return out;
            const size_t eph = find(0x92, p + 6, end);
            if (eph == end) return out;
            const size_t next = find(0x91, eph + 2, end);
            part.packets.push_back({tBytes(cs.begin() + long(p + 6), cs.begin() + long(eph)),
                                    tBytes(cs.begin() + long(eph + 2), cs.begin() + long(next))});
            p = next;
        }
        out.tileParts.push_back(std::move(part));
        at = end;
    }
    out.ok = at + 2 <= cs.size() && GetU16(cs, at) == kEoc && !out.tileParts.empty();
    return out;
}

enum class tHeaderPlace { InStream, Ppm, Ppt };

struct tRewrite {
    tHeaderPlace place = tHeaderPlace::InStream;
    bool eph = true; // EPH markers written (COD keeps announcing them either way)
    // Packets of each tile-part, in stream order, when the packets are regrouped (one tile
    // only); empty keeps the tile-parts as they are.
    std::vector<size_t> packetsPerPart;
    // Largest payload of one PPM or PPT segment: small values spread the headers over many.
    size_t segmentPayload = 65000; // at least 4
};

// The packets regrouped as `rewrite` says; SOP sequence numbers count per tile.
inline std::vector<tSplitTilePart> Regroup(const tSplitStream& split, const tRewrite& rewrite) {
    if (rewrite.packetsPerPart.empty()) return split.tileParts;
    std::vector<tSplitPacket> all;
    for (const tSplitTilePart& part : split.tileParts)
        all.insert(all.end(), part.packets.begin(), part.packets.end());
    std::vector<tSplitTilePart> parts;
    size_t next = 0;
    for (size_t count : rewrite.packetsPerPart) {
        tSplitTilePart part;
        part.tile = split.tileParts[0].tile;
        if (parts.empty()) part.headerSegments = split.tileParts[0].headerSegments;
        for (size_t i = 0; i < count && next < all.size(); ++i)
            part.packets.push_back(all[next++]);
        parts.push_back(std::move(part));
    }
    return parts;
}

// Headers (each followed by EPH when asked) cut into marker segments of `code` whose
// payloads start with an index byte counting on from `index`.
inline tBytes PackedSegments(uint16_t code, const tBytes& packed, size_t payload, uint32_t& index) {
    tBytes out;
    for (size_t at = 0; at < packed.size() || at == 0; at += payload) {
        tBytes p = {uint8_t(index++)};
        p.insert(p.end(), packed.begin() + long(at),
                 packed.begin() + long(std::min(packed.size(), at + payload)));
        PutBytes(out, Segment(code, p));
        if (packed.empty()) break;
    }
    return out;
}

inline tBytes WriteSplitStream(const tSplitStream& split, const tRewrite& rewrite) {
    const std::vector<tSplitTilePart> parts = Regroup(split, rewrite);
    auto headerOf = [&rewrite](const tSplitPacket& packet) {
        tBytes h = packet.header;
        if (rewrite.eph) PutU16(h, 0xFF92);
        return h;
    };
    tBytes out = split.mainHeader;
    if (rewrite.place == tHeaderPlace::Ppm) {
        // Nppm and the headers of each tile-part in turn; a tile-part's headers may go on
        // in the next segment, but its Nppm field is never split.
        std::vector<tBytes> payloads(1);
        auto put = [&](const tBytes& bytes, bool whole) {
            size_t at = 0;
            while (at < bytes.size()) {
                size_t room = rewrite.segmentPayload - payloads.back().size();
                if (room == 0 || (whole && room < bytes.size())) {
                    payloads.emplace_back();
                    continue;
                }
                size_t n = std::min(room, bytes.size() - at);
                payloads.back().insert(payloads.back().end(), bytes.begin() + long(at),
                                       bytes.begin() + long(at + n));
                at += n;
            }
        };
        for (const tSplitTilePart& part : parts) {
            tBytes headers, length;
            for (const tSplitPacket& packet : part.packets)
                PutBytes(headers, headerOf(packet));
            PutU32(length, uint32_t(headers.size()));
            put(length, true);
            put(headers, false);
        }
        // Lppm is at least 7: a short last payload joins the one before.
        if (payloads.size() > 1 && payloads.back().size() < 4) {
            PutBytes(payloads[payloads.size() - 2], payloads.back());
            payloads.pop_back();
        }
        for (size_t z = 0; z < payloads.size(); ++z) {
            tBytes p = {uint8_t(z)};
            PutBytes(p, payloads[z]);
            PutBytes(out, Segment(kPpm, p));
        }
    }
    std::vector<uint32_t> sequence(65536, 0), partOfTile(65536, 0), pptIndex(65536, 0);
    std::vector<uint32_t> partsOfTile(65536, 0);
    for (const tSplitTilePart& part : parts)
        ++partsOfTile[part.tile];
    for (const tSplitTilePart& part : parts) {
        tBytes header = part.headerSegments, body;
        if (rewrite.place == tHeaderPlace::Ppt) {
            tBytes headers;
            for (const tSplitPacket& packet : part.packets)
                PutBytes(headers, headerOf(packet));
            PutBytes(header,
                     PackedSegments(kPpt, headers, rewrite.segmentPayload, pptIndex[part.tile]));
        }
        for (const tSplitPacket& packet : part.packets) {
            PutU16(body, 0xFF91);
            PutU16(body, 4);
            PutU16(body, sequence[part.tile]++ & 0xFFFF);
            if (rewrite.place == tHeaderPlace::InStream) PutBytes(body, headerOf(packet));
            PutBytes(body, packet.body);
        }
        PutBytes(out, TilePart(part.tile, header, body, uint8_t(partOfTile[part.tile]++),
                               uint8_t(partsOfTile[part.tile])));
    }
    PutBytes(out, Marker(kEoc));
    return out;
}
