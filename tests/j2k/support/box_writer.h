// Test-side writer of JP2 and JPX boxes: plain, XLBox (LBox 1) and to-the-end (LBox 0)
// headers, the header boxes of the file format and whole files around a code-stream.
#pragma once

#include <string>
#include <vector>

#include "tests/j2k/support/bytes.h"

// A box with the 8-byte header; type is four characters.
inline tBytes Box(const std::string& type, const tBytes& payload) {
    tBytes b;
    PutU32(b, uint32_t(payload.size() + 8));
    PutText(b, type.substr(0, 4));
    PutBytes(b, payload);
    return b;
}
// The same box with LBox 1 and a 64-bit XLBox (a 16-byte header).
inline tBytes LongBox(const std::string& type, const tBytes& payload, uint64_t extraLength = 0) {
    tBytes b;
    PutU32(b, 1);
    PutText(b, type.substr(0, 4));
    PutU64(b, payload.size() + 16 + extraLength);
    PutBytes(b, payload);
    return b;
}
// LBox 0: the box runs to the end of the file.
inline tBytes OpenBox(const std::string& type, const tBytes& payload) {
    tBytes b;
    PutU32(b, 0);
    PutText(b, type.substr(0, 4));
    PutBytes(b, payload);
    return b;
}
inline tBytes SuperBox(const std::string& type, std::initializer_list<tBytes> children) {
    return Box(type, Concat(children));
}

inline tBytes SignatureBox() { return Box("jP  ", {0x0D, 0x0A, 0x87, 0x0A}); }

inline tBytes FileTypeBox(const std::string& brand = "jp2 ", const std::vector<std::string>& compatible = {"jp2 "},
                          uint32_t minor = 0) {
    tBytes p;
    PutText(p, brand);
    PutU32(p, minor);
    for (const std::string& c : compatible) PutText(p, c);
    return Box("ftyp", p);
}

struct tIhdr {
    uint32_t height = 1, width = 1;
    uint16_t components = 1;
    uint8_t bpc = 7; // precision - 1, bit 7 = signed; 255 = see bpcc
    uint8_t compression = 7, unknownColour = 0, ipr = 0;
};
inline tBytes IhdrBox(const tIhdr& h) {
    tBytes p;
    PutU32(p, h.height);
    PutU32(p, h.width);
    PutU16(p, h.components);
    PutU8(p, h.bpc);
    PutU8(p, h.compression);
    PutU8(p, h.unknownColour);
    PutU8(p, h.ipr);
    return Box("ihdr", p);
}
inline tBytes BpccBox(const tBytes& depths) { return Box("bpcc", depths); }

// Method 1: enumerated colour space (16 sRGB, 17 greyscale, 18 sYCC, 14 CIELab, 12 CMYK).
inline tBytes ColrEnumBox(uint32_t enumCs, uint8_t precedence = 0, uint8_t approx = 0, const tBytes& extra = {}) {
    tBytes p = {1, precedence, approx};
    PutU32(p, enumCs);
    PutBytes(p, extra);
    return Box("colr", p);
}
// Method 2 (restricted ICC) or 3 (any ICC) with the profile bytes.
inline tBytes ColrIccBox(const tBytes& profile, uint8_t method = 2, uint8_t precedence = 0, uint8_t approx = 0) {
    tBytes p = {method, precedence, approx};
    PutBytes(p, profile);
    return Box("colr", p);
}

// Palette: entries x columns values, each column depth - 1 (bit 7 signed) given once.
inline tBytes PclrBox(const std::vector<std::vector<uint32_t>>& entries, const tBytes& depths) {
    tBytes p;
    PutU16(p, uint32_t(entries.size()));
    PutU8(p, uint32_t(depths.size()));
    PutBytes(p, depths);
    for (const std::vector<uint32_t>& row : entries) {
        for (size_t c = 0; c < depths.size(); ++c) {
            const int bytes = ((depths[c] & 0x7F) + 8) / 8;
            for (int k = bytes - 1; k >= 0; --k) PutU8(p, row[c] >> (8 * k));
        }
    }
    return Box("pclr", p);
}
struct tCmapEntry {
    uint16_t component;
    uint8_t type; // 0 direct, 1 palette
    uint8_t column;
};
inline tBytes CmapBox(const std::vector<tCmapEntry>& entries) {
    tBytes p;
    for (const tCmapEntry& e : entries) {
        PutU16(p, e.component);
        PutU8(p, e.type);
        PutU8(p, e.column);
    }
    return Box("cmap", p);
}
struct tCdefEntry {
    uint16_t channel, type, association;
};
inline tBytes CdefBox(const std::vector<tCdefEntry>& entries) {
    tBytes p;
    PutU16(p, uint32_t(entries.size()));
    for (const tCdefEntry& e : entries) {
        PutU16(p, e.channel);
        PutU16(p, e.type);
        PutU16(p, e.association);
    }
    return Box("cdef", p);
}
// res superbox child: resc (capture) or resd (display).
inline tBytes ResolutionBox(const std::string& type, uint16_t vn, uint16_t vd, uint16_t hn, uint16_t hd, int8_t ve,
                            int8_t he) {
    tBytes p;
    PutU16(p, vn);
    PutU16(p, vd);
    PutU16(p, hn);
    PutU16(p, hd);
    PutU8(p, uint8_t(ve));
    PutU8(p, uint8_t(he));
    return Box(type, p);
}

