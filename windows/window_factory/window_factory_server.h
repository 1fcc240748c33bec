// tWindowFactoryServer: the window factory (package and component 21). It turns a window
// identity into a window of the class its table names, gives every window a handle
// number through which other packages reach it (CallWindow), waits until storage,
// graphics and the GroupManager are ready before the first group opens, and keeps the
// active copy of its settings record. It has no task: callers from any task call it
// directly under its mutex (CreateWindow also under its creation lock, in that order).
//
// Where the files are: window_factory_server.cpp (creation, handle numbers, CallWindow,
// settings copy), window_factory_ready.cpp (the ready gate), window_classes.cpp (the
// table), default_pages.cpp (the stored default pages), window_factory_servers.cpp (the
// unit's two instances).
#pragma once

#include "kernel/growable_array.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window_factory/window_classes.h"
#include "windows/window_factory/window_factory_settings.h"

inline constexpr u32 kWindowFactoryPackageId = 21;

// Component types of the ready notices the factory waits for.
enum : u32 { kReadyDataStorage = 6, kReadyGraphics = 9, kReadyGroupManager = 10 };

class tWindowFactoryServer : public tWindowFactoryPort {
public:
    // `active` 0: a server that makes windows but ignores the ready notices.
    explicit tWindowFactoryServer(u8 active, const tWindowClassTable& classes = UnitWindowClasses());
    ~tWindowFactoryServer() override = default;
    tWindowFactoryServer(const tWindowFactoryServer&) = delete;
    tWindowFactoryServer& operator=(const tWindowFactoryServer&) = delete;

    // ---- tWindowFactoryPort ---------------------------------------------------------------
    // The class of the identity built on the GroupManager's screen and owner lock (a pane
    // of group 0 at its tLayoutItemParameters' place), then given its handle. 0; 4 when
    // no class makes the identity or the heap could not build it; 5 when the window was
    // refused a handle: it is released then and `window` stays empty.
    u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window) override;
    // The handle assignment: a window that is not ready (its construction lacked memory)
    // gets none, nor one that the handle check refuses (no room for the handle or for its
    // number); else its handle number is the server's pair and the next serial.
    bool RegisterWindow(tWindow& window, tHandle& handle) override;
    void ForgetWindow(tWindow& window) override;
    void OnComponentReady(u32 type) override;
    bool ActiveSettings(tWindowFactorySettings& out) override;

    // The handle assignment with its result: 0, 4 (not ready) or 5 (refused).
    u32 AssignHandle(tWindow& window, tHandle& handle);

    // Hands the window of the handle number the event (tWindow::HandleEvent) with its two
    // words. The window is found, and a reference to it taken, under the server's mutex;
    // the dispatcher (which takes the owner lock) runs after the mutex is left. False
    // when no window has that number (never given, or released since).
    bool CallWindow(const tWindowHandleId& handle, u32 event, u32 word1, u32 word2);

    // The active settings copy, under the mutex.
    void SetSettings(const tWindowFactorySettings& settings);
    tWindowFactorySettings Settings();

    // The ready flags (for the record), and the number of windows that have a number.
    bool Active() const { return active_ != 0; }
    bool GraphicsReady();
    bool GroupManagerReady();
    u32 NumberedWindowCount();
    // Bytes the table of handle numbers holds: it keeps its largest size, reusing the
    // rows of released windows.
    u32 NumberTableBytes();

    // The first word of every handle number this server gives.
    static constexpr i16 kHandleSlot = i16(kWindowFactoryPackageId);

private:
    struct tNumbered {
        tWindowHandleId id;
        tWindow* window = nullptr;
    };
    // Under the mutex.
    bool Remember(const tWindowHandleId& id, tWindow* window);
    tWindow* Find(const tWindowHandleId& id) const;
    // The start-up sequence once all three flags are set (window_factory_ready.cpp).
    void RunReadySequence();

    tMutex mutex_;
    tMutex creationLock_;
    const tWindowClassTable& classes_;
    // The server's handle pair, then the serial counter.
    i16 handleSlot_ = kHandleSlot;
    u16 handleServer_ = 0;
    u32 serial_ = 0;
    u8 active_ = 0;
    u8 groupManagerReady_ = 0;
    u8 graphicsReady_ = 0;
    u8 dataStorageReady_ = 0;
    tWindowFactorySettings settings_;
    tGrowableArray<tNumbered> numbered_;
};
