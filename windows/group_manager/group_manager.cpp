#include "windows/group_manager/group_manager.h"

#include "host/startup/exit_flag.h"
#include "host/startup/package_row_placeholder.h"
#include "host/display/screen_buffer.h"
#include "kernel/kernel_lock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "windows/key_server/key_server.h"

#include <atomic>

namespace {

constinit tPackageGroupManager gGroupManager;
constinit std::atomic<void (*)()> gPowerOff{nullptr};

void PowerOff() {
    if (void (*routine)() = gPowerOff.load()) {
        routine();
    } else {
        RequestExit();
    }
}

void Handle(tMessageRef<>& message) {
    const tMessage* m = message.Get();
    if (m->packageId == kKeyServerPackageId && m->messageId == kMsgKYKeyDown) {
        DbgPrintf("key down %u", unsigned(static_cast<const tMsgKYKeyDown*>(m)->keyCode));
    } else if (m->packageId == kKeyServerPackageId && m->messageId == kMsgKYKeyUp) {
        DbgPrintf("key up %u", unsigned(static_cast<const tMsgKYKeyUp*>(m)->keyCode));
    } else if (m->packageId == kGroupManagerPackageId && m->messageId == kMsgGMShutDown) {
        DbgPrintf("shut down");
        PowerOff();
    } else if (m->packageId == kGroupManagerPackageId && m->messageId == kMsgGMRequestRedraw) {
        gGroupManager.OnRedraw();
    } else {
        AnswerRequestWithError(message);
    }
}

} // namespace

tPackageGroupManager& GroupManager() { return gGroupManager; }

void tPackageGroupManager::RequestPowerDown(u32 request) {
    bool wake = false;
    {
        tKernelLockGuard lock;
        pendingRequest_ = request;
        if (request == kScreenCopyRequest && !redrawPending_) {
            redrawPending_ = true;
            wake = true;
        }
    }
    if (!wake) return;
    tMessageRef<tMsgGMRequestRedraw> redraw;
    if (NewMessage(redraw, 2u)) tMailboxRegistry::Post(Mailbox(), redraw, kPostTimeoutMs);
}

u32 tPackageGroupManager::PendingRequest() const {
    tKernelLockGuard lock;
    return pendingRequest_;
}

tMailboxId tPackageGroupManager::Mailbox() const {
    tKernelLockGuard lock;
    return mailbox_;
}

void tPackageGroupManager::SetMailbox(tMailboxId id) {
    tKernelLockGuard lock;
    mailbox_ = id;
}

void tPackageGroupManager::OnRedraw() {
    {
        tKernelLockGuard lock;
        if (!redrawPending_) return;
        redrawPending_ = false;
        if (pendingRequest_ == kScreenCopyRequest) pendingRequest_ = 0;
    }
    // Nothing draws yet: the frame shown is flushed again, which serves a Screen Copy.
    UpdateLcdFrame(GetLcdPixels());
}

void tPackageGroupManager::SetPowerOffRoutine(void (*routine)()) { gPowerOff.store(routine); }

void tPackageGroupManager::ResetForTests() {
    tKernelLockGuard lock;
    startMode_ = 0;
    pendingRequest_ = 0;
    redrawPending_ = false;
    mailbox_ = kNoMailbox;
}

void GroupManagerTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("GroupManager: no memory for its mailbox");
        return;
    }
    gGroupManager.SetMailbox(mailbox->Id());
    RegisterPackageMailbox(kGroupManagerPackageId, mailbox->Id());
    KeyServer().AddListener(0, mailbox->Id());
    DbgPrintf("start mode %u", unsigned(gGroupManager.StartMode()));
    TaskLoopHook(-1);
    while (true) {
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        Handle(message);
    }
}

void PostGroupManagerShutDown() {
    tMessageRef<tMsgGMShutDown> message;
    if (NewMessage(message)) tMailboxRegistry::Post(GroupManager().Mailbox(), message, kPostTimeoutMs);
}
