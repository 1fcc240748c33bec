// Date conversions: seconds to a date record and back, against the C library's
// gmtime_r and timegm on the same instants.
#include <ctime>
#include <random>
#include <vector>

#include "lib/time/datetime.h"
#include "ratio.h"

namespace {

// Turns the same 4096 pseudo-random instants into dates and back in both loops. The C library
// counts from 1970, so its side adds kEpoch2000 before the conversion and takes it off afterwards.
// Day and seconds go into a sum that is kept alive, so neither direction can be optimised away.
constexpr time_t kEpoch2000 = 946684800;

const std::vector<i32>& Instants() {
    static const std::vector<i32> instants = [] {
        std::mt19937 rng(1);
        // Covers the non-negative 32-bit range, about 68 years.
        std::uniform_int_distribution<i32> d(0, 0x7FFFFFFF);
        std::vector<i32> v(4096);
        for (i32& s : v) s = d(rng);
        return v;
    }();
    return instants;
}

void BM_CalendarOurs(benchmark::State& state) {
    const auto& instants = Instants();
    for (auto _ : state) {
        i64 sum = 0;
        for (i32 s : instants) {
            const tDateTime d(s);
            sum += d.ToSeconds() + d.day;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(instants.size()));
}
BENCHMARK(BM_CalendarOurs);

void BM_CalendarLibc(benchmark::State& state) {
    const auto& instants = Instants();
    for (auto _ : state) {
        i64 sum = 0;
        for (i32 s : instants) {
            // The sum is formed as time_t, because it can reach 3094168447, beyond a signed 32-bit
            // value.
            const time_t t = kEpoch2000 + s;
            std::tm tm;
            gmtime_r(&t, &tm);
            sum += (timegm(&tm) - kEpoch2000) + tm.tm_mday;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<i64>(instants.size()));
}
BENCHMARK(BM_CalendarLibc);

} // namespace

FF_BENCHMARK_MAIN({"calendar", "BM_CalendarOurs", "BM_CalendarLibc", "gmtime_r+timegm"})
