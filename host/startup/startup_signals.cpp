#include "host/startup/startup_signals.h"

#include "host/frontend/unit_link.h"
#include "kernel/trace.h"

#include <pthread.h>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace {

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
