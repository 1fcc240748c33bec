/*
 * Turns alarm messages into windows, time-outs and sound. The public calls only post a raise or an
 * acknowledgement, stamped with the clock, to the package's mailbox; HandleAlarmsMessage then does
 * the work on the stack of active alarms. After a push or removal, Publish copies the top id into
 * an atomic, which AcknowledgeTop reads on the caller's task. Time-outs come back as delayed
 * callbacks and find their alarm by cookie. Until AlarmsEntry has stored the mailbox, posts are
 * traced as lost.
 */
#include "services/alarms/alarms_package.h"

#include "host/identity/model.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/clock.h"
#include "kernel/mailbox.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/trace.h"
#include "services/alarms/alarm_rows.h"
#include "services/alarms/alarm_sound.h"
#include "services/alarms/alarm_stack.h"
#include "services/event_generator/event_generator_messages.h"
#include "services/event_generator/package_event_generator.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window_hooks.h"

#include <atomic>

namespace {

// Read from any task or interrupt: the switch, the package's mailbox (slot | sequence <<
// 16) and the top alarm the Exit hook acknowledges.
constexpr u32 kNoMailboxWord = kNoMailboxSlot;
constinit std::atomic<bool> gAlarmsOn{true};
constinit std::atomic<u32> gMailbox{kNoMailboxWord};
constinit std::atomic<i32> gTop{kNoAlarm};

// Touched only by the messages' handler, on the Initialization task.
constinit tAlarmStack gActive{};
constinit u16 gLastCookie = kNoTimeoutCookie;

// A family acknowledged by Exit stays quiet until a time (the fish alarms).
struct tQuiet {
    bool on = false;
    u32 untilMs = 0;
};
constinit tQuiet gQuiet[kAlarmFamilyCount]{};

// Slot and sequence share one word so that a single load gets a matching pair: 0x00020005 is slot
// 5, sequence 2.
tMailboxId MailboxOf(u32 word) { return tMailboxId{u16(word & 0xFFFF), u16(word >> 16)}; }
tMailboxId OwnMailbox() { return MailboxOf(gMailbox.load(std::memory_order_acquire)); }

void Publish() { gTop.store(gActive.Top(), std::memory_order_release); }

// Cookies 1..65535, 0 meaning none.
u16 NextCookie() {
    // After 65535 the u16 wraps to 0, which would read as no time-out, so counting goes on at 1.
    if (++gLastCookie == kNoTimeoutCookie) gLastCookie = 1;
    return gLastCookie;
}

// The switch and the sound option silence an alarm but do not refuse it: OnRaise has opened the
// window before it comes here.
void SoundTop() {
    const i32 top = gActive.Top();
    const tAlarmSound& sound = AlarmSound();
    if (top == kNoAlarm || !gAlarmsOn.load() || !sound.soundOn || !sound.soundOn() || !sound.play) return;
    sound.play(u32(top));
}

void StopSound() {
    if (const auto stop = AlarmSound().stop) stop();
}

void CancelTimeout(u32 alarmId) {
    const u16 cookie = gActive.Cookie(alarmId);
    if (cookie == kNoTimeoutCookie) return;
    tPackageEventGenerator().CancelDelayedCallback(cookie, OwnMailbox());
    // With the cookie forgotten, a callback already on its way finds no alarm in OnTimeout.
    gActive.SetCookie(alarmId, kNoTimeoutCookie);
}

// A fresh time-out; an earlier one still pending is cancelled (and would be ignored).
void ArmTimeout(u32 alarmId) {
    const u32 ms = AlarmRow(alarmId)->timeoutMs;
    if (ms == kUntilAcknowledged) return;
    CancelTimeout(alarmId);
    const u16 cookie = NextCookie();
    gActive.SetCookie(alarmId, cookie);
    tPackageEventGenerator().RequestDelayedCallback(ms, cookie, OwnMailbox());
}

bool Allowed(u32 alarmId) {
    const tAlarmRow* row = AlarmRow(alarmId);
    return row && (!row->gated || GetModelCapabilityByte(0) != 0);
}

// Needs a built-in id, since the row is not checked for null: OnRaise calls Allowed first, and the
// other callers pass active alarms.
tAlarmFamily FamilyOf(u32 alarmId) { return AlarmRow(alarmId)->family; }

// The active alarm whose window stands for this one: itself, or one of its family.
i32 ShownFor(u32 alarmId) {
    if (gActive.IsActive(alarmId)) return i32(alarmId);
    const tAlarmFamily family = FamilyOf(alarmId);
    // Alarms of kOwn share nothing: 0 and 1 both have it, yet each gets its own window.
    if (family == tAlarmFamily::kOwn) return kNoAlarm;
    for (u32 i = 0; i < gActive.Count(); ++i)
        if (FamilyOf(gActive.At(i)) == family) return i32(gActive.At(i));
    return kNoAlarm;
}

// True for a raise of a family still quiet after Exit.
bool Quiet(u32 alarmId, u32 atMs) {
    tQuiet& quiet = gQuiet[u32(FamilyOf(alarmId))];
    if (!quiet.on) return false;
    // Judged by the time of the raise. A fish alarm acknowledged at 10000 is quiet until 13000: a
    // raise stamped 12000 is dropped, one stamped 13500 goes through.
    if (!ClockReached(atMs, quiet.untilMs)) return true;
    // Dropped at the first raise past the time, so the old time is not compared again.
    quiet.on = false;
    return false;
}

void OnRaise(u32 alarmId, u32 atMs) {
    if (!Allowed(alarmId)) {
        DbgPrintf("alarm %u refused", unsigned(alarmId));
        return;
    }
    if (Quiet(alarmId, atMs)) return;
    // With fish alarm 3 showing, a raise of 5 gives 3 here, so no second window opens and no sound
    // starts. For an alarm that stays until acknowledged, ArmTimeout returns at once and the
    // repeat changes nothing.
    if (const i32 shown = ShownFor(alarmId); shown != kNoAlarm) {
        // Its window is open already: only its time-out starts again.
        ArmTimeout(u32(shown));
        return;
    }
    DbgPrintf("alarm %u raised", unsigned(alarmId));
    // The result needs no check: Allowed has passed the id and ShownFor found it not active.
    gActive.Push(alarmId);
    Publish();
    tInterfaceGroupManager().OpenWindow(tWindowIdent{kAlarmWindowGroup, alarmId});
    // Must follow Push, because the cookie lives in the alarm's stack entry and SetCookie does
    // nothing without one.
    ArmTimeout(alarmId);
    SoundTop();
}

// Closes an active alarm's window; when it was the one sounding, its sound stops and the
// alarm below takes over.
void Close(u32 alarmId) {
    // Read before Remove, which changes the top. An alarm closed from below the top leaves the
    // playing sound alone.
    const bool wasTop = gActive.Top() == i32(alarmId);
    gActive.Remove(alarmId);
    Publish();
    tInterfaceGroupManager().CloseWindow(tWindowIdent{kAlarmWindowGroup, alarmId});
    if (!wasTop) return;
    StopSound();
    SoundTop();
}

void OnAcknowledge(u32 alarmId, u32 atMs) {
    // Exit pressed twice before the first message is handled can post the same id twice; the
    // second ends here and does not lengthen the quiet time.
    if (!gActive.IsActive(alarmId)) return;
    DbgPrintf("alarm %u acknowledged", unsigned(alarmId));
    // Must come before Close, which removes the entry that holds the cookie.
    CancelTimeout(alarmId);
    Close(alarmId);
    if (const tAlarmFamily family = FamilyOf(alarmId); family != tAlarmFamily::kOwn)
        gQuiet[u32(family)] = tQuiet{true, atMs + AlarmRow(alarmId)->timeoutMs};
}

void OnTimeout(u32 cookie) {
    // Without this check the cast would cut 65537 to 1, which may be another alarm's cookie.
    if (cookie > 0xFFFF) return;
    const i32 alarmId = gActive.FindByCookie(u16(cookie));
    if (alarmId == kNoAlarm) return; // acknowledged, or raised again since
    DbgPrintf("alarm %u timed out", unsigned(alarmId));
    gActive.SetCookie(u32(alarmId), kNoTimeoutCookie);
    Close(u32(alarmId));
}

void HandleAlarmsMessage(tMessageRef<>& message) {
    const tMessage& m = *message;
    // The casts below rest on both ids together, as a message number alone does not name a type
    // across packages.
    if (m.packageId == kAlarmsPackageId && m.messageId == kMsgALRaise) {
        const auto& raise = static_cast<const tMsgALRaise&>(m);
        OnRaise(raise.alarmId, raise.atMs);
    } else if (m.packageId == kAlarmsPackageId && m.messageId == kMsgALAcknowledge) {
        const auto& acknowledge = static_cast<const tMsgALAcknowledge&>(m);
        OnAcknowledge(acknowledge.alarmId, acknowledge.atMs);
    } else if (m.packageId == kEventGeneratorPackageId && m.messageId == kMsgEGDelayedCallback) {
        OnTimeout(static_cast<const tMsgEGDelayedCallback&>(m).cookie);
    } else {
        AnswerRequestWithError(message);
    }
}

template <class T> void PostToPackage(u32 alarmId) {
    const tMailboxId mailbox = OwnMailbox();
    if (mailbox.slot == kNoMailboxSlot) {
        DbgPrintf("alarm %u lost: no Alarms package", unsigned(alarmId));
        return;
    }
    tMessageRef<T> message;
    // The clock is read here, on the caller's task, so waiting in the mailbox does not shift the
    // time. A failure is only traced; the caller is not told and nothing is retried.
    if (!NewMessage(message, alarmId, ClockMilliseconds()) || tMailboxRegistry::Post(mailbox, message, kPostTimeoutMs) != 0)
        DbgPrintf("alarm %u lost", unsigned(alarmId));
}

} // namespace

