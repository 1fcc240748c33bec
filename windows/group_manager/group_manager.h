// GroupManager (package 10, own task, priority 100, stack 12000 bytes): owns the window
// stack, routes every key of the KeyServer to the focused window one event at a time,
// runs its timers and decides when the screen is redrawn (group_manager_core.h).
//
// The singleton holds what the front end and start-up reach before and beside the task:
// the factory test start mode, the Screen Copy and power requests, the mailbox, the
// power-off routine; and, once the task runs, its state.
#pragma once

#include "kernel/handle.h"
#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "windows/group_manager/group_manager_messages.h"

#include <atomic>

inline constexpr u8 kGroupManagerPriority = 100;
inline constexpr u32 kGroupManagerStackBytes = 12000;

// Request kinds of RequestPowerDown.
enum : u32 { kPowerRequest = 1, kScreenCopyRequest = 2 };

class tGroupManagerCore;
class tWindow;

class tPackageGroupManager {
public:
    // Factory test start mode (1 TEST, 2 LCDTEST, 3 TUNINGTEST): the start words' before
    // the kernel runs, the mode in force once the first page is chosen.
    void SetTestMode(u32 mode) { startMode_.store(mode, std::memory_order_relaxed); }
    u32 StartMode() const { return startMode_.load(std::memory_order_relaxed); }

    // 2 (Screen Copy): the next redraw flushes a frame into the screen buffer, which then
    // makes the copy. 1: a power or standby request is recorded. Callable inside
    // interrupts.
    void RequestPowerDown(u32 request);
    // The redraw took the pending Screen Copy (task side).
    void ScreenCopyServed();

    // The GroupManager's mailbox ({0xFFFF, 0} until its task made it).
    tMailboxId Mailbox() const;

    // The power-off sequence run by the shut-down (the Tests package's, installed by
    // app/); without one the exit flag is set at once.
    static void SetPowerOffRoutine(void (*routine)());
    static void RunPowerOff();

    // What windows are made with, once the task runs: the 480 x 480 screen canvas they
    // draw on and the owner lock they share with the GroupManager (empty, null before).
    tHandle Screen() const;
    tMutex* OwnerLock() const;
    // Set by the key test window and by the power window while open: a short POWER press
    // then opens no power window (the open window takes the press and release; the hold
    // still powers off).
    void SetKeyTestFlag(u8 on) { keyTestFlag_.store(on, std::memory_order_relaxed); }
    u8 KeyTestFlag() const { return keyTestFlag_.load(std::memory_order_relaxed); }

    // The focused pane's index among the group windows.
    u16 GetFocusedWindowIndex() const;
    // The task's state (null before it runs); only the GroupManager task and tests that
    // have it idle may use it.
    tGroupManagerCore* Core() const { return core_; }

    void ResetForTests();

    // A shut-down asked for before the task has its mailbox is kept here (and true is
    // returned) until SetMailbox hands it on; else the caller posts it to `mailbox`.
    bool KeepShutDownUntilMailbox(tMailboxId& mailbox);

    // Task side. True when a shut-down was asked for before the mailbox existed.
    bool SetMailbox(tMailboxId id);
    void SetCore(tGroupManagerCore* core) { core_ = core; }

private:
    std::atomic<u32> startMode_{0};
    u32 pendingRequest_ = 0;
    bool copyRedrawPosted_ = false;
    tMailboxId mailbox_ = kNoMailbox;
    bool shutDownBeforeMailbox_ = false;
    tGroupManagerCore* core_ = nullptr;
    std::atomic<u8> keyTestFlag_{0};
};

tPackageGroupManager& GroupManager();

// The package task's body.
void GroupManagerTask();

// Posts a tMsgGMShutDown to the GroupManager (the window's close box, File > Exit,
// SIGINT, SIGTERM). The caller is inside interrupt enter and exit or a task. A request
// made while the unit still starts, before the task has its mailbox, is posted by the
// task itself once it has one: a shut-down is never lost.
void PostGroupManagerShutDown();
