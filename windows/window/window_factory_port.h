// The one way windows come into being: the window factory makes the window of an identity
// and gives it its handle. The GroupManager opens windows through it, a window opened from
// another registers through it, and tests install one of their own.
#pragma once

#include "kernel/handle.h"
#include "kernel/heap_object.h"
#include "windows/window/window_types.h"

class tWindow;

// What a window is opened with (tMsgGMOpenWindow's counted parameter object): a base for
// the factory's own records.
class tWindowParameters : public tHeapObject {
public:
    virtual ~tWindowParameters() = default;
};

// CreateWindow's results.
enum : u32 { kWindowCreated = 0, kWindowNoMemory = 1, kWindowNoClass = 4 };

class tWindowFactoryPort {
public:
    virtual ~tWindowFactoryPort() = default;
    // The window of the identity, registered, its handle in `window` (one use): 0; 4 when
    // no class makes that identity; 1 when the heap or the handle table is exhausted.
    virtual u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window) = 0;
    // A window built elsewhere (opened from another window) gets its handle number and a
    // handle (one use) in `handle`. False when refused.
    virtual bool RegisterWindow(tWindow& window, tHandle& handle) = 0;
};

// The installed factory (null: none, every identity has no class).
void SetWindowFactory(tWindowFactoryPort* factory);
tWindowFactoryPort* WindowFactory();

// The window a handle names; null without one.
tWindow* WindowOfHandle(const tHandle& handle);
