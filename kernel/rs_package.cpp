/*
 * Takes messages from a mailbox that the task registers with the component server and routes them
 * by id to two handlers whose bodies are empty.
 */
#include "kernel/rs_package.h"

#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/task.h"

namespace {

void OnAddClient(const tMsgRS&) {}
void OnDecClient(const tMsgRS&) {}

} // namespace

bool RSPackageDispatch(const tMessage* message) {
    if (!message || message->packageId != kRSPackageId) return false;
    // The package id test has to come first: it is the ground for treating the message as a tMsgRS
    // without a run-time check.
    const auto& m = *static_cast<const tMsgRS*>(message);
    switch (message->messageId) {
    case kMsgRSAddClient: OnAddClient(m); return true;
    case kMsgRSDecClient: OnDecClient(m); return true;
    default: return false;
    }
}

void RSPackageTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) return;
    ComponentServer().RegisterComponent(kRSPackageId, kDefaultComponentPrecedence, mailbox->Id());
    TaskLoopHook(-1);
    for (;;) {
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) == 0) RSPackageDispatch(message.Get());
    }
}
