// Small hand-built code-streams and JP2 wrappers for the call interface's tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// A byte writer whose calls chain. Numbers go out high byte first, as code-streams and JP2 boxes
// need them.
struct Bytes {
    std::vector<uint8_t> data;

    // Keeps only the low 8 bits, which u16 relies on: 0x1234 becomes 0x12, then 0x34.
    Bytes& u8(uint32_t v) {
        data.push_back(static_cast<uint8_t>(v));
        return *this;
    }
    Bytes& u16(uint32_t v) { return u8(v >> 8).u8(v); }
    Bytes& u32(uint32_t v) { return u16(v >> 16).u16(v); }
    // v must not be this object's own data, as a vector cannot insert a range of itself.
    Bytes& raw(const std::vector<uint8_t>& v) {
        data.insert(data.end(), v.begin(), v.end());
        return *this;
    }
    // The terminating zero is not written.
    Bytes& text(const char* s) {
        while (*s)
            u8(static_cast<uint8_t>(*s++));
        return *this;
    }
    // A marker segment: marker, then Lxxx (the payload + 2) and the payload.
    Bytes& segment(uint32_t marker, const Bytes& payload) {
        // The length field has 16 bits, so a payload may have at most 65533 bytes.
        return u16(marker).u16(static_cast<uint32_t>(payload.data.size() + 2)).raw(payload.data);
    }
    // A box: LBox, TBox, payload.
    Bytes& box(const char* type, const Bytes& payload) {
        // The 8 covers the length and the type, so type must have exactly four characters.
        return u32(static_cast<uint32_t>(payload.data.size() + 8)).text(type).raw(payload.data);
    }
};

struct Component {
    uint32_t bits = 8;
    bool isSigned = false;
    uint32_t dx = 1, dy = 1;
};

// The defaults describe one 8-bit component in a single tile. With precincts switched on, the list
// needs levels + 1 entries, which nothing here checks.
struct StreamSpec {
    uint32_t width = 64, height = 48, x0 = 0, y0 = 0;
    uint32_t tileWidth = 64, tileHeight = 48, tileX0 = 0, tileY0 = 0;
    std::vector<Component> components{Component{}};
    uint32_t levels = 2, layers = 1, progression = 0, mct = 0;
    uint32_t codeBlockExpW = 4, codeBlockExpH = 4, style = 0; // 64 x 64, no style bits
    uint32_t codingStyle = 0;                                 // Scod: bit 0 precincts, 1 SOP, 2 EPH
    std::vector<uint8_t> precincts; // PPx | PPy << 4 per resolution when bit 0 is set
    uint32_t guardBits = 2;
    std::vector<std::string> comments;
};

// Writes SOC, SIZ, COD, QCD, the comments, one tile-part per tile and EOC. The headers are
// complete, but the tiles hold no image data.
inline Bytes CodeStream(const StreamSpec& s) {
    Bytes out;
    out.u16(0xFF4F);
    Bytes siz;
    siz.u16(0).u32(s.width).u32(s.height).u32(s.x0).u32(s.y0);
    siz.u32(s.tileWidth).u32(s.tileHeight).u32(s.tileX0).u32(s.tileY0);
    siz.u16(static_cast<uint32_t>(s.components.size()));
    for (const Component& c : s.components)
        siz.u8((c.bits - 1) | (c.isSigned ? 0x80 : 0)).u8(c.dx).u8(c.dy);
    out.segment(0xFF51, siz);
    Bytes cod;
    cod.u8(s.codingStyle).u8(s.progression).u16(s.layers).u8(s.mct);
    // Code-block exponents are stored less 2, so 5 is written as 3 and means 32 samples. The
    // closing 1 selects the reversible 5-3 wavelet.
    cod.u8(s.levels).u8(s.codeBlockExpW - 2).u8(s.codeBlockExpH - 2).u8(s.style).u8(1);
    if (s.codingStyle & 1)
        for (uint8_t p : s.precincts)
            cod.u8(p);
    out.segment(0xFF52, cod);
    Bytes qcd;
    // Guard bits fill the top three bits; the zero below them means no quantization.
    qcd.u8(s.guardBits << 5);
    // One exponent byte per subband: three for each level and one for the lowest, so 2 levels give
    // 7.
    for (uint32_t b = 0; b < 3 * s.levels + 1; ++b)
        qcd.u8(10 << 3);
    out.segment(0xFF5C, qcd);
    for (const std::string& c : s.comments)
        out.segment(0xFF64, Bytes{}.u16(1).text(c.c_str()));
    // Rounds up to count part tiles: (100 - 2 + 63) / 64 = 2.
    uint32_t across = (s.width - s.tileX0 + s.tileWidth - 1) / s.tileWidth;
    uint32_t down = (s.height - s.tileY0 + s.tileHeight - 1) / s.tileHeight;
    // Each tile-part states a length of 15: 12 for the SOT segment, 2 for the SOD marker and 1 for
    // the data byte.
    for (uint32_t t = 0; t < across * down; ++t) {
        // An empty packet header byte per tile-part: enough for the headers' reading.
        out.u16(0xFF90).u16(10).u16(t).u32(12 + 2 + 1).u8(0).u8(1);
        out.u16(0xFF93).u8(0);
    }
    out.u16(0xFFD9);
    return out;
}

// A JP2 file around a code-stream; nc is ihdr's component count.
inline Bytes Jp2File(const Bytes& codestream, uint32_t nc, uint32_t width, uint32_t height,
                     uint32_t colour = 16) {
    // The component count and size come from the caller, not from the stream, so a test can make
    // header and stream disagree.
    Bytes out;
    out.u32(12).text("jP  ").u32(0x0D0A870A);
    out.box("ftyp", Bytes{}.text("jp2 ").u32(0).text("jp2 "));
    Bytes header;
    header.box("ihdr", Bytes{}.u32(height).u32(width).u16(nc).u8(7).u8(7).u8(0).u8(0));
    header.box("colr", Bytes{}.u8(1).u8(0).u8(0).u32(colour));
    out.box("jp2h", header);
    out.box("jp2c", codestream);
    return out;
}
