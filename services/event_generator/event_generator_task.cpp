/*
 * Runs the EventGenerator's task: one mailbox is drained in a loop, and each message goes by
 * package and id to a call on the shared server object or to an installed hook. Requests from
 * other tasks, timer call-backs and the interval step are thus handled one after another on this
 * task. Own-package ids go through a table, the component notice triggers the start-up step, and
 * chosen sonar and flash notices are passed on. The mailbox must be registered and known to the
 * server before the loop starts, because the server addresses its own redraw pulse to it.
 */
#include "services/event_generator/event_generator_task.h"

#include "host/startup/package_row_placeholder.h"
#include "kernel/component_server.h"
#include "kernel/mailbox.h"
#include "kernel/task.h"
#include "kernel/timer.h"
#include "kernel/trace.h"
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/event_generator_server.h"

namespace {

constexpr u32 kSonarPackage = 18;
constexpr u32 kFlashPackage = 7;

using tHandler = void (*)(const tMessage& m);

void OnDelayedCallback(const tMessage& m) {
    const u32 cookie = static_cast<const tMsgEGDelayedCallback&>(m).cookie;
    // The redraw pulse gets the first look: it claims every cookie carrying its marker bit, even
    // an outdated one, so such cookies do not reach the sonar demo step, which gets the low 16
    // bits of the others.
    if (EventGenerator().OnRedrawPulseCallback(cookie)) return;
    if (auto step = EventGeneratorHooks().sonarDemoStep) step(u16(cookie));
}

void OnProcessInterval(const tMessage&) { EventGenerator().ProcessInterval(); }

void OnRequestPulse(const tMessage& m) {
    const auto& r = static_cast<const tMsgEGRequestPulseUpdate&>(m);
    EventGenerator().RequestPulseUpdate(r.intervalMs, r.requester);
}

void OnCancelPulse(const tMessage& m) {
    const auto& r = static_cast<const tMsgEGCancelPulseUpdate&>(m);
    EventGenerator().CancelPulseUpdate(r.intervalMs, r.requester);
}

void OnRequestCallback(const tMessage& m) {
    const auto& r = static_cast<const tMsgEGRequestDelayedCallback&>(m);
    EventGenerator().RequestDelayedCallback(r.delayMs, r.cookie, r.requester);
}

void OnCancelCallback(const tMessage& m) {
    const auto& r = static_cast<const tMsgEGCancelDelayedCallback&>(m);
    EventGenerator().CancelDelayedCallback(r.cookie, r.requester);
}

void OnRedrawEvent(const tMessage& m) {
    EventGenerator().BroadcastEvent(static_cast<const tMsgEGRedrawEvent&>(m).eventId);
}

void OnSetDemoMode(const tMessage& m) {
    if (auto hook = EventGeneratorHooks().setDemoMode) hook(static_cast<const tMsgEGSetDemoMode&>(m).mode);
}

// Built at compile time; ids left unset stay null, and the dispatcher takes null as no handler.
constexpr auto kHandlers = [] {
    struct {
        tHandler at[kEventGeneratorHandlerIds] = {};
    } table;
    table.at[kMsgEGDelayedCallback] = &OnDelayedCallback;
    table.at[kMsgEGProcessInterval] = &OnProcessInterval;
    table.at[kMsgEGRequestPulseUpdate] = &OnRequestPulse;
    table.at[kMsgEGCancelPulseUpdate] = &OnCancelPulse;
    table.at[kMsgEGRequestDelayedCallback] = &OnRequestCallback;
    table.at[kMsgEGCancelDelayedCallback] = &OnCancelCallback;
    table.at[kMsgEGRedrawEvent] = &OnRedrawEvent;
    table.at[kMsgEGSetDemoMode] = &OnSetDemoMode;
    return table;
}();

bool IsSourceNotice(const tMessage& m) {
    if (m.packageId == kSonarPackage) {
        switch (m.messageId) {
        case 0: case 1: case 2: case 3: case 30: case 53: return true;
        default: return false;
        }
    }
    if (m.packageId == kFlashPackage) {
        switch (m.messageId) {
        case 14: case 20: case 23: case 30: return true;
        default: return false;
        }
    }
    return false;
}

void HandToSources(const tMessage& m) {
    const tEventGeneratorHooks& hooks = EventGeneratorHooks();
    if (hooks.sonarSourceNotice) hooks.sonarSourceNotice(m);
    if (hooks.logRecorderNotice) hooks.logRecorderNotice(m);
    if (hooks.deviceListNotice) hooks.deviceListNotice(m);
}

} // namespace

bool DispatchEventGeneratorMessage(tMessageRef<>& message) {
    if (!message) return false;
    const tMessage& m = *message;
    // The bound keeps the table index in range: id 54 is looked up, while id 55 falls through to
    // the error answer at the end.
    if (m.packageId == kEventGeneratorPackageId && m.messageId < kEventGeneratorHandlerIds) {
        if (tHandler h = kHandlers.at[m.messageId]) {
            h(m);
            return true;
        }
        return false;
    }
    if (m.packageId == kComponentServerPackageId && m.messageId == kMsgCPNewPrimaryComponent) {
        // Our own registration announced: the start-up step, once.
        if (static_cast<const tMsgCPComponent&>(m).type != kEventGeneratorPackageId) return false;
        // A repeated notice returns false, because the server remembers that the step is done.
        return EventGenerator().RunStartUpStep();
    }
    if (IsSourceNotice(m)) {
        HandToSources(m);
        return true;
    }
    AnswerRequestWithError(message);
    return false;
}

void EventGeneratorTask() {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("EventGenerator: no memory for its mailbox");
        ServePackageMailbox(kNoPackageId, nullptr);
    }
    // The ComponentServer's queue size (128) is not kept: every mailbox holds up to the
    // post office's capacity.
    RegisterPackageMailbox(kEventGeneratorPackageId, mailbox->Id());
    EventGenerator().SetMailbox(mailbox->Id());
    SetTick20msHook(&tEventGeneratorServer::Tick20ms);
    // The notice comes back through this same mailbox, so the start-up step runs inside the loop
    // below, after the set-up here is finished.
    ComponentServer().SubscribePrimary(kEventGeneratorPackageId, mailbox->Id());
    TaskLoopHook(-1);
    while (true) {
        // Declared inside the loop so that its reference is dropped at the end of each turn,
        // before the next wait.
        tMessageRef<> message;
        if (mailbox->Receive(kWaitForever, message) != 0 || !message) continue;
        DispatchEventGeneratorMessage(message);
    }
}
