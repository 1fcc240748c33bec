/*
 * Turns printf-style calls into finished lines and hands each one to a ring, an optional sink and
 * an optional copy written by a background thread. DbgVPrintf formats on the caller's stack,
 * stores the line under the ring's lock, then calls the sink and queues the copy with that lock
 * released. FlushDebugLog separately empties the unsent part of the ring into the serial writer.
 * The ring and the copy queue have a lock each, and neither is held while a hook or a descriptor
 * write runs. Hooks and switches are atomics, so they can change while other threads trace.
 */
#include "kernel/trace.h"

#include "kernel/cpu_stats.h"
#include "kernel/interrupt.h"
#include "kernel/task.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// ---- the ring -------------------------------------------------------------------------

struct tTraceRing {
    char lines[kTraceRingLines][kTraceLineBytes] = {};
    int writeIndex = 0;
    // Equal to writeIndex means nothing is unsent, so at most 49 of the 50 lines can be pending.
    int sendIndex = 0;
    i32 valueHistory[5] = {};
};

constinit std::mutex gRingMutex; // leaf lock
constinit tTraceRing gRing;

constinit std::atomic<tTraceSink> gSink{nullptr};
constinit std::atomic<tTraceTaskNameSource> gTaskName{nullptr};
constinit std::atomic<tTraceSerialWriter> gSerialWriter{nullptr};
constinit std::atomic<tTraceSwitchSource> gLoadSwitch{nullptr};
constinit std::atomic<bool> gSerialSwitch{false};
constinit std::atomic<int> gToStderr{-1}; // -1: not looked up yet
constinit std::atomic<int> gCopyFd{2};

int Advance(int index) { return index + 1 >= kTraceRingLines ? 0 : index + 1; }

// ---- the standard-error copy ----------------------------------------------------------

// One queued line: the task name, ": ", the text and '\n'.
constexpr int kCopyLineBytes = kTraceLineBytes + 64;
constexpr int kCopyQueueLines = 256;

struct tCopyLine {
    u16 length;
    char text[kCopyLineBytes];
};

struct tCopyWriter {
    std::mutex mutex; // leaf lock
    std::condition_variable wake;
    tCopyLine queue[kCopyQueueLines];
    int head = 0;  // next line to write
    int count = 0; // lines queued
    // Set while the writer is outside the lock with a line it has already taken off the queue;
    // count alone could be 0 before that line is written.
    bool writing = false;
    u32 dropped = 0;         // dropped since the last report
    u32 droppedTotal = 0;
};

constinit std::once_flag gWriterOnce;
constinit std::atomic<tCopyWriter*> gWriter{nullptr}; // made once, never destroyed (threads trace at exit)

void WriteAll(int fd, const char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        // Any other failure gives up the rest of this line, so a broken descriptor cannot hold the
        // writer in this loop.
        if (n <= 0) return;
        data += n;
        length -= size_t(n);
    }
}

void WriterLoop(tCopyWriter* w) {
    tCopyLine line;
    std::unique_lock<std::mutex> lock(w->mutex);
    for (;;) {
        w->wake.wait(lock, [w] { return w->count > 0 || w->dropped > 0; });
        // Read and cleared under the same lock, so lines dropped during the write below count
        // towards the next note.
        u32 dropped = w->dropped;
        w->dropped = 0;
        bool have = w->count > 0;
        if (have) {
            line = w->queue[w->head];
            w->head = (w->head + 1) % kCopyQueueLines;
            --w->count;
        }
        w->writing = true;
        lock.unlock();
        int fd = gCopyFd.load(std::memory_order_relaxed);
        if (have) WriteAll(fd, line.text, line.length);
        if (dropped) {
            char note[64];
            int n = std::snprintf(note, sizeof note, "trace: %u lines dropped\n", dropped);
            WriteAll(fd, note, size_t(n));
        }
        lock.lock();
        w->writing = false;
        w->wake.notify_all();
    }
}

// The writer thread is detached and ends with the process, so a normal exit first gives it up to
// two seconds to empty the queue.
void DrainAtExit() { (void)TraceCopyDrain(2000); }

