/*
 * Packs each client call into a message and posts it to the EventGenerator's mailbox, so the work
 * is done later on that task. A result of 0 therefore says that the request was queued, not that
 * it was carried out.
 */
#include "services/event_generator/package_event_generator.h"

#include "kernel/mailbox_registry.h"
#include "services/event_generator/record_io.h"

template <class T>
i32 tPackageEventGenerator::PostToServer(tMessageRef<T>& message) {
    // The callers do not check NewMessage's result, because a message that could not be made
    // leaves the reference empty and is caught here.
    if (!message) return kEventGeneratorNoMemory;
    return tMailboxRegistry::Post(packageMailbox, message, kPostTimeoutMs);
}

i32 tPackageEventGenerator::RequestPulseUpdate(u32 intervalMs, tMailboxId requester) {
    tMessageRef<tMsgEGRequestPulseUpdate> m;
    NewMessage(m, intervalMs, requester);
    return PostToServer(m);
}

i32 tPackageEventGenerator::CancelPulseUpdate(u32 intervalMs, tMailboxId requester) {
    tMessageRef<tMsgEGCancelPulseUpdate> m;
    NewMessage(m, intervalMs, requester);
    return PostToServer(m);
}

i32 tPackageEventGenerator::RequestDelayedCallback(u32 delayMs, u16 cookie, tMailboxId requester) {
    tMessageRef<tMsgEGRequestDelayedCallback> m;
    NewMessage(m, delayMs, cookie, requester);
    return PostToServer(m);
}

i32 tPackageEventGenerator::CancelDelayedCallback(u16 cookie, tMailboxId requester) {
    tMessageRef<tMsgEGCancelDelayedCallback> m;
    NewMessage(m, cookie, requester);
    return PostToServer(m);
}

i32 tPackageEventGenerator::RedrawEvent(u32 eventId) {
    tMessageRef<tMsgEGRedrawEvent> m;
    NewMessage(m, eventId);
    return PostToServer(m);
}

i32 tPackageEventGenerator::SetDemoMode(u8 mode) {
    tPackedOptions content;
    // One u8, the same layout that GetDemoMode decodes.
    content << mode;
    WriteEventGeneratorRecord(kDemoModeRecord, content);
    tMessageRef<tMsgEGSetDemoMode> m;
    NewMessage(m, mode);
    return PostToServer(m);
}
