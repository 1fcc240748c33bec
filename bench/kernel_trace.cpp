// The cost of a trace line to the caller when its standard-error copy is on, against a
// plain synchronous write of the same line, both into a pipe read by a slow reader (a
// terminal or a log collector that falls behind). The trace's copy goes through its
// bounded queue, so the caller never waits for the reader.
#include "ratio.h"

#include "kernel/trace.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// A pipe whose reader takes 4 KiB per millisecond.
class tSlowPipe {
public:
    tSlowPipe() {
        if (::pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
        reader_ = std::thread([this] {
            char buffer[4096];
            while (!stop_) {
                if (::read(fds_[0], buffer, sizeof buffer) <= 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~tSlowPipe() {
        stop_ = true;
        ::close(fds_[1]);
        reader_.join();
        ::close(fds_[0]);
    }
    int WriteEnd() const { return fds_[1]; }

private:
    int fds_[2];
    std::atomic<bool> stop_{false};
    std::thread reader_;
};

void BM_DbgPrintfWithCopy(benchmark::State& state) {
    tSlowPipe pipe;
    SetTraceCopyFdForTest(pipe.WriteEnd());
    int i = 0;
    for (auto _ : state) DbgPrintf("Sonar depth %d.%d m, temperature %d.%d C, speed %d kn", i++, 5, 17, 3, 4);
    SetTraceCopyFdForTest(-1);
}
BENCHMARK(BM_DbgPrintfWithCopy);

void BM_SynchronousWrite(benchmark::State& state) {
    tSlowPipe pipe;
    int i = 0;
    for (auto _ : state) {
        char line[kTraceLineBytes];
        int n = std::snprintf(line, sizeof line, "Sonar depth %d.%d m, temperature %d.%d C, speed %d kn\n", i++, 5,
                              17, 3, 4);
        ssize_t written = ::write(pipe.WriteEnd(), line, size_t(n));
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_SynchronousWrite);

} // namespace

FF_BENCHMARK_MAIN({"trace_slow_stderr", "BM_DbgPrintfWithCopy", "BM_SynchronousWrite", "synchronous_write"});
