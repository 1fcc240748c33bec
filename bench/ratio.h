// Benchmark programs that compare our code with a baseline in the same run.
//
// Use FF_BENCHMARK_MAIN with a list of {name, ours, baseline, baseline label}: after all
// benchmarks ran, one line "ratio <name> <value> vs <baseline label>" is printed for each,
// value = our real time per iteration / the baseline's real time per iteration.
// A benchmark may also publish its own ratio with ReportRatio (for costs that are not
// times, such as CPU fractions).
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace ffbench {

struct RatioSpec {
    const char* name;
    const char* ours;
    const char* baseline;
    const char* baselineLabel;
};

inline std::vector<std::string>& ExtraRatioLines() {
    static std::vector<std::string> lines;
    return lines;
}

// Records a ratio line to be printed at the end of the run.
inline void ReportRatio(const std::string& name, double value, const std::string& baseline) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "ratio %s %.4f vs %s", name.c_str(), value, baseline.c_str());
    ExtraRatioLines().push_back(buf);
}

class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that piped output has every ratio line at the start
    // of its line.
    RecordingReporter() : ConsoleReporter(::isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            std::string name = run.benchmark_name();
            times[name] = run.GetAdjustedRealTime();
            // Also keep the name without "/arg" suffixes and repetition marks.
            times[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// worstName, when given, also prints one line "ratio <worstName> <largest value> vs
// <label of the specs>": the figure of a goal that holds for every case.
inline int RunWithRatios(int argc, char** argv, const std::vector<RatioSpec>& specs,
                         const char* worstName = nullptr) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double worst = -1;
    for (const RatioSpec& s : specs) {
        auto a = reporter.times.find(s.ours);
        auto b = reporter.times.find(s.baseline);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        const double value = a->second / b->second;
        if (value > worst) worst = value;
        std::printf("ratio %s %.4f vs %s\n", s.name, value, s.baselineLabel);
    }
    if (worstName && worst >= 0 && !specs.empty())
        std::printf("ratio %s %.4f vs %s\n", worstName, worst, specs.front().baselineLabel);
    for (const std::string& line : ExtraRatioLines()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace ffbench

#define FF_BENCHMARK_MAIN(...)                                                                   \
    int main(int argc, char** argv) { return ffbench::RunWithRatios(argc, argv, {__VA_ARGS__}); }

// As FF_BENCHMARK_MAIN, with one more line for the largest of the ratios, named worstName.
#define FF_BENCHMARK_MAIN_WORST(worstName, ...)                                                  \
    int main(int argc, char** argv) {                                                            \
        return ffbench::RunWithRatios(argc, argv, {__VA_ARGS__}, worstName);                     \
    }
