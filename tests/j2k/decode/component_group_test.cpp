// The inverse component transform over irreversible components that differ in their
// decomposition levels (COC), so that on their own they would carry their samples at
// different fixed-point scales or lane widths. libopenjp2 refuses the transform over
// components of different levels, so the reference is its decode of the same stream with
// the transform flag cleared: our colours, taken back through the forward transform in
// doubles, match those components.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/component_splice.h"
#include "tests/j2k/support/peer_encode.h"

namespace {

constexpr uint32_t kSize = 128;

// Smooth colours with a little noise, kept well inside the 8-bit range so that no decoded
// colour is clipped (the comparison below transforms the colours back).
std::vector<std::vector<int>> Samples() {
    std::vector<std::vector<int>> samples(3);
    uint32_t seed = 7;
    for (uint32_t c = 0; c < 3; ++c)
        for (uint32_t y = 0; y < kSize; ++y)
            for (uint32_t x = 0; x < kSize; ++x) {
                seed = seed * 1103515245u + 12345u;
                const double v =
                    128 + 40 * std::sin(x / 9.0 + c) + 40 * std::cos(y / 7.0 + 2.0 * c);
                samples[c].push_back(int(v) + int((seed >> 24) % 15) - 7);
            }
    return samples;
}

// The test image with the component transform (irreversible unless `reversible`),
// `levels` levels, one layer holding every bit-plane, SOP and EPH.
tBytes Encoded(int levels, bool reversible) {
    opj_cparameters_t p;
    opj_set_default_encoder_parameters(&p);
    p.numresolution = levels + 1;
    p.irreversible = reversible ? 0 : 1;
    p.tcp_mct = 1;
    p.tcp_numlayers = 1;
    p.tcp_rates[0] = 0;
    p.cp_disto_alloc = 1;
    p.csty |= 0x02 | 0x04;
    return PeerEncode(Samples(), kSize, kSize, p);
}

// Component c of the stream coded with levels[c] levels.
tSpliced Mixed(const std::vector<int>& levels, bool clearMct, bool reversible = false) {
    std::vector<tBytes> sources;
    for (int l : levels)
        sources.push_back(Encoded(l, reversible));
    return SpliceComponents(sources, clearMct);
}

// Decoded colours (8-bit, unsigned) back through the forward transform, level-shifted
// like the components: rounding them cost little, so a transform of the wrong components
// stands out against the components decoded without it.
std::vector<std::vector<double>> ForwardIct(const std::vector<tChannel>& rgb) {
    std::vector<std::vector<double>> ycc(3);
    for (size_t i = 0; i < rgb[0].samples.size(); ++i) {
        const double r = rgb[0].samples[i], g = rgb[1].samples[i], b = rgb[2].samples[i];
        ycc[0].push_back(0.299 * r + 0.587 * g + 0.114 * b);
        ycc[1].push_back(-0.168736 * r - 0.331264 * g + 0.5 * b + 128.0);
        ycc[2].push_back(0.5 * r - 0.418688 * g - 0.081312 * b + 128.0);
    }
    return ycc;
}

struct tDeviation {
    double peak = 0, mse = 0;
};
tDeviation Deviation(const std::vector<double>& a, const std::vector<int32_t>& b) {
    if (a.size() != b.size() || a.empty()) return {1e30, 1e30};
    tDeviation d;
    for (size_t i = 0; i < a.size(); ++i) {
        const double e = a[i] - b[i];
        d.peak = std::max(d.peak, std::fabs(e));
        d.mse += e * e;
    }
    d.mse /= double(a.size());
    return d;
}

TEST(ComponentGroup, TransformedComponentsWithOtherLevelsDecodeAsThePeer) {
    struct Case {
        const char* name;
        std::vector<int> levels; // of components 0, 1, 2
        uint32_t reduce;         // resolution levels left out (parameter 23 = 2^reduce)
    };
    // At 8 bits one level stays on 16-bit lanes and two or more go wide; no level keeps
    // more fraction bits than one; seven keep one fewer than six.
    const Case cases[] = {
        {"component 1 narrow, the others wide", {5, 1, 5}, 0},
        {"component 2 wide, the others narrow", {1, 1, 5}, 0},
        {"all wide, component 1 with fewer fraction bits", {6, 7, 6}, 0},
        {"all narrow, component 1 with more fraction bits", {1, 0, 1}, 0},
        {"component 1 narrow after one level left out", {5, 1, 5}, 1},
        {"component 2 narrow after one level left out", {3, 3, 2}, 1},
    };
    const std::vector<std::vector<int>> source = Samples();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tSpliced stream = Mixed(c.levels, false), separate = Mixed(c.levels, true);
        ASSERT_TRUE(stream.ok);
        ASSERT_TRUE(separate.ok);
        const tDecoded peer = PeerDecode(separate.bytes, c.reduce);
        ASSERT_EQ(peer.result, 0);
        ASSERT_EQ(peer.channels.size(), 3u);
        tDecodeOptions options;
        options.reduction = intptr_t(1) << c.reduce;
        const tDecoded ours = OursDecode(stream.bytes, options);
        ASSERT_EQ(ours.result, 0);
        ASSERT_EQ(ours.channels.size(), 3u);
        if (c.reduce == 0) {
            // The splice is sound: the peer's colours are the test image's.
            std::vector<tChannel> colours(3);
            for (size_t k = 0; k < 3; ++k)
                colours[k].samples.assign(source[k].begin(), source[k].end());
            const std::vector<std::vector<double>> expected = ForwardIct(colours);
            for (size_t k = 0; k < 3; ++k)
                EXPECT_LT(Deviation(expected[k], peer.channels[k].samples).mse, 2.0)
                    << "component " << k;
        }
        const std::vector<std::vector<double>> back = ForwardIct(ours.channels);
        for (size_t k = 0; k < 3; ++k) {
            const tDeviation d = Deviation(back[k], peer.channels[k].samples);
            EXPECT_LE(d.peak, 5.0) << "component " << k;
            EXPECT_LE(d.mse, 1.0) << "component " << k;
            std::printf("%-50s component %zu: peak %.2f, mse %.4f\n", c.name, k, d.peak, d.mse);
        }
    }
}