void tPackageAlarms::SetAlarmsOn(bool on) { gAlarmsOn.store(on); }

void tPackageAlarms::Raise(u32 alarmId) { PostToPackage<tMsgALRaise>(alarmId); }

void tPackageAlarms::AcknowledgeTop() {
    // The top may have changed by the time the message is handled; OnAcknowledge then ignores an
    // alarm no longer active.
    const i32 top = gTop.load(std::memory_order_acquire);
    if (top != kNoAlarm) PostToPackage<tMsgALAcknowledge>(u32(top));
}

void tPackageAlarms::Acknowledge(u32 alarmId) { PostToPackage<tMsgALAcknowledge>(alarmId); }

i32 tPackageAlarms::TopAlarm() { return gTop.load(std::memory_order_acquire); }

void AlarmsEntry(tPackageStartRecord& record) {
    tMailbox* mailbox = new tMailbox;
    if (!mailbox) {
        DbgPrintf("No memory for the package mailbox of package %u", unsigned(kAlarmsPackageId));
        return;
    }
    RegisterPackageMailbox(kAlarmsPackageId, mailbox->Id());
    if (record.sharedMailbox) mailbox->RedirectTo(record.sharedMailbox->Id());
    const tMailboxId id = mailbox->Id();
    // Stored after the redirection, with release order, so a task that loads this id also sees the
    // mailbox set up.
    gMailbox.store(u32(id.slot) | u32(id.sequence) << 16, std::memory_order_release);
    record.slot = id.slot;
    record.handler = &HandleAlarmsMessage;
}

// Writes the handler's plain state directly, so it must not run while a message is being handled.
// It closes no windows and cancels no pending time-outs.
void ResetAlarms() {
    gAlarmsOn.store(true);
    gMailbox.store(kNoMailboxWord);
    gActive.Clear();
    gTop.store(kNoAlarm);
    gLastCookie = kNoTimeoutCookie;
    for (tQuiet& quiet : gQuiet) quiet = tQuiet{};
    UseAudioForAlarms();
    // Read, changed and written back, so the other hooks keep their values.
    tWindowHooks hooks = WindowHooks();
    hooks.acknowledgeTopAlarm = &tPackageAlarms::AcknowledgeTop;
    hooks.alarmWindowClosed = &tPackageAlarms::Acknowledge;
    SetWindowHooks(hooks);
}
