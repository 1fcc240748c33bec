// The one way windows come into being: the window factory makes the window of an identity
// and gives it its handle. The GroupManager opens windows through it, a window opened from
// another registers through it, and tests install one of their own.
#pragma once

#include "kernel/handle.h"
#include "kernel/heap_object.h"
#include "windows/window/window_types.h"

class tWindow;
struct tWindowFactorySettings;

// The kinds of creation parameters (there is no RTTI: each kind names itself).
enum : u32 {
    kWindowParametersOther = 0,
    kWindowParametersLayoutItem = 1, // tLayoutItemParameters: a pane of a stored page
    kWindowParametersMenuRow = 2,    // tMenuRowParameters: a row of a menu window
    kWindowParametersSonarTuning = 4, // tSonarTuningParameters: the sonar test's tuning form
    kWindowParametersAdjustSonar = 5, // tAdjustSonarParameters: the adjust dialog's opener
};

// What a window is opened with (tMsgGMOpenWindow's counted parameter object): a base for
// the factory's own records. Whoever opens a window may hand any kind with any identity
// (a stored page names any identity for its panes), so a class reads its parameters
// through ParametersOf, never by a plain cast.
class tWindowParameters : public tHeapObject {
public:
    virtual ~tWindowParameters() = default;
    virtual u32 Kind() const { return kWindowParametersOther; }
};

// The parameters as the kind T (which names its kKind), or null when they are of another
// kind or none.
template <class T> T* ParametersOf(tWindowParameters* parameters) {
    return parameters && parameters->Kind() == T::kKind ? static_cast<T*>(parameters) : nullptr;
}
template <class T> const T* ParametersOf(const tWindowParameters* parameters) {
    return parameters && parameters->Kind() == T::kKind ? static_cast<const T*>(parameters) : nullptr;
}

// CreateWindow's results: made; the heap or the handle table exhausted (test factories);
// no class makes the identity, or building the window failed; the window was refused a
// handle (then released).
enum : u32 { kWindowCreated = 0, kWindowNoMemory = 1, kWindowNoClass = 4, kWindowNoHandle = 5 };

class tWindowFactoryPort {
public:
    virtual ~tWindowFactoryPort() = default;
    // The window of the identity, registered, its handle in `window` (one use): 0; else
    // one of the results above and `window` empty.
    virtual u32 CreateWindow(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window) = 0;
    // A window built elsewhere (opened from another window) gets its handle number and a
    // handle (one use) in `handle`. False when refused.
    virtual bool RegisterWindow(tWindow& window, tHandle& handle) = 0;
    // A window this factory registered let go of its last handle (its release hook): its
    // handle number names nothing from now on. So a factory outlives the windows it
    // registered.
    virtual void ForgetWindow(tWindow& /*window*/) {}
    // A component the factory waits for became ready (component type: 6 DataStorage,
    // 9 Graphics, 10 GroupManager); the GroupManager task passes the notices on.
    virtual void OnComponentReady(u32 /*type*/) {}
    // The factory's active settings (record 26) into `out`; false for a factory without.
    virtual bool ActiveSettings(tWindowFactorySettings& /*out*/) { return false; }
};

// The installed factory (null: none, every identity has no class).
void SetWindowFactory(tWindowFactoryPort* factory);
tWindowFactoryPort* WindowFactory();

// The window a handle names; null without one.
tWindow* WindowOfHandle(const tHandle& handle);
