// The Tests server's fields, shared by the files of the package. The monitor fields the
// timer writes are atomic words; the ring, the cookie and the mailbox are guarded by the
// server lock, which lives with the voltage average in a global built by the initializer
// list (BuildTestsServer).
#pragma once

#include "kernel/global_object.h"
#include "kernel/mailbox_id.h"
#include "kernel/mutex.h"
#include "lib/math/moving_average.h"
#include "factory/tests_package/tests_package.h"

#include <atomic>

struct tTestsState {
    std::atomic<u8> supplyFlag{1};
    std::atomic<u8> batteryLow{0};
    std::atomic<u8> batteryMissing{0};
    std::atomic<u8> sonarTestBytes[2] = {};
    std::atomic<u32> sonarTestWords[4] = {};
    std::atomic<u32> sampleMode{kSampleHeapBytes};
    // Under the lock.
    tMailboxId mailbox = kNoMailbox;
    u32 callbackPeriod = kSamplePeriodMs;
    u16 writeIndex = 0;
    u16 startIndex = 0;
    u32 ring[kSampleRingSize] = {};
    u16 cookie = 0;
    // The monitor (timer thread).
    std::atomic<u32> supplyVoltage{kInitialSupplyVoltage};
    std::atomic<u32> randomCode{0xFFFFFFFFu};
    std::atomic<i32> bins[kVoltageBins] = {};
    std::atomic<i32> binIndex{0};
    std::atomic<i32> binFill{0};
    std::atomic<u8> record97{0};
    std::atomic<u8> record154{0};

    // Every field back to its start (the lock and the average are the parts').
    void Reset();
};

inline constexpr i32 kVoltageAverageSamples = 10;
inline constexpr f32 kVoltageAverageScale = 100.0f;

struct tTestsParts {
    tMutex lock;
    tMovingAverage average{kVoltageAverageSamples, kVoltageAverageScale};
};

tTestsState& TestsState();

// The stored byte of record 97 or 154 as a bool (0 or 1); false when none is stored.
// Nothing is written back.
bool ReadStoredFlag(u32 record, u8* value);
tGlobal<tTestsParts>& TestsParts();

class tTestsLockGuard {
public:
    tTestsLockGuard() { TestsParts()->lock.Lock(); }
    ~tTestsLockGuard() { TestsParts()->lock.Unlock(); }
    tTestsLockGuard(const tTestsLockGuard&) = delete;
    tTestsLockGuard& operator=(const tTestsLockGuard&) = delete;
};