// The first copied line starts the thread. Until then gWriter stays null, which lets
// TraceDroppedLines and TraceCopyDrain answer without starting it.
tCopyWriter* Writer() {
    std::call_once(gWriterOnce, [] {
        tCopyWriter* w = new tCopyWriter;
        gWriter.store(w, std::memory_order_release);
        std::thread(WriterLoop, w).detach();
        std::atexit(DrainAtExit);
    });
    return gWriter.load(std::memory_order_acquire);
}

void QueueCopy(const char* task, const char* text, size_t length) {
    tCopyWriter* w = Writer();
    std::lock_guard<std::mutex> lock(w->mutex);
    if (w->count >= kCopyQueueLines) {
        ++w->dropped;
        ++w->droppedTotal;
        w->wake.notify_all();
        return;
    }
    tCopyLine& line = w->queue[(w->head + w->count) % kCopyQueueLines];
    int n = 0;
    // The buffer always suffices: at most 60 bytes of name, 2 of separator, 499 of text and the
    // newline make 562 of 564. The newline replaces the terminator, so length alone marks the end.
    if (task) n = std::snprintf(line.text, kCopyLineBytes, "%.60s: ", task);
    if (n < 0) n = 0;
    std::memcpy(line.text + n, text, length);
    n += int(length);
    line.text[n++] = '\n';
    line.length = u16(n);
    ++w->count;
    // The writer and TraceCopyDrain wait on the same condition variable; waking just one waiter
    // could pick a drain and leave the writer asleep.
    w->wake.notify_all();
}

// The task that prints: its own name, "IRQ" in interrupt code, none elsewhere.
const char* KernelTaskName() {
    if (IsInInterrupt()) return GetTaskNameByNumber(0);
    tTask* task = ThisThreadTask();
    return task ? GetTaskName(task) : nullptr;
}

bool SerialRouteOn() {
    if (!gSerialSwitch.load(std::memory_order_relaxed)) return false;
    tTraceSwitchSource load = gLoadSwitch.load(std::memory_order_acquire);
    return load ? load() : IsCpuMeasurementOn();
}

void SendSerial(const void* data, u32 length) {
    if (tTraceSerialWriter writer = gSerialWriter.load(std::memory_order_acquire)) writer(data, length);
}

} // namespace

bool TraceToStderr() {
    int v = gToStderr.load(std::memory_order_relaxed);
    if (v < 0) {
        const char* env = std::getenv("FISHFINDER_TRACE");
        // Unset, empty and exactly "0" mean off; any other text means on.
        v = (env && *env && std::strcmp(env, "0") != 0) ? 1 : 0;
        gToStderr.store(v, std::memory_order_relaxed);
    }
    return v == 1;
}

void SetTraceSink(tTraceSink sink) { gSink.store(sink, std::memory_order_release); }
void SetTraceTaskNameSource(tTraceTaskNameSource source) { gTaskName.store(source, std::memory_order_release); }
void SetTraceSerialWriter(tTraceSerialWriter writer) { gSerialWriter.store(writer, std::memory_order_release); }
void SetTaskLoadMeasurementSource(tTraceSwitchSource source) { gLoadSwitch.store(source, std::memory_order_release); }
void SetSerialTraceSwitch(bool on) { gSerialSwitch.store(on, std::memory_order_relaxed); }
bool GetSerialTraceSwitch() { return gSerialSwitch.load(std::memory_order_relaxed); }

void DbgVPrintf(const char* format, va_list args) {
    char line[kTraceLineBytes];
    int n = std::vsnprintf(line, sizeof line, format, args); // cuts at 499 characters
    if (n < 0) return;
    // Measured again because n is the uncut length: an 800-character result gives n = 800 while
    // the buffer holds 499.
    size_t length = std::strlen(line);
    if (length > 0 && line[length - 1] == '\n') line[--length] = 0;

    {
        std::lock_guard<std::mutex> lock(gRingMutex);
        std::memcpy(gRing.lines[gRing.writeIndex], line, length + 1);
        gRing.writeIndex = Advance(gRing.writeIndex);
        // The oldest unsent line is given up when the ring comes round to it.
        if (gRing.writeIndex == gRing.sendIndex) gRing.sendIndex = Advance(gRing.sendIndex);
    }

    // Called after the ring's lock is released, so a sink may read the ring without deadlocking on
    // it.
    if (tTraceSink sink = gSink.load(std::memory_order_acquire)) sink(line);
    if (TraceToStderr()) {
        tTraceTaskNameSource taskName = gTaskName.load(std::memory_order_acquire);
        QueueCopy(taskName ? taskName() : KernelTaskName(), line, length);
    }
}

void DbgPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    DbgVPrintf(format, args);
    va_end(args);
}

int TraceRingWriteIndex() {
    std::lock_guard<std::mutex> lock(gRingMutex);
    return gRing.writeIndex;
}

int TraceRingSendIndex() {
    std::lock_guard<std::mutex> lock(gRingMutex);
    return gRing.sendIndex;
}

void CopyTraceRingLine(int index, char out[kTraceLineBytes]) {
    if (index < 0 || index >= kTraceRingLines) {
        out[0] = 0;
        return;
    }
    std::lock_guard<std::mutex> lock(gRingMutex);
    std::memcpy(out, gRing.lines[index], kTraceLineBytes);
}

void FlushDebugLog() {
    if (!SerialRouteOn()) return;
    char line[kTraceLineBytes];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(gRingMutex);
            if (gRing.sendIndex == gRing.writeIndex) return;
            std::memcpy(line, gRing.lines[gRing.sendIndex], kTraceLineBytes);
            // Copying and advancing share one lock hold, because a tracing thread that comes round
            // the ring can overwrite this slot and move sendIndex itself.
            gRing.sendIndex = Advance(gRing.sendIndex);
        }
        // Sent outside the ring's lock: the port's queue takes the kernel lock.
        SendSerial(line, u32(std::strlen(line)));
    }
}

void TraceTextOut(const char* text) {
    if (!text || !gSerialSwitch.load(std::memory_order_relaxed)) return;
    SendSerial(text, u32(std::strlen(text)));
}

void TraceLabelledValue(const char* label, i32 value) {
    if (!gSerialSwitch.load(std::memory_order_relaxed)) return;
    {
        std::lock_guard<std::mutex> lock(gRingMutex);
        // Shifts the older values down, with memmove because the ranges overlap: 1 2 3 4 5
        // followed by 6 becomes 2 3 4 5 6.
        std::memmove(gRing.valueHistory, gRing.valueHistory + 1, 4 * sizeof(i32));
        gRing.valueHistory[4] = value;
    }
    char text[kTraceLineBytes];
    int n = std::snprintf(text, sizeof text, "%s%li\r", label ? label : "", long(value));
    if (n > 0) SendSerial(text, u32(std::strlen(text)));
}

void GetTraceValueHistory(i32 out[5]) {
    std::lock_guard<std::mutex> lock(gRingMutex);
    std::memcpy(out, gRing.valueHistory, sizeof gRing.valueHistory);
}

void TraceLastHostError() {
    int error = errno;
    char text[256];
    // This variant may return a fixed string and leave text unfilled, so only the returned pointer
    // is used.
    const char* message = strerror_r(error, text, sizeof text); // GNU variant
    DbgPrintf("%s", message);
}

// Draining first lets lines already queued go to the old descriptor before the switch.
void SetTraceCopyFdForTest(int fd) {
    (void)TraceCopyDrain(2000);
    if (fd < 0) {
        gCopyFd.store(2, std::memory_order_relaxed);
        gToStderr.store(-1, std::memory_order_relaxed);
    } else {
        gCopyFd.store(fd, std::memory_order_relaxed);
        gToStderr.store(1, std::memory_order_relaxed);
    }
}

u32 TraceDroppedLines() {
    tCopyWriter* w = gWriter.load(std::memory_order_acquire);
    if (!w) return 0;
    std::lock_guard<std::mutex> lock(w->mutex);
    return w->droppedTotal;
}

bool TraceCopyDrain(u32 timeoutMs) {
    tCopyWriter* w = gWriter.load(std::memory_order_acquire);
    if (!w) return true;
    std::unique_lock<std::mutex> lock(w->mutex);
    // Returns false on time-out. Lines that other threads queue meanwhile also have to be written
    // before the wait can succeed.
    return w->wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [w] { return w->count == 0 && w->dropped == 0 && !w->writing; });
}
