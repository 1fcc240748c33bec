// GroupManager (package 10, own task, priority 100): for now only what the front end and
// start-up need: the factory test start mode, the key messages of the KeyServer (traced),
// the screen-copy redraw and the shut-down request with the power-off sequence.
#pragma once

#include "kernel/mailbox_id.h"
#include "kernel/message.h"
#include "kernel/types.h"
#include "windows/group_manager/group_manager_messages.h"

inline constexpr u8 kGroupManagerPriority = 100;
inline constexpr u32 kGroupManagerStackBytes = 12000;

// Request kinds of RequestPowerDown.
enum : u32 { kPowerRequest = 1, kScreenCopyRequest = 2 };

class tPackageGroupManager {
public:
    // Factory test start mode (1 TEST, 2 LCDTEST, 3 TUNINGTEST); before the kernel runs.
    void SetTestMode(u32 mode) { startMode_ = mode; }
    u32 StartMode() const { return startMode_; }

    // 2 (Screen Copy): the next redraw flushes a frame into the screen buffer, which then
    // makes the copy. 1: a power or standby request is recorded. Callable inside
    // interrupts.
    void RequestPowerDown(u32 request);
    u32 PendingRequest() const;

    // The GroupManager's mailbox ({0xFFFF, 0} until its task made it).
    tMailboxId Mailbox() const;

    // The power-off sequence run on tMsgGMShutDown (the Tests package's, installed by
    // app/); without one the exit flag is set at once.
    static void SetPowerOffRoutine(void (*routine)());

    void ResetForTests();

    // Task side.
    void SetMailbox(tMailboxId id);
    void OnRedraw();

private:
    u32 startMode_ = 0;
    u32 pendingRequest_ = 0;
    bool redrawPending_ = false;
    tMailboxId mailbox_ = kNoMailbox;
};

tPackageGroupManager& GroupManager();

// The package task's body.
void GroupManagerTask();

// Posts a tMsgGMShutDown to the GroupManager (the window's close box, File > Exit,
// SIGINT, SIGTERM). The caller is inside interrupt enter and exit or a task.
void PostGroupManagerShutDown();
