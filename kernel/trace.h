// Debug trace: printf-style lines from any thread, also under the kernel lock.
//
// Each line is formatted into a fixed buffer (never the heap arena), kept in a ring of
// the last kTraceRingLines lines (shown by the system information window), handed to
// the sink that tests may install, and, when FISHFINDER_TRACE is set, copied to standard
// error with the running task's name in front. That copy never blocks the caller: lines
// go into a bounded queue that a writer thread drains; when the queue is full a line is
// counted as dropped and the writer reports the count when it catches up.
//
// The ring has a lock of its own, a host leaf lock (nothing else is taken while it is
// held), so tracing is safe inside the kernel lock and from the kernel lock's own
// error paths.
#pragma once

#include "kernel/types.h"

#include <cstdarg>

#if defined(__GNUC__)
#define FF_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define FF_PRINTF_FORMAT(fmt, args)
#endif

// Bytes of one ring line, terminating zero included; longer lines are cut to
// kTraceLineBytes - 1 characters.
inline constexpr int kTraceLineBytes = 500;
inline constexpr int kTraceRingLines = 50;

void DbgPrintf(const char* format, ...) FF_PRINTF_FORMAT(1, 2);
void DbgVPrintf(const char* format, va_list args);

// Receives every finished line (without a newline and without the task name). Runs on
// the tracing thread, possibly under the kernel lock: it must not block or take the
// kernel lock.
using tTraceSink = void (*)(const char* line);
void SetTraceSink(tTraceSink sink);

// True when FISHFINDER_TRACE asks for a copy of every line on standard error.
bool TraceToStderr();

// Name of the task that prints, or null for none. By default the calling task's name,
// "IRQ" inside interrupt code, and none on other threads; tests may install their own.
using tTraceTaskNameSource = const char* (*)();
void SetTraceTaskNameSource(tTraceTaskNameSource source);

// The ring: the index of the next line to fill, the index of the oldest line not yet
// sent out of the serial port, and a copy of line i (0..kTraceRingLines-1) taken under
// the ring's lock. Line i is empty until written.
int TraceRingWriteIndex();
int TraceRingSendIndex();
void CopyTraceRingLine(int index, char out[kTraceLineBytes]);

// The serial route: when the serial trace switch and the task-load measurement switch
// (the kernel's CPU measurement switch, unless a source is installed) are both on, FlushDebugLog (every 20 ms interval) sends the unsent lines out of serial
// port 1 through the installed writer. The switch is off and nothing in the unit turns
// it on.
using tTraceSerialWriter = bool (*)(const void* data, u32 length);
using tTraceSwitchSource = bool (*)();
void SetTraceSerialWriter(tTraceSerialWriter writer);
void SetTaskLoadMeasurementSource(tTraceSwitchSource source);
void SetSerialTraceSwitch(bool on);
bool GetSerialTraceSwitch();
void FlushDebugLog();
// With the serial switch on: sends a text unchanged on port 1.
void TraceTextOut(const char* text);
// With the serial switch on: keeps the value in the history of the last five and sends
// "<label><value>\r" on port 1.
void TraceLabelledValue(const char* label, i32 value);
// The newest value of that history is at index 4.
void GetTraceValueHistory(i32 out[5]);

// Prints the text of the calling thread's last host error (errno) with DbgPrintf.
void TraceLastHostError();

// Standard-error copy, for tests: sends the copy to fd (-1: back to standard error and
// to FISHFINDER_TRACE deciding) with the copy switched on; the number of lines dropped
// because the queue was full so far; waits up to timeoutMs for the queue to be written.
void SetTraceCopyFdForTest(int fd);
u32 TraceDroppedLines();
bool TraceCopyDrain(u32 timeoutMs);
