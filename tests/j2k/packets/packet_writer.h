// Test-side packet headers for one precinct of one sub-band, written with the decoder's
// own tag-tree encoder and bit writer, and small code-streams around them.
#pragma once

#include <vector>

#include "j2k/packets/bit_writer.h"
#include "j2k/packets/tag_tree.h"
#include "tests/j2k/codestream/cs_fixture.h"

namespace packets_test {

// One codeword segment's share of a packet: its passes and bytes.
struct Portion {
    u32 passes, length;
};
struct BlockPart {
    bool included = false;
    u32 missingPlanes = 0;       // used at first inclusion
    u32 lblockIncrease = 0;
    std::vector<Portion> portions;
};

class HeaderWriter {
public:
    // `firstLayers`: the layer each code-block is first included in (0xFFFF never).
    HeaderWriter(u32 across, u32 down, std::vector<u32> firstLayers, std::vector<u32> planes)
        : across_(across), down_(down), lblock_(across * down, 3), seen_(across * down, false) {
        inclusion_ = J2kTagTreeCreate(&memory_.record, across, down);
        zero_ = J2kTagTreeCreate(&memory_.record, across, down);
        J2kTagTreeSetValues(inclusion_, firstLayers.data());
        J2kTagTreeSetValues(zero_, planes.data());
        planes_ = planes;
    }
    ~HeaderWriter() {
        J2kTagTreeRelease(&memory_.record, inclusion_);
        J2kTagTreeRelease(&memory_.record, zero_);
    }

    // The header of layer `layer` with the parts of every code-block (row by row).
    std::vector<u8> Header(u32 layer, const std::vector<BlockPart>& parts, bool empty = false) {
        std::vector<u8> out(4096);
        J2kBitWriter w;
        J2kBitWriterInit(&w, out.data(), u32(out.size()));
        J2kBitWriterPut(&w, empty ? 0 : 1);
        if (!empty) Blocks(&w, layer, parts);
        J2kBitWriterAlign(&w);
        out.resize(w.length);
        return out;
    }

    // The code-block part of a header, for packets of several sub-bands (one writer each,
    // called in band order between the leading bit and the alignment).
    void Blocks(J2kBitWriter* w, u32 layer, const std::vector<BlockPart>& parts) {
        for (u32 i = 0; i < across_ * down_; ++i) {
            const BlockPart& p = parts[i];
            u32 x = i % across_, y = i / across_;
            if (!seen_[i]) {
                J2kTagTreeEncode(inclusion_, w, x, y, layer + 1);
                if (!p.included) continue;
                J2kTagTreeEncode(zero_, w, x, y, planes_[i] + 1);
                seen_[i] = true;
            } else {
                J2kBitWriterPut(w, p.included ? 1 : 0);
                if (!p.included) continue;
            }
            u32 passes = 0;
            for (const Portion& q : p.portions) passes += q.passes;
            PutPasses(w, passes);
            for (u32 k = 0; k < p.lblockIncrease; ++k) J2kBitWriterPut(w, 1);
            J2kBitWriterPut(w, 0);
            lblock_[i] += p.lblockIncrease;
            for (const Portion& q : p.portions) {
                u32 bits = lblock_[i];
                for (u32 v = q.passes; v > 1; v >>= 1) ++bits;
                J2kBitWriterPutBits(w, q.length, bits);
            }
        }
    }

private:
    static void PutPasses(J2kBitWriter* w, u32 n) {
        if (n == 1) J2kBitWriterPutBits(w, 0, 1);
        else if (n == 2) J2kBitWriterPutBits(w, 2, 2);
        else if (n <= 5) J2kBitWriterPutBits(w, (3u << 2) | (n - 3), 4);
        else if (n <= 36) J2kBitWriterPutBits(w, (15u << 5) | (n - 6), 9);
        else J2kBitWriterPutBits(w, (0x1FFu << 7) | (n - 37), 16);
    }
    cs_test::Memory memory_;
    u32 across_, down_;
    std::vector<u32> lblock_;
    std::vector<bool> seen_;
    std::vector<u32> planes_;
    J2kTagTree* inclusion_;
    J2kTagTree* zero_;
};

} // namespace packets_test
