#include "host/startup/startup_signals.h"

#include "host/frontend/unit_link.h"
#include "kernel/trace.h"

#include <atomic>
#include <pthread.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

// Set once the unit link is in place; a request that came earlier waits for it.
constinit std::atomic<bool> gUnitReady{false};

void SignalThread(sigset_t set) {
    pthread_setname_np(pthread_self(), "Signals");
    int count = 0;
    while (true) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        if (++count >= 3) {
            // The unit did not power off after two requests: leave without it.
            DbgPrintf("Third shut-down signal: exiting at once");
            _exit(1);
        }
        DbgPrintf("%s: shut-down requested", signal == SIGINT ? "SIGINT" : "SIGTERM");
        // Kept while the unit is still being set up; a further signal meanwhile stays
        // pending and is counted once this one is handed on.
        gUnitReady.wait(false, std::memory_order_acquire);
        // The same request as the close box, entered as an interrupt like the window does.
        CallUnit([](const tUnitLink& link) {
            if (link.shutDown) link.shutDown();
        });
    }
}

} // namespace

void StartShutDownSignalThread() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(&SignalThread, set).detach();
}

void ServeShutDownSignals() {
    gUnitReady.store(true, std::memory_order_release);
    gUnitReady.notify_all();
}
