// SIGTERM while the emulator still sets itself up (SDL, the global objects) reaches the
// unit once its link is set, rather than going to a link that does not exist yet.
#include "host/frontend/unit_link.h"
#include "host/startup/startup_signals.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <signal.h>
#include <thread>
#include <unistd.h>

namespace startup_signals_test {

namespace {

template <class F> bool Within(int ms, F cond) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return cond();
}

// In the child: exit status 0 when the unit was asked to shut down, 2 when the signal
// thread never took the signal, 1 when the request was lost.
void SignalBeforeTheLinkInChild() {
    fftest::tTraceCapture trace;
    StartShutDownSignalThread();
    kill(getpid(), SIGTERM);
    if (!Within(10000, [&] { return trace.Contains("SIGTERM: shut-down requested"); })) _exit(2);
    tUnitLink link;
    link.shutDown = [] { _exit(0); };
    SetUnitLink(link);
    ServeShutDownSignals();
    std::this_thread::sleep_for(std::chrono::seconds(10));
    _exit(1);
}

} // namespace

TEST(StartupSignals, ASignalBeforeTheUnitLinkIsKeptUntilTheLinkIsSet) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(SignalBeforeTheLinkInChild(), ::testing::ExitedWithCode(0), "");
}

} // namespace startup_signals_test
