// Test-side writer of code-stream marker segments and small whole code-streams whose
// headers are valid (the packet data behind them is a placeholder: headers only).
#pragma once

#include <vector>

#include "tests/j2k/support/bytes.h"

inline constexpr uint16_t kSoc = 0xFF4F, kSiz = 0xFF51, kCod = 0xFF52, kCoc = 0xFF53, kTlm = 0xFF55,
                          kPlm = 0xFF57, kPlt = 0xFF58, kQcd = 0xFF5C, kQcc = 0xFF5D, kRgn = 0xFF5E,
                          kPoc = 0xFF5F, kPpm = 0xFF60, kPpt = 0xFF61, kCrg = 0xFF63, kCom = 0xFF64,
                          kSot = 0xFF90, kSod = 0xFF93, kEoc = 0xFFD9;

inline tBytes Marker(uint16_t code) {
    tBytes b;
    PutU16(b, code);
    return b;
}
// A marker segment: code, Lxxx = payload + 2, payload.
inline tBytes Segment(uint16_t code, const tBytes& payload) {
    tBytes b;
    PutU16(b, code);
    PutU16(b, uint32_t(payload.size() + 2));
    PutBytes(b, payload);
    return b;
}

struct tSizComponent {
    uint8_t ssiz = 7; // precision - 1, bit 7 = signed
    uint8_t xr = 1, yr = 1;
};
struct tSiz {
    uint16_t rsiz = 0;
    uint32_t xsiz = 64, ysiz = 48, xosiz = 0, yosiz = 0;
    uint32_t xtsiz = 64, ytsiz = 48, xtosiz = 0, ytosiz = 0;
    std::vector<tSizComponent> components = {tSizComponent{}};
};
inline tBytes SizSegment(const tSiz& s) {
    tBytes p;
    PutU16(p, s.rsiz);
    for (uint32_t v : {s.xsiz, s.ysiz, s.xosiz, s.yosiz, s.xtsiz, s.ytsiz, s.xtosiz, s.ytosiz}) PutU32(p, v);
    PutU16(p, uint32_t(s.components.size()));
    for (const tSizComponent& c : s.components) {
        PutU8(p, c.ssiz);
        PutU8(p, c.xr);
        PutU8(p, c.yr);
    }
    return Segment(kSiz, p);
}

struct tCod {
    uint8_t scod = 0;        // bit 0 precincts given, bit 1 SOP, bit 2 EPH
    uint8_t progression = 0; // 0 LRCP .. 4 CPRL
    uint16_t layers = 1;
    uint8_t mct = 0;
    uint8_t levels = 5;
    uint8_t xcb = 4, ycb = 4; // exponent - 2
    uint8_t style = 0;
    uint8_t transform = 1;    // 1 reversible 5/3, 0 irreversible 9/7
    tBytes precincts;         // levels + 1 bytes when scod bit 0 (PPy << 4 | PPx)
};
inline tBytes CodingStyle(const tCod& c) {
    tBytes p = {c.levels, c.xcb, c.ycb, c.style, c.transform};
    PutBytes(p, c.precincts);
    return p;
}
inline tBytes CodSegment(const tCod& c) {
    tBytes p = {c.scod, c.progression};
    PutU16(p, c.layers);
    PutU8(p, c.mct);
    PutBytes(p, CodingStyle(c));
    return Segment(kCod, p);
}
// COC for one component (one byte of index below 257 components, else two).
inline tBytes CocSegment(uint16_t component, const tCod& c, bool wideIndex = false) {
    tBytes p;
    if (wideIndex) PutU16(p, component);
    else PutU8(p, component);
    PutU8(p, c.scod & 1);
    PutBytes(p, CodingStyle(c));
    return Segment(kCoc, p);
}

