// A one-code-block grey code-stream from libopenjp2 (no wavelet level, one layer,
// reversible), and the code-block read back out of its only packet, so that the block
// decoder can be checked against a real encoder's bytes.
#pragma once

#include <openjpeg.h>

#include <algorithm>
#include <vector>

#include "j2k/tier1/tier1.h"
#include "tests/j2k/support/bytes.h"
#include "tests/j2k/support/peer_encode.h"

struct tSingleBlock {
    bool ok = false;
    uint32_t magnitudeBits = 0, missingBitPlanes = 0, passes = 0, roiShift = 0;
    std::vector<uint32_t> segmentLengths;
    tBytes data;
};

namespace single_block_detail {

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
    return PeerEncode({pixels}, width, height, p);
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
