// Every corpus stream decoded through the interface against libopenjp2 and against the
// source image it was made from, in the same run. Reversible streams equal libopenjp2
// exactly, and their source when nothing was cut; irreversible ones stay within a peak
// error of 5 and an MSE of 1.0 of libopenjp2 (at 8 bits; x 2^(P-8) and x 4^(P-8) above),
// where libopenjp2's PSNR against the source is under 45 dB ours is at most 0.5 dB below
// it, and our MSE against the source is at most 1.5 times libopenjp2's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "tests/j2k/decode/decode_both.h"
#include "tests/j2k/support/corpus.h"
#include "tools/j2k_corpus/corpus_table.h"

namespace {

bool Reversible(const tPeerHeader& header) {
    for (const tPeerComponent& c : header.components)
        if (c.reversible != 1) return false;
    return true;
}

struct tBound {
    double peak, mse;
};

tBound BoundFor(uint32_t precision) {
    const double scale = precision > 8 ? std::ldexp(1.0, int(precision) - 8) : 1.0;
    return {5 * scale, 1.0 * scale * scale};
}

// Compares two decodes channel by channel; irreversible figures are printed on every run.
void ExpectClose(const std::string& name, const tDecoded& ours, const tDecoded& peer, bool exact) {
    ASSERT_EQ(ours.channels.size(), peer.channels.size()) << name;
    for (size_t c = 0; c < ours.channels.size(); ++c) {
        const tChannel& a = ours.channels[c];
        const tChannel& b = peer.channels[c];
        ASSERT_EQ(a.width, b.width) << name << " channel " << c;
        ASSERT_EQ(a.height, b.height) << name << " channel " << c;
        tErrors e = Compare(a, b);
        if (exact) {
            EXPECT_EQ(e.peak, 0) << name << " channel " << c << " mse " << e.mse;
            continue;
        }
        std::printf("irreversible %s channel %zu: peak %lld mse %.3f\n", name.c_str(), c,
                    static_cast<long long>(e.peak), e.mse);
        tBound bound = BoundFor(b.precision);
        EXPECT_LE(double(e.peak), bound.peak) << name << " channel " << c << " mse " << e.mse;
        EXPECT_LE(e.mse, bound.mse) << name << " channel " << c << " peak " << e.peak;
    }
}

TEST(CorpusDecode, EveryStreamAgreesWithLibopenjp2) {
    std::vector<std::string> names = J2kCorpusNames();
    ASSERT_FALSE(names.empty());
    int compared = 0;
    for (const std::string& name : names) {
        if (name.rfind("bad_", 0) == 0) continue;
        SCOPED_TRACE(name);
        tBytes bytes = CorpusStream(name);
        tDecoded peer = PeerDecode(bytes);
        if (peer.result != 0) continue; // nothing to compare with
        tDecoded ours = OursDecode(bytes);
        ASSERT_EQ(ours.result, 0);
        ExpectClose(name, ours, peer, Reversible(PeerReadHeader(bytes)));
        ++compared;
    }
    EXPECT_GE(compared, 60);
}

// The last value of option `flag` (a comma list), or "" without it.
std::string LastValue(const tCorpusRow& row, const std::string& flag) {
    for (size_t i = 0; i + 1 < row.options.size(); ++i)
        if (row.options[i] == flag) {
            const std::string& list = row.options[i + 1];
            return list.substr(list.rfind(',') == std::string::npos ? 0 : list.rfind(',') + 1);
        }
    return "";
}

// Lossless: the reversible filter, and every layer up to rate 1 (or quality 0) when rates
// or qualities are given; progression changes may leave packets out.
bool Lossless(const tCorpusRow& row) {
    for (const std::string& option : row.options)
        if (option == "-I" || option == "-POC") return false;
    const std::string rate = LastValue(row, "-r"), quality = LastValue(row, "-q");
    return (rate.empty() || rate == "1") && (quality.empty() || quality == "0");
}

// Mean squared error of a decode against the source, in source samples.
double Mse(const tDecoded& decoded, const tSourceImage& source) {
    double sum = 0, count = 0;
    for (size_t c = 0; c < decoded.channels.size(); ++c) {
        const tChannel& channel = decoded.channels[c];
        for (size_t i = 0; i < channel.samples.size(); ++i) {
            const double d = double(channel.samples[i]) - source.planes[c][i];
            sum += d * d;
        }
        count += double(channel.samples.size());
    }
    return sum / count;
}

// PSNR for that error, relative to the source's range.
double Psnr(double mse, const tSourceImage& source) {
    const double top = std::ldexp(1.0, source.precision) - 1;
    return mse == 0 ? 999.0 : 10.0 * std::log10(top * top / mse);
}

// Channels as large as the source's planes (a PNM of fewer than 8 bits arrives at 8 bits
// of precision, its samples as they were).
bool SameShape(const tDecoded& decoded, const tSourceImage& source) {
    if (decoded.channels.size() != size_t(source.components)) return false;
    for (size_t c = 0; c < decoded.channels.size(); ++c) {
        const tChannel& channel = decoded.channels[c];
        if (int(channel.width) != source.PlaneWidth(int(c)) ||
            int(channel.height) != source.PlaneHeight(int(c)))
            return false;
    }
    return true;
}

TEST(CorpusDecode, LosslessRowsEqualTheirSourceAndLossyRowsKeepTheirPsnr) {
    std::vector<tCorpusRow> rows;
    std::string error;
    ASSERT_TRUE(ReadCorpusTable(std::string(J2K_CORPUS_TABLES) + "/commands.txt", rows, error))
        << error;
    std::vector<std::string> names = J2kCorpusNames();
    ASSERT_FALSE(names.empty());
    std::map<std::string, const tCorpusRow*> byName;
    for (const tCorpusRow& row : rows)
        byName[row.name] = &row;
    int lossless = 0, lossy = 0;
    for (const std::string& name : names) {
        if (name.rfind("bad_", 0) == 0 || byName.count(name) == 0) continue;
        SCOPED_TRACE(name);
        tCorpusRow row = *byName[name];
        SynthesiseSamples(row.image, CorpusRowSeed(row.name));
        tBytes bytes = CorpusStream(name);
        tDecoded ours = OursDecode(bytes);
        ASSERT_EQ(ours.result, 0);
        ASSERT_TRUE(SameShape(ours, row.image));
        if (Lossless(row)) {
            for (size_t c = 0; c < ours.channels.size(); ++c)
                EXPECT_EQ(ours.channels[c].samples, row.image.planes[c]) << "channel " << c;
            ++lossless;
            continue;
        }
        tDecoded peer = PeerDecode(bytes);
        ASSERT_EQ(peer.result, 0);
        const double peerMse = Mse(peer, row.image), ourMse = Mse(ours, row.image);
        const double peerPsnr = Psnr(peerMse, row.image), ourPsnr = Psnr(ourMse, row.image);
        std::printf("psnr %s: libopenjp2 %.2f dB (mse %.4f), ours %.2f dB (mse %.4f)\n",
                    name.c_str(), peerPsnr, peerMse, ourPsnr, ourMse);
        if (peerPsnr < 45.0) {
            EXPECT_GE(ourPsnr, peerPsnr - 0.5);
        }
        // At every depth, near-lossless rows included. Errors up to 0.3 count as equal:
        // libopenjp2 rounds exact halves to even (0.25 on a checkerboard row it decodes
        // exactly).
        EXPECT_LE(ourMse, std::max(1.5 * peerMse, 0.3)) << "libopenjp2's mse " << peerMse;
        ++lossy;
    }
    EXPECT_GE(lossless, 50);
    EXPECT_GE(lossy, 10);
}

} // namespace
