// One replayed column of a compressed log held in memory: read the record, decode and
// invert its 2048 coefficients, place the column onto the display and raw columns and
// post its four updates, against the 50 ms a column may take (the tick's interval).
#include "ratio.h"

#include "kernel/mailbox.h"
#include "lib/serialize/byte_buffer_block.h"
#include "services/sonar_log/sonar_log_format.h"
#include "sonar/replay/sonar_replay.h"
#include "sonar/replay/wavelet_encoder.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr i32 kSamples = 2048;
constexpr i32 kRecords = 64;
constexpr double kBudgetSeconds = 0.050;

void Put(std::vector<u8>& b, const void* p, size_t n) {
    const u8* bytes = static_cast<const u8*>(p);
    b.insert(b.end(), bytes, bytes + n);
}

// A column as a sounder draws it: surface clutter, noise, a fish and a fading bottom
// whose depth changes from record to record.
std::vector<u8> Column(int record, std::mt19937& random) {
    std::vector<u8> v(kSamples);
    const int bottom = 1200 + 100 * (record % 5);
    for (i32 i = 0; i < kSamples; ++i) {
        int s = i < 60 ? 250 - 4 * i : int(random() % 20);
        if (i >= bottom) s = 240 - (i - bottom) / 4;
        if (i > 700 && i < 706) s = 200;
        v[size_t(i)] = u8(std::clamp(s, 0, 255));
    }
    return v;
}

// A version 1 log of compressed records over 0..64 ft.
std::vector<u8> CompressedLog() {
    auto work = std::make_unique<tWaveletWork>();
    std::mt19937 random(5);
    std::vector<std::vector<u8>> codes;
    std::vector<u32> scales;
    size_t longest = 0;
    for (int r = 0; r < kRecords; ++r) {
        std::vector<u8> c(kSamples);
        u32 scale = 0;
        c.resize(size_t(EncodeWaveletColumn(Column(r, random).data(), kSamples, c.data(), &scale, *work)));
        longest = std::max(longest, c.size());
        codes.push_back(c);
        scales.push_back(scale);
    }
    const u16 recordSize = u16(kSonarLogFixedBytes + kSonarLogScaleBytes + longest);
    std::vector<u8> b;
    const u16 version = 1, word = 0;
    const u32 samples = kSamples;
    Put(b, &version, 2);
    Put(b, &word, 2);
    Put(b, &recordSize, 2);
    Put(b, &samples, 4);
    for (int r = 0; r < kRecords; ++r) {
        const size_t at = b.size();
        const f32 start = 0.0f, end = 64.0f, depth = 40.0f + f32(r % 5), temperature = 12.5f;
        const u8 present = 1, absent = 0, valid = 1, zero = 0;
        const i32 check = 0;
        Put(b, &start, 4);
        Put(b, &end, 4);
        for (int s = 0; s < kSonarLogSensors; ++s) {
            Put(b, s == 1 ? &absent : &present, 1);
            Put(b, &temperature, 4);
        }
        Put(b, &depth, 4);
        Put(b, &valid, 1);
        Put(b, &zero, 1);
        Put(b, &zero, 1);
        Put(b, &check, 4);
        Put(b, &scales[size_t(r)], 4);
        Put(b, codes[size_t(r)].data(), codes[size_t(r)].size());
        b.resize(at + recordSize, 0);
    }
    return b;
}

void BM_ReplayColumn(benchmark::State& state) {
    const std::vector<u8> log = CompressedLog();
    u8* block = lib::NewCountedBlock(log.size());
    std::memcpy(block, log.data(), log.size());
    auto replay = std::make_unique<tSonarReplay>();
    auto box = std::unique_ptr<tMailbox>(new tMailbox);
    std::vector<u8> display(kReplayDisplayRows), raw(kReplayRawSamples);
    tReplayColumnContext ctx;
    ctx.sonarMailbox = box->Id();
    ctx.display = tColumnRange{0.0f, 60.0f};
    ctx.displayColumn = display.data();
    ctx.rawColumn = raw.data();
    if (!replay->StartMemory(block, i32(log.size()))) {
        state.SkipWithError("log refused");
        lib::ReleaseCountedBlock(block);
        return;
    }
    const auto begin = std::chrono::steady_clock::now();
    tMessageRef<> m;
    for (auto _ : state) {
        // Start over before the end of the log stops the replay (a jump of no records
        // from the end wraps to the first).
        if (replay->Position() >= i32(log.size())) replay->SelectRecordedFile(1, 0);
        const tReplayNext next = replay->Next(ctx);
        benchmark::DoNotOptimize(next);
        if (!next.posted) {
            state.SkipWithError("no column");
            break;
        }
        while (box->Poll(m) == 0) {
        }
        m.Reset();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    if (state.iterations() > 0) {
        std::vector<std::string>& lines = ffbench::ExtraRatioLines();
        std::erase_if(lines, [](const std::string& l) { return l.starts_with("ratio replay_column "); });
        ffbench::ReportRatio("replay_column", seconds / double(state.iterations()) / kBudgetSeconds, "budget_50ms");
    }
    replay.reset();
    lib::ReleaseCountedBlock(block);
}
BENCHMARK(BM_ReplayColumn);

} // namespace

FF_BENCHMARK_MAIN()
