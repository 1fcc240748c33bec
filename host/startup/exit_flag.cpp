/*
 * Lets any thread announce the end of the process and others poll or wait for it. RequestExit sets
 * the flag, wakes the waiters and then runs the optional hook.
 */
#include "host/startup/exit_flag.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

struct tExitFlag {
    std::mutex mutex;
    std::condition_variable set;
    std::atomic<bool> flag{false};
    std::atomic<void (*)()> hook{nullptr};
};

// Destroyed only by RunGlobalDestructors, when no task thread is left to read it.
constinit tGlobal<tExitFlag> gExitFlag{"host exit flag"};
inline tExitFlag& F() { return *gExitFlag; }

} // namespace

void BuildExitFlag() { gExitFlag.Build(); }

void RequestExit() {
    tExitFlag& f = F();
    {
        // Storing under the mutex closes the gap between a waiter's test of the flag and its
        // sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(f.mutex);
        f.flag.store(true, std::memory_order_release);
    }
    f.set.notify_all();
    if (void (*hook)() = f.hook.load(std::memory_order_acquire)) hook();
}

bool ExitRequested() { return F().flag.load(std::memory_order_acquire); }

bool WaitForExit(u32 timeoutMs) {
    tExitFlag& f = F();
    std::unique_lock<std::mutex> lock(f.mutex);
    // The predicate absorbs spurious wake-ups and returns true at once when the flag is already
    // set, even with a timeout of 0.
    return f.set.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return f.flag.load(); });
}

void SetExitHook(void (*hook)()) { F().hook.store(hook, std::memory_order_release); }

void ResetExitFlagForTests() {
    std::lock_guard<std::mutex> lock(F().mutex);
    F().flag.store(false);
}
