// The listener table and the event broadcast.
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/server_lock.h"

namespace {

u32 RedrawScope(u32 eventId) {
    if (eventId == 3) return 1;
    if (eventId == 17) return 2;
    return 0;
}

bool Listens(const tEventListener& listener, u32 eventId) {
    i16 count = 0;
    const u32* ids = listener.ListenedEvents(&count);
    // A null list counts as empty, whatever the count says.
    for (i16 i = 0; ids && i < count; ++i)
        if (ids[i] == eventId) return true;
    return false;
}

} // namespace

bool tEventGeneratorServer::AddListener(tEventListener* listener) {
    if (!listener) return false;
    tServerScope scope(lock_);
    // A full table refuses the listener. Nothing looks for duplicates, so one added twice holds
    // two slots and each removal frees one.
    if (listenerCount_ >= kMaxEventListeners) return false;
    listeners_[listenerCount_++] = listener;
    return true;
}

void tEventGeneratorServer::RemoveListener(tEventListener* listener) {
    tServerScope scope(lock_);
    for (i16 i = 0; i < listenerCount_; ++i) {
        if (listeners_[i] != listener) continue;
        // The last entry fills the gap, so order is not kept: removing A from A, B, C leaves C, B.
        listeners_[i] = listeners_[listenerCount_ - 1];
        listeners_[--listenerCount_] = nullptr;
        return;
    }
}

i16 tEventGeneratorServer::ListenerCount() {
    tServerScope scope(lock_);
    return listenerCount_;
}

void tEventGeneratorServer::BroadcastEvent(u32 eventId) {
    // A copy, each held by a reference, so that listeners may register, leave or be
    // destroyed by their owners while the broadcast reaches them.
    tEventListener* copy[kMaxEventListeners];
    i16 count = 0;
    {
        tServerScope scope(lock_);
        count = listenerCount_;
        for (i16 i = 0; i < count; ++i) {
            copy[i] = listeners_[i];
            copy[i]->RetainListener();
        }
    }
    bool told = false;
    for (i16 i = 0; i < count; ++i) {
        // The copy is used, so a listener removed during the broadcast may still get this event.
        if (!Listens(*copy[i], eventId)) continue;
        copy[i]->HandleCommandLocked(eventId);
        // One redraw is requested per broadcast, after the first interested listener has handled
        // the event; with none interested there is no request.
        if (!told) {
            told = true;
            if (auto request = EventGeneratorHooks().requestRedraw) request(RedrawScope(eventId));
        }
    }
    // Listeners that did not want the event were retained too, so the whole copy is released.
    for (i16 i = 0; i < count; ++i) copy[i]->ReleaseListener();
}
