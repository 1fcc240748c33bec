/*
 * Turns the GroupManager's timer hooks into EventGenerator client calls. A start or stop only
 * posts a message; the call-back arrives later as a message, from which the third hook recovers
 * the id.
 */
#include "services/event_generator/group_manager_timers.h"

#include "services/event_generator/package_event_generator.h"
#include "windows/group_manager/group_manager_hooks.h"

namespace {

bool RequestCallback(u32 delayMs, u16 id, tMailboxId requester) {
    // True means the request was posted; whether the server accepted the timer does not come back.
    return tPackageEventGenerator().RequestDelayedCallback(delayMs, id, requester) == 0;
}

void CancelCallback(u16 id, tMailboxId requester) {
    tPackageEventGenerator().CancelDelayedCallback(id, requester);
}

// Cookies the GroupManager hands out are 16-bit; a wider one is none of its timers.
bool CallbackId(const tMessage& message, u16* id) {
    if (message.packageId != kEventGeneratorPackageId || message.messageId != kMsgEGDelayedCallback) return false;
    const u32 cookie = static_cast<const tMsgEGDelayedCallback&>(message).cookie;
    // Cookie 0x10005 is refused here; cutting it to 16 bits would pass it off as timer 5.
    if (cookie > 0xFFFFu) return false;
    *id = u16(cookie);
    return true;
}

} // namespace

void InstallGroupManagerTimers() {
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.requestCallback = &RequestCallback;
    hooks.cancelCallback = &CancelCallback;
    hooks.callbackId = &CallbackId;
    SetGroupManagerHooks(hooks);
}
