/*
 * Keeps the state that other tasks share with the GroupManager task, and holds that task's body.
 * The mailbox id, the pending request and their flags change under the kernel lock; calls about
 * the screen, the owner lock and the focus go on to the core, with empty answers until there is
 * one. The task makes its mailbox and core, publishes both, then starts and serves. A shut-down is
 * posted to the mailbox or, before there is one, left as a flag that SetMailbox hands to the task.
 */
#include "windows/group_manager/group_manager.h"

#include "host/startup/exit_flag.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/trace.h"
#include "windows/group_manager/group_manager_core.h"

#include <atomic>

namespace {

constinit tPackageGroupManager gGroupManager;
constinit std::atomic<void (*)()> gPowerOff{nullptr};

} // namespace

tPackageGroupManager& GroupManager() { return gGroupManager; }

void tPackageGroupManager::RequestPowerDown(u32 request) {
    bool post = false;
    {
        tKernelLockGuard lock;
        pendingRequest_ = request;
        // One redraw serves all copies asked for until ScreenCopyServed clears the flag: two
        // requests in a row post one message.
        if (request == kScreenCopyRequest && !copyRedrawPosted_) {
            copyRedrawPosted_ = true;
            post = true;
        }
    }
    // The message is made and posted after the lock's scope has ended; the decision taken under it
    // stays in the local flag.
    if (!post) return;
    tMessageRef<tMsgGMRequestRedraw> redraw;
    if (NewMessage(redraw, kRedrawWholeScreen)) tMailboxRegistry::Post(Mailbox(), redraw, kPostTimeoutMs);
}

void tPackageGroupManager::ScreenCopyServed() {
    tKernelLockGuard lock;
    copyRedrawPosted_ = false;
    // A power request recorded since the copy was asked for has replaced the value and must stay.
    if (pendingRequest_ == kScreenCopyRequest) pendingRequest_ = 0;
}

tMailboxId tPackageGroupManager::Mailbox() const {
    tKernelLockGuard lock;
    return mailbox_;
}

bool tPackageGroupManager::SetMailbox(tMailboxId id) {
    tKernelLockGuard lock;
    mailbox_ = id;
    // Storing the id and taking the flag under one lock leaves no gap: a shut-down request sees
    // either the mailbox or a flag still to be read here.
    const bool early = shutDownBeforeMailbox_;
    shutDownBeforeMailbox_ = false;
    return early;
}

bool tPackageGroupManager::KeepShutDownUntilMailbox(tMailboxId& mailbox) {
    tKernelLockGuard lock;
    mailbox = mailbox_;
    if (mailbox_ != kNoMailbox) return false;
    shutDownBeforeMailbox_ = true;
    return true;
}

tHandle tPackageGroupManager::Screen() const { return core_ ? core_->Screen() : tHandle(); }

tMutex* tPackageGroupManager::OwnerLock() const { return core_ ? core_->OwnerLock() : nullptr; }

u16 tPackageGroupManager::GetFocusedWindowIndex() const { return core_ ? core_->FocusedWindowIndex() : 0; }

void tPackageGroupManager::SetPowerOffRoutine(void (*routine)()) { gPowerOff.store(routine); }

void tPackageGroupManager::RunPowerOff() {
    if (void (*routine)() = gPowerOff.load()) {
        routine();
    } else {
        RequestExit();
    }
}

void tPackageGroupManager::ResetForTests() {
    tKernelLockGuard lock;
    startMode_ = 0;
    pendingRequest_ = 0;
    copyRedrawPosted_ = false;
    keyTestFlag_ = 0;
    mailbox_ = kNoMailbox;
    shutDownBeforeMailbox_ = false;
    // A task of an earlier kernel may still point at its state: it is left to it.
    core_ = nullptr;
}

void GroupManagerTask() {
    tMailbox* mailbox = new tMailbox;
    tGroupManagerCore* core = mailbox ? new tGroupManagerCore(mailbox) : nullptr;
    if (!core) {
        DbgPrintf("GroupManager: no memory for its mailbox");
        return;
    }
    // From here on PostGroupManagerShutDown finds a mailbox, so the call below posts and does not
    // set the flag again.
    const bool shutDownAsked = gGroupManager.SetMailbox(mailbox->Id());
    gGroupManager.SetCore(core);
    // The request waits in the mailbox behind nothing: the task serves it once started.
    if (shutDownAsked) PostGroupManagerShutDown();
    core->Start();
    core->Serve();
}

void PostGroupManagerShutDown() {
    tMailboxId mailbox;
    if (GroupManager().KeepShutDownUntilMailbox(mailbox)) return;
    tMessageRef<tMsgGMShutDown> message;
    if (NewMessage(message)) tMailboxRegistry::Post(mailbox, message, kPostTimeoutMs);
}
