// CRC-32 against zlib's crc32 over 64 KiB.
#include "ratio.h"

#include "lib/serialize/checksum.h"

#include <random>
#include <vector>
#include <zlib.h>

namespace {

// Runs two CRC-32 routines over equal 64 KiB buffers, filled from a fixed seed. Each pass takes
// the previous result as its starting value, so the passes depend on one another and none can be
// skipped or hoisted out of the loop.
std::vector<u8> SampleData() {
    std::mt19937 rng(3);
    std::vector<u8> v(65536);
    for (auto& b : v) b = static_cast<u8>(rng());
    return v;
}

void BM_Crc32Ours(benchmark::State& state) {
    const auto data = SampleData();
    u32 crc = 0;
    for (auto _ : state) {
        crc = Crc32Value(data.data(), static_cast<i32>(data.size()), crc);
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc32Ours);

void BM_Crc32Zlib(benchmark::State& state) {
    const auto data = SampleData();
    // Zero is zlib's starting value for a new checksum.
    uLong crc = 0;
    for (auto _ : state) {
        crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Crc32Zlib);

} // namespace

FF_BENCHMARK_MAIN({"crc32", "BM_Crc32Ours", "BM_Crc32Zlib", "zlib"})
