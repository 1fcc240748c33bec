/*
 * Answers the unit's questions about its circuit board from constant tables and from atomics that
 * start at fixed defaults. Each stored value is read and written on its own with relaxed ordering,
 * so threads may share them, but a write to one says nothing about when another becomes visible.
 * The delay is the part tied to the kernel: it runs on the unit's clock and either sleeps as a
 * task or offers a preemption point between short host sleeps.
 */
#include "host/identity/board.h"

#include "host/identity/model.h"
#include "kernel/clock.h"
#include "kernel/interrupt.h"
#include "kernel/virtual_clock.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <sys/utsname.h>
#include <thread>

namespace {

alignas(16) constinit u8 gWorkBuffer[kBoardWorkBufferBytes];

// The package table's names, in table order.
constexpr const char* kPackageNames[] = {
    "Idle", "ComponentServer", "Audio", "KeyServer", "Sonar", "Tests", "Graphics",
    "DataStorage", "MenuServer", "ModeServer", "Flash", "EventGenerator", "Alarms",
    "GroupManager", "SerialServer", "FlashProgrammer", "Overlay Data", nullptr,
};

constexpr u16 kPairs[16][2] = {
    {40, 40}, {40, 40}, {100, 32}, {0, 25}, {250, 40}, {150, 40}, {75, 0}, {125, 0},
    {150, 0}, {175, 0}, {250, 0}, {100, 44}, {0, 24}, {75, 0}, {175, 0}, {300, 0},
};
constexpr u16 kPairsB[4][2] = {{5, 5}, {5, 5}, {30, 30}, {30, 30}};

constinit std::atomic<u32> gStoredWord{5000};
constinit std::atomic<f32> gStoredFloat{65.2f};
constinit std::atomic<u16> gStoredShort{0};
constinit std::atomic<u32> gFlaggedWord{0};
constinit std::atomic<bool> gFlaggedWordSet{false};
constinit std::atomic<u8> gBoardOption{1};
constinit std::atomic<i32> gSupplyVoltage{kBoardSupplyVoltage};

// The entries past the first five start at 0.
constinit std::atomic<u16> gBoardWords[kBoardWordCount] = {46, 270, 80, 30, 14};

constexpr int kBusyWaitSlots = 5;
// A slot is free while null and otherwise holds the address of the waiting thread's token.
constinit std::atomic<const void*> gBusyWaits[kBusyWaitSlots] = {};
// Used only for its address, which differs between live threads; the value is never read.
constinit thread_local char tlBusyWaitToken;

} // namespace

void GetBoardValue(u32 index, u32* value) {
    switch (index) {
    case 0: *value = 145; break;
    case 1: *value = 4460000; break;
    case 3: *value = 4096; break;
    case 5: *value = 140; break;
    default: break; // 2 and 4 are addresses; 6 and up do not exist
    }
}

void* GetBoardWorkBuffer() { return gWorkBuffer; }
const char* const* GetBoardPackageNames() { return kPackageNames; }

void GetBoardPair(u32 index, u16* first, u16* second) {
    if (index >= 16) return;
    *first = kPairs[index][0];
    *second = kPairs[index][1];
}

void GetBoardPairB(u32 index, u16* first, u16* second) {
    if (index >= 4) return;
    *first = kPairsB[index][0];
    *second = kPairsB[index][1];
}

void GetChannelValueLimits(i32, u16* minimum, u16* maximum) {
    *minimum = 1;
    *maximum = 254;
}

void GetSonarTestLimits(u16 table[5][4]) {
    for (int row = 0; row < 5; ++row) {
        table[row][0] = 100;
        table[row][1] = 80;
        table[row][2] = 40;
        table[row][3] = 0;
    }
}

u32 BoardConstant9() { return 9; }
u32 BoardConstant1() { return 1; }
u32 BoardConstant256() { return 256; }
u32 GetModelRowCount() { return u32(kModelRowCount); }
u32 BoardConstant110() { return 110; }
f32 BoardConstantZero() { return 0.0f; }
void GetBoardTriple66(u32* a, u32* b, u32* c) { *a = *b = *c = 66; }

u32 GetBoardStoredWord() { return gStoredWord.load(std::memory_order_relaxed); }
void SetBoardStoredWord(u32 value) { gStoredWord.store(value, std::memory_order_relaxed); }
f32 GetBoardStoredFloat() { return gStoredFloat.load(std::memory_order_relaxed); }
void SetBoardStoredFloat(f32 value) { gStoredFloat.store(value, std::memory_order_relaxed); }
u16 GetBoardStoredShort() { return gStoredShort.load(std::memory_order_relaxed); }
void SetBoardStoredShort(u16 value) { gStoredShort.store(value, std::memory_order_relaxed); }
u32 GetBoardFlaggedWord() { return gFlaggedWord.load(std::memory_order_relaxed); }
void SetBoardFlaggedWord(u32 value) {
    // A written 0 counts as set too, and nothing here lowers the flag again.
    gFlaggedWord.store(value, std::memory_order_relaxed);
    gFlaggedWordSet.store(true, std::memory_order_relaxed);
}
bool IsBoardFlaggedWordSet() { return gFlaggedWordSet.load(std::memory_order_relaxed); }
i32 GetBoardSupplyVoltage() { return gSupplyVoltage.load(std::memory_order_relaxed); }
void SetBoardSupplyVoltage(i32 hundredths) { gSupplyVoltage.store(hundredths, std::memory_order_relaxed); }