TEST(ComponentGroup, ReversibleComponentsWithOtherLevelsStayExact) {
    for (const std::vector<int>& levels : {std::vector<int>{5, 1, 5}, std::vector<int>{1, 1, 5}}) {
        SCOPED_TRACE(levels[0] * 100 + levels[1] * 10 + levels[2]);
        const tSpliced stream = Mixed(levels, false, true), separate = Mixed(levels, true, true);
        ASSERT_TRUE(stream.ok);
        ASSERT_TRUE(separate.ok);
        const tDecoded peer = PeerDecode(separate.bytes);
        const tDecoded ours = OursDecode(stream.bytes);
        ASSERT_EQ(peer.result, 0);
        ASSERT_EQ(ours.result, 0);
        ASSERT_EQ(ours.channels.size(), 3u);
        // The inverse reversible transform of the peer's components is the test image.
        const std::vector<std::vector<int>> source = Samples();
        for (size_t i = 0; i < source[0].size(); ++i) {
            const int y = peer.channels[0].samples[i] - 128, u = peer.channels[1].samples[i] - 128,
                      v = peer.channels[2].samples[i] - 128;
            const int g = y - ((u + v) >> 2);
            ASSERT_EQ(g + 128, source[1][i]) << i;
            ASSERT_EQ(v + g + 128, source[0][i]) << i;
            ASSERT_EQ(u + g + 128, source[2][i]) << i;
        }
        for (size_t k = 0; k < 3; ++k)
            EXPECT_EQ(ours.channels[k].samples,
                      std::vector<int32_t>(source[k].begin(), source[k].end()))
                << k;
    }
}

} // namespace
