#include "kernel/trace.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>

namespace {

constinit std::atomic<tTraceSink> gSink{nullptr};
constinit std::atomic<int> gToStderr{-1}; // -1: not looked up yet

} // namespace

bool TraceToStderr() {
    int v = gToStderr.load(std::memory_order_relaxed);
    if (v < 0) {
        const char* env = std::getenv("FISHFINDER_TRACE");
        v = (env && *env && std::strcmp(env, "0") != 0) ? 1 : 0;
        gToStderr.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

void SetTraceSink(tTraceSink sink) { gSink.store(sink, std::memory_order_release); }

void DbgVPrintf(const char* format, va_list args) {
    char line[kTraceLineBytes + 1];
    int n = std::vsnprintf(line, kTraceLineBytes, format, args);
    if (n < 0) return;
    size_t len = std::strlen(line);
    while (len > 0 && (line[len - 1] == '\n' || line[len - 1] == '\r')) line[--len] = 0;

    if (tTraceSink sink = gSink.load(std::memory_order_acquire)) sink(line);
    if (TraceToStderr()) {
        // One write call per line keeps lines from different threads whole.
        line[len] = '\n';
        ssize_t ignored = ::write(2, line, len + 1);
        (void)ignored;
    }
}

void DbgPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    DbgVPrintf(format, args);
    va_end(args);
}
