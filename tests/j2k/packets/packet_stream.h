// Small code-streams around hand-written packets: an 8 x 8 grey image of one tile, no
// decomposition, 4 x 4 code-blocks (2 x 2 in its one precinct).
#pragma once

#include "tests/j2k/packets/packet_writer.h"

#include "j2k/packets/packets.h"

namespace packets_test {

// Where packet headers travel: before each body, gathered in the main header, or gathered in each
// tile-part's header.
enum class Headers { InStream, Ppm, Ppt };

// Holds the bare header and body; SOP and EPH are added when the stream is built.
struct Packet {
    std::vector<u8> header, body;
};

struct StreamShape {
    // With one component, resolution and precinct, there is one packet per layer, so this should
    // match the packets supplied.
    u32 layers = 2;
    u32 style = 0;
    bool sop = false, eph = false;
    bool ephMissing = false;       // Scod announces EPH but none is written
    Headers headers = Headers::InStream;
    // Tile-parts: the packets each holds (default: all in one).
    std::vector<u32> packetsPerPart;
};

// Lays out the main header, then for each tile-part SOT, moved headers if asked for, SOD and
// bodies, and last EOC. The counts per tile-part must not add up to more than the packets given,
// as they index them unchecked.
inline cs_test::Bytes MakeStream(const StreamShape& s, const std::vector<Packet>& packets) {
    cs_test::Siz siz;
    siz.xsiz = siz.ysiz = siz.xtsiz = siz.ytsiz = 8;
    // Bit 1 of Scod announces SOP and bit 2 announces EPH.
    cs_test::Cod cod = cs_test::MakeCod((s.sop ? 2 : 0) | (s.eph ? 4 : 0), 0, s.layers, 0, 0);
    cod.ycb = 0;
    cod.style = s.style;
    // EPH belongs to the packet header and moves with it into PPM or PPT, while SOP stays in front
    // of the body.
    auto headerOf = [&](const Packet& p) {
        cs_test::Bytes h;
        h.data = p.header;
        if (s.eph && !s.ephMissing) h.U16(0xFF92);
        return h;
    };
    std::vector<u32> parts = s.packetsPerPart;
    if (parts.empty()) parts.push_back(u32(packets.size()));
    cs_test::Bytes extra;
    if (s.headers == Headers::Ppm) {
        cs_test::Bytes ppm;
        ppm.U8(0);
        u32 next = 0;
        for (u32 count : parts) {
            cs_test::Bytes all;
            for (u32 i = 0; i < count; ++i) all.Append(headerOf(packets[next++]));
            // In PPM, each tile-part's headers are preceded by their total length in 32 bits.
            ppm.U32(u32(all.data.size())).Append(all);
        }
        extra.Segment(0xFF60, ppm);
    }
    cs_test::Bytes stream = cs_test::MainHeader(siz, cod, extra);
    u32 next = 0, sequence = 0;
    for (u32 part = 0; part < parts.size(); ++part) {
        cs_test::Bytes marker, body;
        if (s.headers == Headers::Ppt) {
            cs_test::Bytes ppt;
            ppt.U8(0);
            // The index is only advanced by the body loop below, so headers and bodies of a
            // tile-part come from the same packets.
            for (u32 i = 0; i < parts[part]; ++i) ppt.Append(headerOf(packets[next + i]));
            marker.Segment(0xFF61, ppt);
        }
        for (u32 i = 0; i < parts[part]; ++i, ++next) {
            if (s.sop) body.U16(0xFF91).U16(4).U16(sequence++);
            if (s.headers == Headers::InStream) body.Append(headerOf(packets[next]));
            body.data.insert(body.data.end(), packets[next].body.begin(),
                             packets[next].body.end());
        }
        // Psot covers the 12 bytes of SOT, the PPT segment, 2 bytes of SOD and the bodies.
        u32 psot = u32(12 + marker.data.size() + 2 + body.data.size());
        stream.Append(cs_test::Sot(0, psot, part, u32(parts.size()))).Append(marker);
        stream.U16(0xFF93).Append(body);
    }
    return stream.U16(0xFFD9);
}

// Bytes 1..n + seed, never 0xFF, as a code-block's data.
inline std::vector<u8> Data(u32 n, u32 seed) {
    std::vector<u8> d(n);
    // Values stay within 1 to 200, so no marker can appear in the data; length 5 and seed 1 give
    // 32, 39, 46, 53, 60.
    for (u32 i = 0; i < n; ++i) d[i] = u8(1 + (seed * 31 + i * 7) % 200);
    return d;
}

// A stream's packets read into records, with the code-blocks of its one precinct.
struct ReadStream {
    cs_test::Parsed parsed;
    cs_test::Input input;
    J2kPacketSet set{};
    i32 result = 0;
    explicit ReadStream(const cs_test::Bytes& stream, u32 failAt = 0)
        : parsed(stream), input(stream.data) {
        // Counted from the end of parsing: if that made 10 allocations, 1 fails the eleventh.
        if (failAt) parsed.memory.failAt = parsed.memory.made + failAt;
        result = J2kReadPackets(&set, parsed.image, &input.record, parsed.firstSot, nullptr);
    }
    // Runs before the members are destroyed, while the memory behind the set still exists.
    ~ReadStream() { J2kPacketSetRelease(&set); }
    const J2kCodeBlock& Block(u32 i) const {
        // Needs a tile that was read; no pointer is checked on the way.
        return set.tiles[0]->components[0].resolutions[0].precincts[0].bands[0].blocks[i];
    }
    std::vector<u8> Gathered(u32 i) {
        const J2kCodeBlock& cb = Block(i);
        // The spare byte lets a gather that yields more than the recorded length show up in the
        // size.
        std::vector<u8> out(cb.dataLength + 1);
        out.resize(J2kGatherCodeBlock(&input.record, &cb, out.data(), u32(out.size())));
        return out;
    }
};

} // namespace packets_test
