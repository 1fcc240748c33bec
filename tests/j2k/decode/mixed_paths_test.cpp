// Components joined by the inverse RCT where one takes the wide (32-bit) path and the
// others the narrow one: every row, not only the first, goes through the transform right.
#include <gtest/gtest.h>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/peer_encode.h"

namespace {

// `stream` with a QCC for component 1 that repeats the QCD with one more guard bit, so
// that its sub-bands carry one more magnitude bit-plane than the other components'.
tBytes MoreGuardBitsForComponent1(tBytes stream) {
    size_t qcd = 0;
    while (qcd + 3 < stream.size() && !(stream[qcd] == 0xFF && stream[qcd + 1] == 0x5C))
        ++qcd;
    if (qcd + 3 >= stream.size()) return {};
    const size_t length = size_t(stream[qcd + 2]) << 8 | stream[qcd + 3];
    tBytes payload(stream.begin() + long(qcd) + 4, stream.begin() + long(qcd + 2 + length));
    payload[0] = uint8_t(payload[0] + 0x20); // guard bits in bits 5-7
    const size_t qccLength = payload.size() + 3;
    tBytes qcc = {0xFF, 0x5D, uint8_t(qccLength >> 8), uint8_t(qccLength), 1};
    qcc.insert(qcc.end(), payload.begin(), payload.end());
    stream.insert(stream.begin() + long(qcd + 2 + length), qcc.begin(), qcc.end());
    return stream;
}

TEST(MixedPaths, RctOverWideAndNarrowComponentsEqualsThePeerOnEveryRow) {
    // Five levels, 5/3: the HH bands carry precision + 3 magnitude bit-planes with two
    // guard bits. At 10 bits component 1 (three guard bits) passes 13 and goes wide while
    // 0 and 2 stay narrow; at 9 bits all stay narrow, at 11 all go wide.
    for (uint32_t precision : {9u, 10u, 11u}) {
        SCOPED_TRACE(precision);
        opj_cparameters_t p;
        opj_set_default_encoder_parameters(&p);
        p.tcp_numlayers = 1;
        p.tcp_rates[0] = 0;
        p.cp_disto_alloc = 1;
        p.tcp_mct = 1;
        std::vector<std::vector<int>> samples = TestSamples(64, 64, 3);
        for (std::vector<int>& component : samples)
            for (int& v : component)
                v = (v * 131) & ((1 << precision) - 1);
        const tBytes stream = MoreGuardBitsForComponent1(
            PeerEncode(samples, 64, 64, p, {precision, precision, precision}));
        ASSERT_FALSE(stream.empty());
        const tDecoded ours = OursDecode(stream), peer = PeerDecode(stream);
        ASSERT_EQ(ours.result, 0);
        ASSERT_EQ(peer.result, 0);
        ASSERT_EQ(ours.channels.size(), 3u);
        for (size_t c = 0; c < 3; ++c)
            EXPECT_EQ(ours.channels[c].samples, peer.channels[c].samples) << "channel " << c;
    }
}

} // namespace