u8 GetBoardOption() { return gBoardOption.load(std::memory_order_relaxed); }
void SetBoardOption(u8 value) { gBoardOption.store(value, std::memory_order_relaxed); }

u16 GetBoardWord(i32 index) {
    if (index < 0 || index >= kBoardWordCount) return 0;
    return gBoardWords[index].load(std::memory_order_relaxed);
}

void SetBoardWord(i32 index, u16 value) {
    if (index < 0 || index >= kBoardWordCount) return;
    gBoardWords[index].store(value, std::memory_order_relaxed);
}

void GetHostOsVersion(u32* platform, u16 version[3]) {
    struct utsname name;
    if (::uname(&name) != 0) return;
    unsigned major = 0, minor = 0, patch = 0;
    // Two numbers are enough: "6.8.0-45-generic" gives 6, 8, 0, while "6.8-rc1" stops at the dash
    // and keeps patch 0.
    if (std::sscanf(name.release, "%u.%u.%u", &major, &minor, &patch) < 2) return;
    *platform = 2;
    version[0] = static_cast<u16>(major);
    version[1] = static_cast<u16>(minor);
    version[2] = static_cast<u16>(patch);
}

void DelayMicroseconds(u32 n) {
    const void* token = &tlBusyWaitToken;
    for (auto& slot : gBusyWaits) {
        const void* expected = nullptr;
        // The first free slot is taken; with all five in use the loop just ends and the wait goes
        // on without one.
        if (slot.compare_exchange_strong(expected, token)) break;
    }
    // The unit's clock, so that the wait lasts as long in unit time on the virtual clock,
    // where a task sleeps until the driver has moved time on.
    const u32 start = ClockMilliseconds();
    for (;;) {
        // Unsigned subtraction stays right when the millisecond counter wraps past zero during the
        // wait.
        const u32 elapsed = ClockMilliseconds() - start;
        // Widened to 64 bits because near the largest n the product no longer fits in 32. For n =
        // 1500 the loop ends at 2 ms elapsed; n = 0 ends at once.
        if (u64(elapsed) * 1000 >= n) break;
        if (IsVirtualClockActive()) {
            // Rounds n up to whole milliseconds and sleeps the rest: n = 1500 with 1 ms gone
            // sleeps 2 - 1 = 1. The check above keeps this at 1 or more.
            TaskSleepMs(u32((u64(n) + 999) / 1000) - elapsed);
            continue;
        }
        // Short sleeps keep the wait's timing without burning a core; a waiting
        // interrupt gets the CPU at each step.
        PreemptionPoint();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Only a slot holding this thread's token is cleared, so other waits keep theirs and a wait
    // that got no slot changes nothing.
    for (auto& slot : gBusyWaits) {
        const void* expected = token;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

u32 SwapBytes32(u32 v) { return __builtin_bswap32(v); }
u16 SwapBytes16(u16 v) { return __builtin_bswap16(v); }

void GetButtonRowRect(i32 i, u16 rect[4], u16 width, u32 height) {
    i32 w;
    i32 column;
    if (i == 0 || i == 1) {
        // 14 is 5 pixels at each side plus one 4-pixel gap: width 320 gives two buttons of 153, at
        // 5..157 and 162..314.
        w = (i32(width) - 14) / 2;
        column = i;
    } else if (i >= 2 && i <= 4) {
        // 18 is the two sides plus two gaps: width 320 gives 100 each, with left edges 5, 109 and
        // 213.
        w = (i32(width) - 18) / 3;
        column = i - 2;
    } else {
        return;
    }
    i32 left = (w + 4) * column + 5;
    rect[0] = static_cast<u16>(left);
    rect[1] = static_cast<u16>(height - 48);
    // Right and bottom are inclusive, hence the - 1; height 240 gives rows 192 to 235.
    rect[2] = static_cast<u16>(left + w - 1);
    rect[3] = static_cast<u16>(height - 5);
}

void StorageWriteHook() {}
void GraphicsBoardHookA() {}
void GraphicsBoardHookB() {}
void SonarBoardHook() {}
bool ReturnTrue() { return true; }
bool ReturnTrueB() { return true; }
bool ReturnFalse() { return false; }
