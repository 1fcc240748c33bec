#include "services/event_generator/window_listeners.h"

#include "kernel/heap_object.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"
#include "services/event_generator/event_generator_server.h"
#include "services/event_generator/package_event_generator.h"
#include "windows/window/window.h"
#include "windows/window/window_hooks.h"

namespace {

class tWindowListener final : public tHeapObject, public tEventListener {
public:
    explicit tWindowListener(tWindow& window) : window_(&window) {}

    tWindow* Window() const { return window_.Get(); }

    const u32* ListenedEvents(i16* count) const override {
        *count = i16(window_->EventIdCount());
        return window_->EventIds();
    }
    void HandleCommandLocked(u32 eventId) override { window_->HandleCommandLocked(eventId, 0); }
    // The listener's own references are counted under the kernel lock; ReleaseRef leaves it.
    void RetainListener() override {
        tKernelLockGuard lock;
        AddRef(this);
    }
    void ReleaseListener() override {
        KernelLock();
        ReleaseRef(this, &DeleteObject<tWindowListener>);
    }

private:
    tWindowRef window_;
};

// The listed windows' listener objects, each holding one reference of the list's, at most
// as many as the EventGenerator lists.
constinit tWindowListener* gListed[kMaxEventListeners] = {};

bool AddWindowListener(tWindow& window) {
    tWindowListener* listener = new tWindowListener(window);
    if (!listener) return false;
    listener->RetainListener(); // the list's own reference
    i32 slot = -1;
    {
        tKernelLockGuard lock;
        for (i32 i = 0; i < kMaxEventListeners && slot < 0; ++i)
            if (!gListed[i]) slot = i;
        if (slot >= 0) gListed[slot] = listener;
    }
    if (slot >= 0 && EventGenerator().AddListener(listener)) return true;
    if (slot >= 0) {
        tKernelLockGuard lock;
        gListed[slot] = nullptr;
    }
    listener->ReleaseListener();
    return false;
}

void RemoveWindowListener(tWindow& window) {
    tWindowListener* listener = nullptr;
    {
        tKernelLockGuard lock;
        for (tWindowListener*& listed : gListed) {
            if (!listed || listed->Window() != &window) continue;
            listener = listed;
            listed = nullptr;
            break;
        }
    }
    if (!listener) return;
    EventGenerator().RemoveListener(listener);
    // A broadcast may still hold it; the last release lets go of the window's memory.
    listener->ReleaseListener();
}

} // namespace

void InstallWindowListeners() {
    tWindowHooks hooks = WindowHooks();
    hooks.addListener = &AddWindowListener;
    hooks.removeListener = &RemoveWindowListener;
    // Posted: the EventGenerator task tells the listeners, never the caller's task.
    hooks.broadcastEvent = [](u32 eventId) { tPackageEventGenerator().RedrawEvent(eventId); };
    SetWindowHooks(hooks);
}
