// A one-code-block grey code-stream from libopenjp2 (no wavelet level, one layer,
// reversible), and the code-block read back out of its only packet, so that the block
// decoder can be checked against a real encoder's bytes.
#pragma once

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "j2k/tier1/tier1.h"
#include "tests/j2k/support/bytes.h"

struct tSingleBlock {
    bool ok = false;
    uint32_t magnitudeBits = 0, missingBitPlanes = 0, passes = 0, roiShift = 0;
    std::vector<uint32_t> segmentLengths;
    tBytes data;
};

namespace single_block_detail {

struct tOutput {
    tBytes bytes;
    size_t at = 0;
};
inline OPJ_SIZE_T Write(void* buffer, OPJ_SIZE_T n, void* user) {
    auto* out = static_cast<tOutput*>(user);
    if (out->bytes.size() < out->at + n) out->bytes.resize(out->at + n);
    std::memcpy(out->bytes.data() + out->at, buffer, n);
    out->at += n;
    return n;
}
inline OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
    static_cast<tOutput*>(user)->at += size_t(n);
    return n;
}
inline OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
    static_cast<tOutput*>(user)->at = size_t(to);
    return OPJ_TRUE;
}
inline void Quiet(const char*, void*) {}

// Packet-header bits: most significant first, 7 bits in a byte behind 0xFF.
struct tHeaderBits {
    const tBytes& b;
    size_t at;
    uint32_t bits = 0, left = 0;
    bool afterFF = false;
    uint32_t Bit() {
        if (left == 0) {
            bits = b.at(at++);
            left = afterFF ? 7 : 8;
            afterFF = bits == 0xFF;
        }
        return (bits >> --left) & 1;
    }
    uint32_t Bits(uint32_t n) {
        uint32_t v = 0;
        while (n-- > 0) v = v << 1 | Bit();
        return v;
    }
    size_t End() const { return afterFF ? at + 1 : at; }
};

inline uint32_t Passes(tHeaderBits& h) {
    if (!h.Bit()) return 1;
    if (!h.Bit()) return 2;
    uint32_t two = h.Bits(2);
    if (two < 3) return 3 + two;
    uint32_t five = h.Bits(5);
    if (five < 31) return 6 + five;
    return 37 + h.Bits(7);
}

inline size_t Find(const tBytes& b, uint8_t second, size_t from) {
    for (size_t i = from; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == second) return i;
    return b.size();
}

}  // namespace single_block_detail

inline tBytes EncodeSingleBlock(const std::vector<int>& pixels, uint32_t width, uint32_t height,
                                uint32_t mode, uint32_t roiShift = 0, uint32_t levels = 0) {
    using namespace single_block_detail;
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = int(levels) + 1;
    p.cblockw_init = 64;
    p.cblockh_init = 64;
    p.mode = int(mode);
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    if (roiShift) {
        p.roi_compno = 0;
        p.roi_shift = int(roiShift);
    }
    opj_image_cmptparm_t c{};
    c.dx = c.dy = 1;
    c.w = width;
    c.h = height;
    c.prec = 8;
    opj_image_t* image = opj_image_create(1, &c, OPJ_CLRSPC_GRAY);
    image->x1 = width;
    image->y1 = height;
    for (size_t i = 0; i < pixels.size(); ++i) image->comps[0].data[i] = pixels[i];
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
    tOutput out;
    opj_stream_t* stream = opj_stream_default_create(OPJ_FALSE);
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, Write);
    opj_stream_set_skip_function(stream, Skip);
    opj_stream_set_seek_function(stream, Seek);
    bool ok = opj_setup_encoder(codec, &p, image) && opj_start_compress(codec, image, stream) &&
              opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    return ok ? out.bytes : tBytes{};
}

// Reads one code-block's contribution from a packet header.
inline bool ReadBlockHeader(single_block_detail::tHeaderBits& h, uint8_t style,
                            tSingleBlock& block) {
    using namespace single_block_detail;
    if (!h.Bit()) return false;  // not included in layer 0
    while (!h.Bit()) ++block.missingBitPlanes;
    block.passes = Passes(h);
    uint32_t lblock = 3;
    while (h.Bit()) ++lblock;
    for (uint32_t pass = 0; pass < block.passes;) {
        uint32_t n = std::min(J2kTier1SegmentPasses(style, pass), block.passes - pass);
        uint32_t log = 0;
        while ((2u << log) <= n) ++log;
        block.segmentLengths.push_back(h.Bits(lblock + log));
        pass += n;
    }
    return true;
}

// Reads the QCD, RGN and the packets of a stream from EncodeSingleBlock whose
// resolution levels each hold one code-block per sub-band: the blocks in stream order
// (LL, then HL, LH and HH of each level). Each block's magnitude bits come from QCD.
inline std::vector<tSingleBlock> ReadBlocks(const tBytes& s, uint8_t style, uint32_t levels) {
    using namespace single_block_detail;
    std::vector<tSingleBlock> blocks;
    size_t qcd = Find(s, 0x5C, 2);
    size_t sot = Find(s, 0x90, 2);
    size_t sod = Find(s, 0x93, sot);
    size_t rgn = Find(s, 0x5E, 2);  // main or tile-part header
    if (qcd + 5 + 3 * levels >= s.size() || sod >= s.size()) return blocks;
    const uint32_t guardBits = s[qcd + 4] >> 5;
    size_t at = sod + 2;
    for (uint32_t r = 0; r <= levels; ++r) {
        tHeaderBits h{s, at};
        const uint32_t bands = r == 0 ? 1 : 3;
        std::vector<tSingleBlock> packet(bands);
        bool present = h.Bit() != 0;
        for (uint32_t b = 0; b < bands; ++b) {
            tSingleBlock& block = packet[b];
            block.magnitudeBits = guardBits + (s[qcd + 5 + blocks.size() + b] >> 3) - 1;
            if (rgn < sod) block.roiShift = s[rgn + 6];  // Lrgn, Crgn, Srgn, SPrgn
            block.ok = present && ReadBlockHeader(h, style, block);
        }
        at = h.End();
        for (tSingleBlock& block : packet) {
            uint32_t total = 0;
            for (uint32_t length : block.segmentLengths) total += length;
            if (at + total > s.size()) return {};
            block.data.assign(s.begin() + long(at), s.begin() + long(at + total));
            at += total;
            blocks.push_back(block);
        }
    }
    return blocks;
}

inline tSingleBlock ReadSingleBlock(const tBytes& s, uint8_t style) {
    std::vector<tSingleBlock> blocks = ReadBlocks(s, style, 0);
    return blocks.empty() ? tSingleBlock{} : blocks[0];
}
