// A fresh kernel on the virtual clock for each scenario test, tasks whose bodies are
// lambdas, and a log that tasks and interrupt code append to.
#pragma once

#include "kernel/clock.h"
#include "kernel/interrupt.h"
#include "kernel/kernel_lock.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"
#include "kernel/virtual_clock.h"
#include "tests/support/trace_capture.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class KernelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        KernelResetForTests();
        UseVirtualClock();
        Self() = this;
        {
            std::lock_guard<std::mutex> g(logLock_);
            log_.clear();
        }
        trace_.Clear();
    }

    void TearDown() override {
        KernelResetForTests();
        Self() = nullptr;
        SetAbortOnKernelMisuse(kAbortByDefault);
    }

    // A task running `body`; its entry returns (and the task ends) when `body` does.
    tTask* Spawn(u8 priority, const char* name, std::function<void()> body) {
        bodies_.push_back(std::make_unique<std::function<void()>>(std::move(body)));
        return new tTask(priority, &KernelFixture::RunBody, bodies_.back().get(), 4096, name);
    }

    // Starts the kernel with `first` running and the timer armed, then runs to idle.
    void Start(tTask* first) {
        StartFirstTask(first);
        StartTimerThread();
        ASSERT_TRUE(RunUntilIdle());
    }

    void Log(const char* format, ...) FF_PRINTF_FORMAT(2, 3) {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        std::lock_guard<std::mutex> g(logLock_);
        log_.push_back(line);
    }

    std::vector<std::string> Logged() {
        std::lock_guard<std::mutex> g(logLock_);
        return log_;
    }

    std::vector<std::string> Traced() { return trace_.Lines(); }

    size_t TraceCount(const std::string& text) { return size_t(trace_.CountHolding(text)); }

    // Runs `work` as an interrupt on the calling (driver) thread.
    template <class F>
    void AsInterrupt(F&& work) {
        InterruptEnter();
        work();
        InterruptExit();
    }

#ifdef NDEBUG
    static constexpr bool kAbortByDefault = false;
#else
    static constexpr bool kAbortByDefault = true;
#endif

private:
    static KernelFixture*& Self() {
        static KernelFixture* self = nullptr;
        return self;
    }
    static void RunBody(void* body) { (*static_cast<std::function<void()>*>(body))(); }

    std::vector<std::unique_ptr<std::function<void()>>> bodies_;
    std::mutex logLock_;
    std::vector<std::string> log_;
    fftest::tTraceCapture trace_;
};