inline tBytes XmlBox(const std::string& text) {
    tBytes p;
    PutText(p, text);
    return Box("xml ", p);
}
inline tBytes IprBox(const std::string& text) {
    tBytes p;
    PutText(p, text);
    return Box("jp2i", p);
}
inline tBytes UuidBox(const tBytes& id16, const tBytes& data) { return Box("uuid", Concat({id16, data})); }
// uinf = ulst (identifiers) + url (version, flags, text).
inline tBytes UinfBox(const std::vector<tBytes>& ids, const std::string& url) {
    tBytes list;
    PutU16(list, uint32_t(ids.size()));
    for (const tBytes& id : ids) PutBytes(list, id);
    tBytes u = {0, 0, 0, 0};
    PutText(u, url);
    u.push_back(0);
    return SuperBox("uinf", {Box("ulst", list), Box("url ", u)});
}
// Reader requirements: mask length, fully-understand and decode-completely masks, the
// standard features {id, mask} and no vendor features.
struct tRreqFeature {
    uint16_t id;
    uint64_t mask;
};
inline tBytes RreqBox(uint8_t maskLength, uint64_t fuam, uint64_t dcm, const std::vector<tRreqFeature>& features) {
    tBytes p = {maskLength};
    auto putMask = [&](uint64_t m) {
        for (int k = maskLength - 1; k >= 0; --k) PutU8(p, uint32_t(m >> (8 * k)));
    };
    putMask(fuam);
    putMask(dcm);
    PutU16(p, uint32_t(features.size()));
    for (const tRreqFeature& f : features) {
        PutU16(p, f.id);
        putMask(f.mask);
    }
    PutU16(p, 0);
    return Box("rreq", p);
}

// The ihdr of a code-stream's SIZ (bpc 255 when the components' Ssiz differ).
inline tBytes IhdrForCodestream(const tBytes& codestream) {
    tIhdr h;
    const uint32_t xsiz = GetU32(codestream, 8), ysiz = GetU32(codestream, 12);
    h.width = xsiz - GetU32(codestream, 16);
    h.height = ysiz - GetU32(codestream, 20);
    h.components = uint16_t(GetU16(codestream, 40));
    h.bpc = codestream[42];
    for (uint32_t c = 1; c < h.components; ++c)
        if (codestream[42 + 3 * c] != h.bpc) h.bpc = 255;
    return IhdrBox(h);
}
// The bpcc box of a code-stream's SIZ.
inline tBytes BpccForCodestream(const tBytes& codestream) {
    tBytes depths;
    for (uint32_t c = 0; c < GetU16(codestream, 40); ++c) depths.push_back(codestream[42 + 3 * c]);
    return BpccBox(depths);
}

struct tJp2Parts {
    std::string brand = "jp2 ";
    std::vector<std::string> compatible = {"jp2 "};
    std::vector<tBytes> headerBoxes;   // inside jp2h after ihdr (colr at least)
    std::vector<tBytes> beforeHeader;  // between ftyp and jp2h (rreq, xml ...)
    std::vector<tBytes> beforeCodestream;
    std::vector<tBytes> afterCodestream;
    bool openCodestream = false;       // jp2c with LBox 0 (then nothing may follow)
    bool noIhdr = false;
};
// A JP2 or JPX file around a code-stream: signature, ftyp, jp2h (ihdr from SIZ plus the
// header boxes), jp2c, and the extra boxes where asked.
inline tBytes Jp2File(const tBytes& codestream, const tJp2Parts& parts, const tBytes& ihdr) {
    tBytes header = parts.noIhdr ? tBytes{} : ihdr;
    for (const tBytes& b : parts.headerBoxes) PutBytes(header, b);
    tBytes file = Concat({SignatureBox(), FileTypeBox(parts.brand, parts.compatible)});
    for (const tBytes& b : parts.beforeHeader) PutBytes(file, b);
    PutBytes(file, Box("jp2h", header));
    for (const tBytes& b : parts.beforeCodestream) PutBytes(file, b);
    PutBytes(file, parts.openCodestream ? OpenBox("jp2c", codestream) : Box("jp2c", codestream));
    for (const tBytes& b : parts.afterCodestream) PutBytes(file, b);
    return file;
}

// The payload of the first box of the type at the top level of a file (empty when none).
inline tBytes TopLevelPayload(const tBytes& file, const std::string& type) {
    size_t at = 0;
    while (at + 8 <= file.size()) {
        uint64_t length = GetU32(file, at);
        size_t header = 8;
        if (length == 1 && at + 16 <= file.size()) {
            length = uint64_t(GetU32(file, at + 8)) << 32 | GetU32(file, at + 12);
            header = 16;
        } else if (length == 0) {
            length = file.size() - at;
        }
        if (length < header || at + length > file.size()) break;
        if (std::memcmp(&file[at + 4], type.data(), 4) == 0)
            return tBytes(file.begin() + long(at + header), file.begin() + long(at + length));
        at += length;
    }
    return {};
}
