// Debug trace: printf-style lines from any thread, also under the kernel lock.
//
// A line is formatted into a fixed buffer (never the heap arena), handed to the sink that
// tests may install, and copied to standard error when FISHFINDER_TRACE is set.
#pragma once

#include <cstdarg>

#if defined(__GNUC__)
#define FF_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define FF_PRINTF_FORMAT(fmt, args)
#endif

// Longest line kept, terminating zero included; longer lines are cut.
inline constexpr int kTraceLineBytes = 500;

void DbgPrintf(const char* format, ...) FF_PRINTF_FORMAT(1, 2);
void DbgVPrintf(const char* format, va_list args);

// Receives every finished line (without a newline). Runs on the tracing thread, possibly
// under the kernel lock: it must not block or take the kernel lock.
using tTraceSink = void (*)(const char* line);
void SetTraceSink(tTraceSink sink);

// True when FISHFINDER_TRACE asks for a copy of every line on standard error.
bool TraceToStderr();
