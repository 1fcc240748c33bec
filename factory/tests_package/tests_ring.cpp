// The ring of one-second samples: one chain of EventGenerator call-backs, each carrying
// the cookie the server expects next; a call-back with another cookie belongs to a dead
// chain and is dropped.
#include "factory/tests_package/tests_state.h"

#include "kernel/heap.h"
#include "kernel/mailbox_registry.h"
#include "services/event_generator/package_event_generator.h"
#include "services/serial/package_serial_server.h"
#include "windows/group_manager/group_manager.h"

namespace {

// The factory test's serial set-up: port 0 serves everything at 9600, port 2 at 9600.
void SetFactoryTestPortSettings() {
    tSerialPortSettings settings;
    // Starting from the current settings keeps any field not assigned below as it was.
    tPackageSerialServer::GetPortSettings(&settings);
    const u8 roles[kSerialPorts] = {7, 0, 0, 0};
    const u8 baudCodes[kSerialPorts] = {1, 0, 1, 0};
    for (int i = 0; i < kSerialPorts; ++i) {
        settings.roles[i] = roles[i];
        settings.baudCodes[i] = baudCodes[i];
    }
    settings.talkers = 0;
    tPackageSerialServer::SetPortSettings(settings);
}

u32 CurrentSample(u32 mode) {
    switch (mode) {
    case kSampleHeapBytes: return HeapBytesInUse();
    case kSampleMailboxes: return tMailboxRegistry::RegisteredCount();
    // An unknown mode still uses up a ring slot, with 0 in it.
    default: return 0;
    }
}

} // namespace

void tTestsServer::SetMailbox(tMailboxId mailbox) {
    tTestsLockGuard lock;
    TestsState().mailbox = mailbox;
}

tMailboxId tTestsServer::Mailbox() {
    tTestsLockGuard lock;
    return TestsState().mailbox;
}

void tTestsServer::OnEventGeneratorReady() {
    tTestsState& s = TestsState();
    u16 cookie;
    tMailboxId mailbox;
    u32 period;
    {
        tTestsLockGuard lock;
        // Advancing the cookie orphans a call-back still pending from an earlier chain, so a
        // repeated ready event leaves one chain running.
        cookie = ++s.cookie;
        mailbox = s.mailbox;
        period = s.callbackPeriod;
    }
    // Uses the copies taken under the lock, so the lock is not held during the call into the other
    // package.
    tPackageEventGenerator().RequestDelayedCallback(period, cookie, mailbox);
    if (GroupManager().StartMode() == 1) SetFactoryTestPortSettings();
}

void tTestsServer::OnDelayedCallback(u16 cookie) {
    tTestsState& s = TestsState();
    u16 next;
    tMailboxId mailbox;
    u32 period;
    {
        tTestsLockGuard lock;
        // After a reset, the ready event makes the cookie 1. The call-back carrying 1 is accepted
        // and requests 2; a second one carrying 1 stops here, recording nothing and requesting
        // nothing.
        if (cookie != s.cookie) return;
        next = ++s.cookie;
        mailbox = s.mailbox;
        period = s.callbackPeriod;
        // RecordSample takes the lock again while it is held here, so the mutex must allow its
        // owner to lock it twice.
        RecordSample();
    }
    tPackageEventGenerator().RequestDelayedCallback(period, next, mailbox);
}

u16 tTestsServer::CallbackCookie() {
    tTestsLockGuard lock;
    return TestsState().cookie;
}

void tTestsServer::RecordSample() {
    tTestsLockGuard lock;
    tTestsState& s = TestsState();
    // The index moves before the store, so it names the newest sample. The first sample after a
    // reset lands in slot 1; when the index wraps to slot 0 it meets the start, which moves to 1
    // and so stays on the oldest entry.
    s.writeIndex = u16((s.writeIndex + 1) % kSampleRingSize);
    if (s.writeIndex == s.startIndex) s.startIndex = u16((s.startIndex + 1) % kSampleRingSize);
    s.ring[s.writeIndex] = CurrentSample(s.sampleMode);
}

// The ring getters lock for one call each; a reader needing indices and samples from the same
// moment must hold this lock across them.
void tTestsServer::LockRing() { TestsParts()->lock.Lock(); }
void tTestsServer::UnlockRing() { TestsParts()->lock.Unlock(); }
u32 tTestsServer::SampleMode() { return TestsState().sampleMode; }
void tTestsServer::SetSampleMode(u32 mode) { TestsState().sampleMode = mode; }

u16 tTestsServer::RingWriteIndex() {
    tTestsLockGuard lock;
    return TestsState().writeIndex;
}

u16 tTestsServer::RingStartIndex() {
    tTestsLockGuard lock;
    return TestsState().startIndex;
}

u32 tTestsServer::RingSample(u32 index) {
    tTestsLockGuard lock;
    // The index is a raw slot, not an offset from the start index.
    return index < kSampleRingSize ? TestsState().ring[index] : 0;
}
