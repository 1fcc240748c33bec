// J2kCreate + J2kDestroy against libopenjp2's opj_read_header on the same bytes in memory:
// a 4096 x 4096 RGB code-stream in 32 x 32 tiles (tools/j2k_corpus --bench), and the same
// stream as a JP2 file with 200 metadata boxes before its code-stream.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bench/ratio.h"
#include "j2k/api/j2k.h"
#include "tests/j2k/support/box_writer.h"
#include "tests/j2k/support/opj_peer.h"
#include "tests/j2k/support/test_input.h"
#include "tests/support/run_command.h"

namespace {

// Times creating and destroying our handle against the peer's header read on two in-memory
// streams: a raw code-stream loaded from disk, and a JP2 file wrapped round those same bytes. Each
// stream is built once, on first use, and passed to the loops by reference, so loading and
// wrapping stay outside the timed part. An empty vector stands for a missing input, and both loops
// turn it into a skipped benchmark. main pairs the two sides that ran on the same stream.
const tBytes& RawStream() {
    static const tBytes bytes = [] {
        const std::string path = std::string(FF_J2K_BENCH_CORPUS_DIR) + "/bench_4096_rgb_tiles32.j2k";
        std::ifstream probe(path);
        // The corpus tool runs only when the file cannot be opened, so later runs reuse what is on
        // disk. The quotes keep a directory with spaces as one argument.
        if (!probe) RunCommand(std::string(FF_J2K_CORPUS_TOOL) + " '" + FF_J2K_BENCH_CORPUS_DIR + "' --bench 2>&1");
        std::ifstream in(path, std::ios::binary);
        // If the file still cannot be opened, the iterator starts at its end and the result is an
        // empty vector.
        return tBytes(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

const tBytes& Jp2WithMetadata() {
    static const tBytes bytes = [] {
        const tBytes& codestream = RawStream();
        if (codestream.empty()) return tBytes();
        tJp2Parts parts;
        parts.headerBoxes = {ColrEnumBox(16)};
        for (int i = 0; i < 200; ++i) {
            // The remainder picks the kind of box, 50 of each in turn: i = 4 adds an XML box, i =
            // 5 a UUID box whose id is sixteen bytes of 5.
            if (i % 4 == 0) parts.beforeCodestream.push_back(XmlBox("<item n=\"" + std::to_string(i) + "\"/>"));
            if (i % 4 == 1) parts.beforeCodestream.push_back(UuidBox(tBytes(16, uint8_t(i)), tBytes(64, 7)));
            if (i % 4 == 2) parts.beforeCodestream.push_back(IprBox("rights " + std::to_string(i)));
            if (i % 4 == 3) parts.beforeCodestream.push_back(UinfBox({tBytes(16, uint8_t(i))}, "u"));
        }
        return Jp2File(codestream, parts, IhdrForCodestream(codestream));
    }();
    return bytes;
}

void* HostAlloc(uint32_t size, void*) { return std::malloc(size); }
int32_t HostFree(void* block, void*) {
    std::free(block);
    return 0;
}

void CreateOurs(benchmark::State& state, const tBytes& bytes) {
    // Once a skip is set before the loop, its body does not run, so the empty vector is not handed
    // to J2kCreate.
    if (bytes.empty()) state.SkipWithError("no benchmark stream");
    for (auto _ : state) {
        J2kHandle* handle = nullptr;
        if (J2kCreate(&handle, HostAlloc, nullptr, HostFree, nullptr, ReadBytes, const_cast<tBytes*>(&bytes)) != 0) {
            state.SkipWithError("J2kCreate failed");
            // A range loop over the state keeps its own count, so the skip alone would not end it.
            break;
        }
        J2kDestroy(handle);
    }
}

void ReadHeaderPeer(benchmark::State& state, const tBytes& bytes) {
    if (bytes.empty()) state.SkipWithError("no benchmark stream");
    for (auto _ : state) {
        peer_detail::tMemoryInput input;
        const tPeerReader reader = OpenPeerReader(bytes, input);
        opj_stream_t* stream = reader.stream;
        opj_codec_t* codec = reader.codec;
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        opj_image_t* image = nullptr;
        if (!opj_setup_decoder(codec, &parameters) || !opj_read_header(stream, codec, &image)) {
            state.SkipWithError("opj_read_header failed");
        }
        // The image starts as null and stays so when setup fails, because the header read is then
        // not tried.
        if (image) opj_image_destroy(image);
        opj_destroy_codec(codec);
        opj_stream_destroy(stream);
    }
}

void BM_J2kCreateRaw(benchmark::State& state) { CreateOurs(state, RawStream()); }
void BM_OpjReadHeaderRaw(benchmark::State& state) { ReadHeaderPeer(state, RawStream()); }
void BM_J2kCreateJp2(benchmark::State& state) { CreateOurs(state, Jp2WithMetadata()); }
void BM_OpjReadHeaderJp2(benchmark::State& state) { ReadHeaderPeer(state, Jp2WithMetadata()); }
BENCHMARK(BM_J2kCreateRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpjReadHeaderRaw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_J2kCreateJp2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpjReadHeaderJp2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return ffbench::RunWithRatios(argc, argv,
                         {{"j2k_create_raw", "BM_J2kCreateRaw", "BM_OpjReadHeaderRaw", "opj_read_header"},
                          {"j2k_create_jp2", "BM_J2kCreateJp2", "BM_OpjReadHeaderJp2", "opj_read_header"}},
                         "j2k_create");
}
