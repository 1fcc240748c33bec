/*
 * Exercises the nesting kernel lock: it has no effect until the kernel is marked as running, then
 * counts its levels, runs the unlock hook when the last level is released and keeps threads apart.
 * The running mark belongs to the whole process and no test here takes it back, so the order of
 * the tests matters.
 */
#include "kernel/kernel_lock.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kernel_lock_test {

namespace {

std::atomic<int> gHookCalls{0};
void CountHook() { gHookCalls.fetch_add(1); }

} // namespace

TEST(KernelLock, DoesNothingBeforeTheKernelRuns) {
    // This test must run first in its process; later tests turn the kernel on.
    if (IsKernelRunning()) GTEST_SKIP() << "kernel already running in this process";
    KernelLock();
    EXPECT_FALSE(KernelLockHeldByMe());
    EXPECT_EQ(KernelLockNesting(), 0);
    KernelUnlock();
}

TEST(KernelLock, NestsAndCallsTheHookOnlyAtTheOuterUnlock) {
    SetKernelRunning();
    SetKernelUnlockHook(CountHook);
    // Set to zero after the hook is installed, so only the unlocks below are counted.
    gHookCalls = 0;
    KernelLock();
    KernelLock();
    EXPECT_TRUE(KernelLockHeldByMe());
    EXPECT_EQ(KernelLockNesting(), 2);
    KernelUnlock();
    EXPECT_EQ(gHookCalls.load(), 0);
    EXPECT_EQ(KernelLockNesting(), 1);
    KernelUnlock();
    EXPECT_EQ(gHookCalls.load(), 1);
    EXPECT_FALSE(KernelLockHeldByMe());
    SetKernelUnlockHook(nullptr);
}

TEST(KernelLock, UnlockWithoutHoldingIsReportedAndIgnored) {
    SetKernelRunning();
    fftest::tTraceCapture trace;
    KernelUnlock();
    const std::vector<std::string> lines = trace.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("not held"), std::string::npos);
    // The lock still works afterwards.
    KernelLock();
    EXPECT_EQ(KernelLockNesting(), 1);
    KernelUnlock();
}

TEST(KernelLock, ExcludesOtherThreads) {
    SetKernelRunning();
    int counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                KernelLock();
                KernelLock();
                // A plain int on purpose: the lock alone protects it, so a lost increment would
                // leave the sum below 4 * 20000 = 80000.
                ++counter;
                KernelUnlock();
                KernelUnlock();
            }
        });
    }
    // Joining first makes the plain read of the counter below well defined.
    for (auto& th : threads) th.join();
    EXPECT_EQ(counter, 80000);
}

} // namespace kernel_lock_test
