// The code-block decoder on one lossless 64 x 64 block of a picture-like 8-bit source,
// against libopenjp2 decoding the one-block code-stream that holds it (header reading,
// the block, the level shift; one thread).
#include <openjpeg.h>

#include <vector>

#include "bench/ratio.h"
#include "j2k/tier1/tier1.h"
#include "tests/j2k/support/opj_peer.h"
#include "tests/j2k/tier1/single_block_stream.h"

namespace {

// Makes one synthetic picture, encodes it once as a single-block stream and times two decoders on
// it. Our side extracts the coded block and prepares tables, scratch and output before the loop,
// so only J2kTier1Decode is timed. The peer's time covers the whole path, from opening the stream
// to destroying the image.
constexpr uint32_t kSide = 64;

const tBytes& Stream() {
    static const tBytes stream = [] {
        std::vector<int> pixels(kSide * kSide);
        uint32_t seed = 7;
        for (uint32_t y = 0; y < kSide; ++y) {
            for (uint32_t x = 0; x < kSide; ++x) {
                // A fixed seed and unsigned wrap-around give the same pixels in each run.
                seed = seed * 1103515245u + 12345u;
                // A slope, noise of 0 to 31 from the top five bits, and a step of 50 right of
                // column 40. At x = 41, y = 10 with noise 5 that is 82 + 10 + 5 + 50 = 147; the
                // largest sum is 270, hence the clamp to 255.
                int v = int(x * 2 + y) + int(seed >> 27) + (x > 40 ? 50 : 0);
                pixels[y * kSide + x] = v > 255 ? 255 : v;
            }
        }
        return EncodeSingleBlock(pixels, kSide, kSide, 0);
    }();
    return stream;
}

void BM_J2kTier1Block(benchmark::State& state) {
    tSingleBlock block = ReadSingleBlock(Stream(), 0);
    if (!block.ok) {
        state.SkipWithError("no block");
        return;
    }
    static J2kTier1Tables tables;
    J2kTier1BuildTables(&tables);
    // The coded bytes sit between a front and a back pad. The pointer given to the decoder skips
    // the front pad, and the length counts the coded bytes alone.
    tBytes buffer(kJ2kTier1PadFront + block.data.size() + kJ2kTier1PadBack);
    std::copy(block.data.begin(), block.data.end(), buffer.begin() + kJ2kTier1PadFront);
    std::vector<uint32_t> scratch(J2kTier1ScratchWords(kSide, kSide));
    std::vector<int32_t> out(kSide * kSide);
    J2kCodeBlockCoding coding{kSide, kSide, kJ2kBandLL, 0, uint8_t(block.magnitudeBits),
                              uint8_t(block.missingBitPlanes), 0};
    // This only borrows from buffer and block, so neither may be resized or destroyed before the
    // loop ends.
    J2kCodeBlockData data{buffer.data() + kJ2kTier1PadFront, uint32_t(block.data.size()),
                          block.segmentLengths.data(), uint32_t(block.segmentLengths.size()),
                          block.passes};
    for (auto _ : state) {
        J2kTier1Decode(&tables, &coding, &data, scratch.data(), out.data(), kSide);
        benchmark::DoNotOptimize(out.data());
    }
}

void BM_OpjDecodeBlock(benchmark::State& state) {
    const tBytes& bytes = Stream();
    for (auto _ : state) {
        peer_detail::tMemoryInput input;
        const tPeerReader reader = OpenPeerReader(bytes, input, 1 << 20);
        opj_stream_t* stream = reader.stream;
        opj_codec_t* codec = reader.codec;
        opj_dparameters_t p;
        opj_set_default_decoder_parameters(&p);
        opj_setup_decoder(codec, &p);
        opj_image_t* image = nullptr;
        if (opj_read_header(stream, codec, &image)) opj_decode(codec, stream, image);
        benchmark::DoNotOptimize(image);
        opj_image_destroy(image);
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
    }
}

BENCHMARK(BM_J2kTier1Block)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpjDecodeBlock)->Unit(benchmark::kMicrosecond);

}  // namespace

FF_BENCHMARK_MAIN({"j2k_tier1_block", "BM_J2kTier1Block", "BM_OpjDecodeBlock", "opj_decode"})