// Sqcd style 0 (no quantisation, one exponent byte per sub-band) for the levels given.
inline tBytes QuantNone(uint8_t guardBits, int levels, uint8_t exponent = 8) {
    tBytes p = {uint8_t(guardBits << 5)};
    for (int i = 0; i < 3 * levels + 1; ++i) PutU8(p, uint32_t(exponent) << 3);
    return p;
}
// Style 1 (scalar derived: one step size) or 2 (scalar expounded: 3 x levels + 1 sizes).
inline tBytes QuantScalar(uint8_t guardBits, int style, int steps, uint16_t step = 0x4800) {
    tBytes p = {uint8_t(guardBits << 5 | style)};
    for (int i = 0; i < steps; ++i) PutU16(p, step);
    return p;
}
inline tBytes QcdSegment(const tBytes& quant) { return Segment(kQcd, quant); }
inline tBytes QccSegment(uint16_t component, const tBytes& quant, bool wideIndex = false) {
    tBytes p;
    if (wideIndex) PutU16(p, component);
    else PutU8(p, component);
    PutBytes(p, quant);
    return Segment(kQcc, p);
}
inline tBytes ComSegment(uint16_t registration, const std::string& text) {
    tBytes p;
    PutU16(p, registration);
    PutText(p, text);
    return Segment(kCom, p);
}
inline tBytes RgnSegment(uint16_t component, uint8_t shift, bool wideIndex = false) {
    tBytes p;
    if (wideIndex) PutU16(p, component);
    else PutU8(p, component);
    PutU8(p, 0);
    PutU8(p, shift);
    return Segment(kRgn, p);
}
struct tPocEntry {
    uint8_t rs, cs; // wide-index components take two bytes for cs and ce
    uint16_t layerEnd;
    uint8_t re, ce, order;
};
inline tBytes PocSegment(const std::vector<tPocEntry>& entries) {
    tBytes p;
    for (const tPocEntry& e : entries) {
        PutU8(p, e.rs);
        PutU8(p, e.cs);
        PutU16(p, e.layerEnd);
        PutU8(p, e.re);
        PutU8(p, e.ce);
        PutU8(p, e.order);
    }
    return Segment(kPoc, p);
}
// SOT: Isot, Psot (whole tile-part length from the SOT marker), TPsot, TNsot.
inline tBytes SotSegment(uint16_t tile, uint32_t psot, uint8_t part = 0, uint8_t parts = 1) {
    tBytes p;
    PutU16(p, tile);
    PutU32(p, psot);
    PutU8(p, part);
    PutU8(p, parts);
    return Segment(kSot, p);
}
// A tile-part: SOT, the header segments, SOD and the data (one empty packet by default).
inline tBytes TilePart(uint16_t tile, const tBytes& header = {}, const tBytes& data = {0}, uint8_t part = 0,
                       uint8_t parts = 1) {
    const uint32_t psot = uint32_t(12 + header.size() + 2 + data.size());
    return Concat({SotSegment(tile, psot, part, parts), header, Marker(kSod), data});
}

struct tCodestream {
    tSiz siz;
    tCod cod;
    uint8_t guardBits = 2;
    tBytes extraMain; // segments after SIZ, COD and QCD
    std::vector<tBytes> tileHeaders; // per tile (missing ones empty)
};
inline int TileCount(const tSiz& s) {
    const uint64_t across = (uint64_t(s.xsiz) - s.xtosiz + s.xtsiz - 1) / s.xtsiz;
    const uint64_t down = (uint64_t(s.ysiz) - s.ytosiz + s.ytsiz - 1) / s.ytsiz;
    return int(across * down);
}
// SOC, SIZ, COD, QCD (reversible, no quantisation), the extra main-header segments, one
// tile-part per tile, EOC.
inline tBytes Codestream(const tCodestream& cs) {
    tBytes out = Concat({Marker(kSoc), SizSegment(cs.siz), CodSegment(cs.cod),
                         QcdSegment(cs.cod.transform ? QuantNone(cs.guardBits, cs.cod.levels)
                                                     : QuantScalar(cs.guardBits, 2, 3 * cs.cod.levels + 1)),
                         cs.extraMain});
    const int tiles = TileCount(cs.siz);
    for (int t = 0; t < tiles; ++t)
        PutBytes(out, TilePart(uint16_t(t), size_t(t) < cs.tileHeaders.size() ? cs.tileHeaders[t] : tBytes{}));
    PutBytes(out, Marker(kEoc));
    return out;
}
