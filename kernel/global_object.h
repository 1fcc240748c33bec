// Global objects of the unit that need run-time work to be built.
//
// Nothing of the unit is built by the compiler's start-up code: every global is
// constant-initialised, and an object that needs run-time work (a host lock with a
// destructor, a string, a thread) lives in a tGlobal that its initializer entry builds
// (the ordered list in app/initializers.cpp; tests build them through the layer
// functions in kernel/kernel_globals.h and its siblings). So the order of building is the
// list's, never the linker's or the first caller's.
//
// In debug builds a tGlobal used before its entry ran aborts with the object's name.
#pragma once

#include "kernel/types.h"

#include <new>
#include <type_traits>
#include <utility>

// Runs the registered destructors in the reverse order of registration, once each, and
// forgets them. Only while no task thread exists (tests, tools): with one, nothing runs
// and the result is false. The emulator itself never calls it: it leaves with _exit.
// each (optional) sees each object's name just before its destructor runs.
bool RunGlobalDestructors(void (*each)(const char* name) = nullptr);

// Registered destructors not yet run.
u32 GlobalDestructorCount();

// Registers an object's destructor for RunGlobalDestructors. Aborts when the table is full.
void RegisterGlobalDestructor(const char* name, void (*destroy)(void* object), void* object);

// Prints "global object used before its initializer ran: <name>" and aborts.
[[noreturn]] void GlobalUsedBeforeBuilt(const char* name);

template <class T>
class tGlobal {
public:
    constexpr explicit tGlobal(const char* name) : name_(name) {}
    tGlobal(const tGlobal&) = delete;
    tGlobal& operator=(const tGlobal&) = delete;

    // Builds the object (the entry's work) and registers its destructor. A second call
    // leaves the built object as it is.
    template <class... A>
    T& Build(A&&... args) {
        if (built_) return *Object();
        ::new (static_cast<void*>(storage_)) T(std::forward<A>(args)...);
        built_ = true;
        if constexpr (!std::is_trivially_destructible_v<T>) RegisterGlobalDestructor(name_, &Destroy, this);
        return *Object();
    }

    T& operator*() { return Get(); }
    T* operator->() { return &Get(); }
    T& Get() {
#ifndef NDEBUG
        if (!built_) GlobalUsedBeforeBuilt(name_);
#endif
        return *Object();
    }
    bool IsBuilt() const { return built_; }
    const char* Name() const { return name_; }

private:
    static void Destroy(void* self) {
        auto* g = static_cast<tGlobal*>(self);
        g->Object()->~T();
        g->built_ = false;
    }
    T* Object() { return std::launder(reinterpret_cast<T*>(storage_)); }

    alignas(T) unsigned char storage_[sizeof(T)] = {};
    bool built_ = false;
    const char* name_;
};
