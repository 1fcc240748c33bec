/*
 * Gives a package its mailbox and a way to have it served. ServePackageMailbox loops for ever on
 * the calling task, while StartTasklessPackage redirects the mailbox into the shared one and
 * returns. PlaceholderMessageHandler can serve either way, answering certified requests with an
 * error.
 */
#include "host/startup/package_row_placeholder.h"

#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/task.h"
#include "kernel/trace.h"

i32 RegisterPackageMailbox(u32 packageId, tMailboxId mailbox) {
    return ComponentServer().RegisterComponent(packageId, kDefaultComponentPrecedence, mailbox);
}

// True means the message was a certified request, not that the answer arrived: a failed allocation
// or post still gives true.
bool AnswerRequestWithError(const tMessageRef<>& message) {
    if (!message || !message->IsRequest() || !message->IsCertified()) return false;
    // The cast relies on the IsCertified test above; other messages have no replyTo to read.
    tMailboxId replyTo = static_cast<const tCertifiedMessage*>(message.Get())->replyTo;
    tMessageRef<tMessageError> error;
    if (NewMessage(error, kPackageNotAvailable)) tMailboxRegistry::Post(replyTo, error, kPostTimeoutMs);
    return true;
}

void PlaceholderMessageHandler(tMessageRef<>& message) { AnswerRequestWithError(message); }

void ServePackageMailbox(u32 packageId, tPackageHandler handler) {
    tMailbox* mailbox = new tMailbox;
    // With kNoPackageId the mailbox is served but not registered with the ComponentServer.
    if (!mailbox) {
        DbgPrintf("No memory for the package mailbox");
    } else if (packageId != kNoPackageId) {
        RegisterPackageMailbox(packageId, mailbox->Id());
    }
    TaskLoopHook(-1);
    while (true) {
        if (!mailbox) {
            // Nothing to serve: wait for ever without using the CPU.
            tMailbox idle;
            idle.Receive(kWaitForever);
            continue;
        }
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        if (handler) handler(message);
    }
}

void StartTasklessPackage(tPackageStartRecord& record, u32 packageId, tPackageHandler handler) {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("No memory for the package mailbox of package %u", unsigned(packageId));
        return;
    }
    RegisterPackageMailbox(packageId, mailbox->Id());
    if (record.sharedMailbox) mailbox->RedirectTo(record.sharedMailbox->Id());
    // The slot is that of the package's own mailbox, not the shared one, so redirected messages
    // can still be matched to this handler.
    record.slot = mailbox->Id().slot;
    record.handler = handler;
}
