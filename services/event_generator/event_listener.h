// What the EventGenerator needs of a listener (a window): the event ids it wants, a
// way to hand it one of them, and a counted reference that keeps it alive while a
// broadcast holds it outside the EventGenerator's lock.
#pragma once

#include "kernel/types.h"

class tEventListener {
public:
    // The listener's event ids, in its order, and their count (0 or more). The list does
    // not change while the listener is registered.
    virtual const u32* ListenedEvents(i16* count) const = 0;
    // Runs the listener's command operation with the event id under the listener's own
    // lock (a window takes its owner lock and calls its command hook). Called on the
    // EventGenerator task with the EventGenerator's lock released, so it may call back
    // into the EventGenerator.
    virtual void HandleCommandLocked(u32 eventId) = 0;
    // One more counted reference (taken under the EventGenerator's lock: it must not
    // block or take a task mutex), and its release (taken without that lock); the last
    // release may destroy the listener.
    virtual void RetainListener() = 0;
    virtual void ReleaseListener() = 0;

protected:
    ~tEventListener() = default;
};
