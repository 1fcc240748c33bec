// The Tests package's entry, run once by the Initialization task, and the handler of its
// mailbox's messages there.
#include "factory/tests_package/tests_package.h"

#include "host/identity/board.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/timer.h"
#include "kernel/trace.h"
#include "services/event_generator/event_generator_messages.h"

namespace {

// The timer's pass hands the nominal 11.70 V; the monitor averages what the board
// measures instead, so that a healthy emulated unit reads a healthy supply.
void TimerTick(u32, u32 mode) { tTestsServer::Tick(u32(GetBoardSupplyVoltage()), mode); }

} // namespace

void TestsEntry(tPackageStartRecord& record) {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("No memory for the package mailbox of package %u", unsigned(kTestsPackageId));
        return;
    }
    tTestsServer::SetMailbox(mailbox->Id());
    // Redirected before the subscription, whose notice may be posted at once.
    if (record.sharedMailbox) mailbox->RedirectTo(record.sharedMailbox->Id());
    ComponentServer().SubscribePrimary(kEventGeneratorPackageId, mailbox->Id());
    RegisterPackageMailbox(kTestsPackageId, mailbox->Id());
    record.slot = mailbox->Id().slot;
    record.handler = &TestsMessageHandler;
    SetTestsTickHook(&TimerTick);
}

void TestsMessageHandler(tMessageRef<>& message) {
    if (!message) return;
    const tMessage& m = *message;
    // The package serves no request of its own: a requester hears so at once rather than
    // waiting out its time-out.
    if (AnswerRequestWithError(message)) return;
    if (m.packageId == kEventGeneratorPackageId && m.messageId == kMsgEGDelayedCallback) {
        tTestsServer::OnDelayedCallback(u16(static_cast<const tMsgEGDelayedCallback&>(m).cookie));
    } else if (m.packageId == kComponentServerPackageId && m.messageId == kMsgCPNewPrimaryComponent &&
               static_cast<const tMsgCPComponent&>(m).type == kEventGeneratorPackageId) {
        tTestsServer::OnEventGeneratorReady();
    }
}
