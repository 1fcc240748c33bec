/*
 * Creates windows by identity and keeps the table that leads from handle numbers to live windows.
 * Creation finds the class's maker, builds the window and passes it to AssignHandle, which enters
 * it in the table, attaches the handle and sets the number. CallWindow looks a number up there,
 * and ForgetWindow takes the window out again. The table, the serial counter and the settings copy
 * share one mutex.
 */
#include "windows/window_factory/window_factory_server.h"

#include "kernel/trace.h"
#include "windows/window_factory/screen_window_making.h"

namespace {

// Holds the server's mutex, then (for creation) its creation lock, for a scope. A caller
// the mutex refuses (an interrupt, a thread that is not the running task) holds nothing
// and does nothing.
class tServerLocks {
public:
    tServerLocks(tMutex& mutex, tMutex* creation) : mutex_(mutex), creation_(creation) {
        held_ = mutex_.Lock();
        // A creation lock that was not obtained is dropped from the record, so the destructor does
        // not unlock it.
        if (held_ && creation_ && !creation_->Lock()) creation_ = nullptr;
    }
    ~tServerLocks() {
        if (!held_) return;
        if (creation_) creation_->Unlock();
        mutex_.Unlock();
    }
    bool Held() const { return held_; }
    tServerLocks(const tServerLocks&) = delete;
    tServerLocks& operator=(const tServerLocks&) = delete;

private:
    tMutex& mutex_;
    tMutex* creation_;
    bool held_ = false;
};

} // namespace

// The server word is 0 for the active server and 1 for an inactive one, which keeps their numbers
// apart although both count serials from 0.
tWindowFactoryServer::tWindowFactoryServer(u8 active, const tWindowClassTable& classes)
    : classes_(classes), handleServer_(active ? 0 : 1), active_(active) {}

u32 tWindowFactoryServer::CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters,
                                       tHandle& window) {
    // Emptied before anything can fail, so the early error returns leave the caller no old window.
    window.Release();
    // The mutex stays held through AssignHandle, which locks it again: it has to admit its holder
    // a second time.
    tServerLocks locks(mutex_, &creationLock_);
    if (!locks.Held()) return kWindowNoClass;
    const tWindowClassRow* row = FindWindowClass(classes_, identity);
    const tWindowMaker maker = row ? WindowClassMaker(*row) : nullptr;
    if (!maker) return kWindowNoClass;

    tWindowMaking making = ScreenWindowMaking(identity, this, parameters);
    making.className = row->name;
    tWindow* made = maker(making);
    if (!made) {
        DbgPrintf("window factory: no memory for %s", row->name);
        return kWindowNoClass;
    }
    // From here a failure must undo the window as well, since no handle owns it yet.
    const u32 result = AssignHandle(*made, window);
    if (result != kWindowCreated) {
        // Half made: it goes, and the caller gets nothing.
        window.Release();
        made->SetHandleId({});
        DeleteResourceObject(made);
    }
    return result;
}

u32 tWindowFactoryServer::AssignHandle(tWindow& window, tHandle& handle) {
    tServerLocks lock(mutex_, nullptr);
    if (!lock.Held()) return kWindowNoHandle;
    // Ready: its construction got everything it needed (the drawing stream last).
    if (!window.Stream()) return kWindowNoClass;
    const tWindowHandleId id{handleSlot_, handleServer_, serial_};
    // The row comes before the handle because either can lack room. With serial 7, a failed Attach
    // frees the row again and 7 goes to the next window; only success moves the counter to 8.
    if (!Remember(id, &window)) return kWindowNoHandle;
    if (tResourceHandle::Attach(&window, handle) != 0) {
        Remember(id, nullptr);
        return kWindowNoHandle;
    }
    window.SetHandleId(id);
    ++serial_;
    return kWindowCreated;
}

bool tWindowFactoryServer::RegisterWindow(tWindow& window, tHandle& handle) {
    return AssignHandle(window, handle) == kWindowCreated;
}

void tWindowFactoryServer::ForgetWindow(tWindow& window) {
    // Refused (a release outside a task), the number stays until the window is gone; a
    // release there is a fault of its own, reported by the mutex.
    tServerLocks lock(mutex_, nullptr);
    if (!lock.Held()) return;
    // Rows are blanked, not removed, so Remember can fill them again.
    for (u32 i = 0; i < numbered_.Count(); ++i) {
        tNumbered* n = numbered_.At(i);
        if (n->window == &window) *n = tNumbered{};
    }
}

bool tWindowFactoryServer::CallWindow(const tWindowHandleId& handle, u32 event, u32 word1, u32 word2) {
    // Declared outside the block so that the reference outlasts the mutex and holds the window
    // while it handles the event.
    tWindowRef window;
    {
        tServerLocks lock(mutex_, nullptr);
        if (lock.Held()) window.Assign(Find(handle));
    }
    if (!window) return false;
    window->HandleEvent(event, word1, word2);
    return true;
}

bool tWindowFactoryServer::ActiveSettings(tWindowFactorySettings& out) {
    out = Settings();
    return true;
}

void tWindowFactoryServer::SetSettings(const tWindowFactorySettings& settings) {
    tServerLocks lock(mutex_, nullptr);
    settings_ = settings;
}

tWindowFactorySettings tWindowFactoryServer::Settings() {
    tServerLocks lock(mutex_, nullptr);
    // The copy is made before the lock is released, so the caller gets a record no other task is
    // halfway through writing.
    return settings_;
}

bool tWindowFactoryServer::GraphicsReady() {
    tServerLocks lock(mutex_, nullptr);
    return graphicsReady_ != 0;
}

bool tWindowFactoryServer::GroupManagerReady() {
    tServerLocks lock(mutex_, nullptr);
    return groupManagerReady_ != 0;
}

u32 tWindowFactoryServer::NumberedWindowCount() {
    tServerLocks lock(mutex_, nullptr);
    u32 n = 0;
    for (u32 i = 0; i < numbered_.Count(); ++i) n += numbered_.At(i)->window != nullptr;
    return n;
}

u32 tWindowFactoryServer::NumberTableBytes() {
    tServerLocks lock(mutex_, nullptr);
    return numbered_.Capacity() * u32(sizeof(tNumbered));
}

// A null window frees the number's row.
bool tWindowFactoryServer::Remember(const tWindowHandleId& id, tWindow* window) {
    // One loop, two searches: with a window it looks for the first free row, without one for the
    // row bearing the number.
    for (u32 i = 0; i < numbered_.Count(); ++i) {
        tNumbered* n = numbered_.At(i);
        if (window ? n->window == nullptr : n->id == id) {
            *n = window ? tNumbered{id, window} : tNumbered{};
            return true;
        }
    }
    // Reached with a window only when no row is free, so the table grows then; freeing an unknown
    // number returns false.
    return window && numbered_.Append(tNumbered{id, window});
}

tWindow* tWindowFactoryServer::Find(const tWindowHandleId& id) const {
    // Slot -1 is also what blanked rows carry, so it must never count as a match.
    if (id.slot == -1) return nullptr;
    for (u32 i = 0; i < numbered_.Count(); ++i) {
        const tNumbered* n = numbered_.At(i);
        if (n->window && n->id == id) return n->window;
    }
    return nullptr;
}
