// The component transform is a tile's own choice: a tile-part COD may turn it on although
// the main header's COD leaves it off.
#include <gtest/gtest.h>

#include "tests/j2k/decode/expect_same.h"

namespace {

size_t FindMarker(const tBytes& s, uint8_t second, size_t from = 0) {
    for (size_t i = from; i + 1 < s.size(); ++i)
        if (s[i] == 0xFF && s[i + 1] == second) return i;
    return s.size();
}

// The main header's COD with the transform off, and a copy of it with the transform on
// in the first tile-part's header (its Psot grown by the segment). Empty when the stream
// is not one this rewrite understands.
tBytes TransformInTheTilePartOnly(const tBytes& stream) {
    const size_t cod = FindMarker(stream, 0x52);
    const size_t sot = FindMarker(stream, 0x90);
    if (cod >= sot || sot + 12 > stream.size() || stream[cod + 8] != 1) return {};
    const size_t codLength = size_t(stream[cod + 2]) << 8 | stream[cod + 3];
    const tBytes tileCod(stream.begin() + long(cod), stream.begin() + long(cod + 2 + codLength));
    tBytes out = stream;
    out[cod + 8] = 0;
    uint32_t psot = uint32_t(out[sot + 6]) << 24 | uint32_t(out[sot + 7]) << 16 |
                    uint32_t(out[sot + 8]) << 8 | out[sot + 9];
    if (psot != 0) {
        psot += uint32_t(tileCod.size());
        for (int i = 0; i < 4; ++i) out[sot + 6 + size_t(i)] = uint8_t(psot >> (24 - 8 * i));
    }
    out.insert(out.begin() + long(sot + 12), tileCod.begin(), tileCod.end());
    return out;
}

TEST(TileTransform, ATilePartCodTurningTheTransformOnIsObeyed) {
    // One tile each, no TLM or PLT: the reversible RCT and the irreversible ICT.
    for (const char* name : {"rgb16_png.j2k", "irreversible.j2k", "precincts.j2k"}) {
        SCOPED_TRACE(name);
        const tBytes original = CorpusStream(name);
        const tBytes rewritten = TransformInTheTilePartOnly(original);
        ASSERT_FALSE(rewritten.empty());
        ExpectSameDecode(OursDecode(rewritten), OursDecode(original));
    }
}

} // namespace
