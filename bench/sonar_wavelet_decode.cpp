// Decoding one compressed 2000-sample sonar column against zlib's uncompress of the same
// samples deflated.
#include "ratio.h"

#include "sonar/replay/wavelet_encoder.h"

#include <memory>
#include <random>
#include <vector>
#include <zlib.h>

namespace {

constexpr i32 kSamples = 2000;

// A column as a sounder draws it: surface clutter, noise, a fading bottom, a fish.
std::vector<u8> Column() {
    // The fixed seed makes every call return the same column, so both decoders work on equal
    // samples.
    std::mt19937 random(11);
    std::vector<u8> v(kSamples);
    for (i32 i = 0; i < kSamples; ++i) {
        // Later lines override earlier ones. The clutter falls from 250 to 14 at row 59, the
        // bottom fades from 240 at row 1300 to 66 at row 1999, and the fish fills rows 701 to 705.
        int s = i < 60 ? 250 - 4 * i : int(random() % 20);
        if (i >= 1300) s = 240 - (i - 1300) / 4;
        if (i > 700 && i < 706) s = 200;
        v[size_t(i)] = u8(s < 0 ? 0 : s);
    }
    return v;
}

void BM_WaveletDecode(benchmark::State& state) {
    auto work = std::make_unique<tWaveletWork>();
    std::vector<u8> padded = Column();
    // Zeros fill the column up to two whole blocks for the encoder; the decoder is asked for the
    // first 2000 samples only.
    padded.resize(2 * kWaveletBlock, 0);
    std::vector<u8> codes(padded.size());
    u32 scale = 0;
    // Decoding needs both the code length n and the scale from this same call.
    const i32 n = EncodeWaveletColumn(padded.data(), i32(padded.size()), codes.data(), &scale, *work);
    std::vector<u8> samples(kSamples);
    for (auto _ : state) {
        DecodeWaveletColumn(codes.data(), n, scale, samples.data(), kSamples, *work);
        benchmark::DoNotOptimize(samples.data());
        // Makes the compiler treat the decoded bytes as read, so the writes stay in the loop.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_WaveletDecode);

void BM_ZlibUncompress(benchmark::State& state) {
    const std::vector<u8> column = Column();
    std::vector<u8> deflated(compressBound(uLong(column.size())));
    // Goes in as the buffer's capacity and comes back from compress as the actual length.
    uLongf deflatedSize = uLongf(deflated.size());
    if (compress(deflated.data(), &deflatedSize, column.data(), uLong(column.size())) != Z_OK) {
        state.SkipWithError("compress failed");
        return;
    }
    std::vector<u8> samples(kSamples);
    for (auto _ : state) {
        // uncompress overwrites size with the length it produced, so the capacity is set again on
        // each pass.
        uLongf size = uLongf(samples.size());
        benchmark::DoNotOptimize(uncompress(samples.data(), &size, deflated.data(), deflatedSize));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ZlibUncompress);

} // namespace

FF_BENCHMARK_MAIN({"wavelet_decode", "BM_WaveletDecode", "BM_ZlibUncompress", "zlib_uncompress"})
