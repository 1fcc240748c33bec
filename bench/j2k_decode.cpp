// A whole decode through the call interface against libopenjp2 decoding the same bytes in
// memory as opj_decompress does (opj_read_header, opj_decode, opj_end_decompress, one
// thread): a 2048 x 2048 RGB source of tools/j2k_corpus --bench, lossless 5/3 and 9/7 at
// 16:1.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "bench/ratio.h"
#include "j2k/api/j2k.h"
#include "tests/j2k/support/opj_peer.h"
#include "tests/j2k/support/test_input.h"
#include "tests/support/run_command.h"

namespace {

// Times a whole decode, from opening to teardown, on both sides of each pair. Stream loads a named
// source once and keeps it in a static map, so both sides decode the same bytes and disk reads
// come before the timed loop. Our decoder hands its rows to TakeRow, which adds to a sum held
// outside the loop, while the peer decodes into an image destroyed in each iteration.
const tBytes& Stream(const char* name) {
    static std::map<std::string, tBytes> streams;
    auto found = streams.find(name);
    // References into a std::map survive later insertions, so a caller may hold one while another
    // source is loaded.
    if (found != streams.end()) return found->second;
    const std::string path = std::string(FF_J2K_BENCH_CORPUS_DIR) + "/" + name;
    std::ifstream probe(path);
    if (!probe)
        RunCommand(std::string(FF_J2K_CORPUS_TOOL) + " '" + FF_J2K_BENCH_CORPUS_DIR +
                   "' --bench 2>&1");
    std::ifstream in(path, std::ios::binary);
    // An empty result is stored too: a failed load is not tried again in this process, and later
    // runs on that name skip as well.
    return streams[name] = tBytes(std::istreambuf_iterator<char>(in), {});
}

void* HostAlloc(uint32_t size, void*) {
    return std::malloc(size);
}

int32_t HostFree(void* block, void*) {
    std::free(block);
    return 0;
}

// Rows are summed so that the delivery is not optimised away.
void TakeRow(const void* samples, int32_t, int32_t, int32_t, int32_t count, void* context) {
    // Samples are read as single bytes, and count must be at least 1. A row of 10, 20, 30 adds 40;
    // a row of one sample adds it twice.
    const auto* p = static_cast<const uint8_t*>(samples);
    *static_cast<uint64_t*>(context) += p[0] + p[count - 1];
}

void DecodeOurs(benchmark::State& state, const char* name) {
    const tBytes& bytes = Stream(name);
    if (bytes.empty()) state.SkipWithError("no benchmark stream");
    uint64_t sum = 0;
    for (auto _ : state) {
        J2kHandle* handle = nullptr;
        if (J2kCreate(&handle, HostAlloc, nullptr, HostFree, nullptr, ReadBytes,
                      const_cast<tBytes*>(&bytes)) != 0) {
            state.SkipWithError("J2kCreate failed");
            break;
        }
        // The callback and its context travel as integers and must be set between create and
        // decode. TakeRow casts the context back to uint64_t, so the pointer must be to a sum of
        // that type that outlives the decode.
        J2kSetParam(handle, 50, reinterpret_cast<intptr_t>(&TakeRow));
        J2kSetParam(handle, 51, reinterpret_cast<intptr_t>(&sum));
        if (J2kDecode(handle) != 0) state.SkipWithError("J2kDecode failed");
        J2kDestroy(handle);
    }
    // One use after the loop is enough, as the sum carries over from one iteration to the next.
    benchmark::DoNotOptimize(sum);
}

void DecodePeer(benchmark::State& state, const char* name) {
    const tBytes& bytes = Stream(name);
    if (bytes.empty()) state.SkipWithError("no benchmark stream");
    for (auto _ : state) {
        peer_detail::tMemoryInput input;
        const tPeerReader reader = OpenPeerReader(bytes, input, 1 << 20);
        opj_stream_t* stream = reader.stream;
        opj_codec_t* codec = reader.codec;
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        opj_image_t* image = nullptr;
        // The chain stops at the first failure, and the teardown below still runs. The thread
        // count has to be set after the decoder setup and before the header read.
        if (!opj_setup_decoder(codec, &parameters) || !opj_codec_set_threads(codec, 1) ||
            !opj_read_header(stream, codec, &image) || !opj_decode(codec, stream, image) ||
            !opj_end_decompress(codec, stream))
            state.SkipWithError("opj_decode failed");
        if (image) opj_image_destroy(image);
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
    }
}

// Both halves of a pair must name the same file, or the ratio would compare different work.
void BM_J2kDecode53(benchmark::State& state) {
    DecodeOurs(state, "bench_2048_rgb_53.j2k");
}
void BM_OpjDecode53(benchmark::State& state) {
    DecodePeer(state, "bench_2048_rgb_53.j2k");
}
void BM_J2kDecode97(benchmark::State& state) {
    DecodeOurs(state, "bench_2048_rgb_97.j2k");
}
void BM_OpjDecode97(benchmark::State& state) {
    DecodePeer(state, "bench_2048_rgb_97.j2k");
}
BENCHMARK(BM_J2kDecode53)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpjDecode53)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_J2kDecode97)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpjDecode97)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ffbench::RunWithRatios(
        argc, argv,
        {{"j2k_decode", "BM_J2kDecode53", "BM_OpjDecode53", "opj_decompress"},
         {"j2k_decode_97", "BM_J2kDecode97", "BM_OpjDecode97", "opj_decompress"}},
        "j2k_decode");
}
