// A counted reference to a heap block: the holder owns one reference, which it drops on
// destruction or reassignment (through ReleaseRef with the block's deleter).
//
// Assignment follows the one pattern of the system: under the kernel lock add a
// reference to the new block, store it, release the old one (its deleter runs after the
// lock was left). Blocks outside the heap arena (static or stack objects) are held
// without counting.
#pragma once

#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

#include <type_traits>

template <class T, tDeleter Deleter>
class tCountedRef {
public:
    tCountedRef() = default;
    explicit tCountedRef(T* p) { Assign(p); }
    tCountedRef(const tCountedRef& other) { Assign(other.p_); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    tCountedRef(const tCountedRef<U, Deleter>& other) { Assign(other.Get()); }
    ~tCountedRef() { Reset(); }

    tCountedRef& operator=(const tCountedRef& other) {
        Assign(other.p_);
        return *this;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    tCountedRef& operator=(const tCountedRef<U, Deleter>& other) {
        Assign(other.Get());
        return *this;
    }

    // Holds `p` (one more reference) and drops what was held before.
    void Assign(T* p) {
        KernelLock();
        if (p == p_) {
            KernelUnlock();
            return;
        }
        AddRef(p);
        T* old = p_;
        p_ = p;
        ReleaseRef(old, Deleter);
    }
    void Reset() { Assign(nullptr); }

    // Moves the held reference into `to` (this becomes null) without counting.
    template <class U>
    void MoveTo(tCountedRef<U, Deleter>& to) {
        to.Reset();
        KernelLock();
        to.Adopt(p_);
        p_ = nullptr;
        KernelUnlock();
    }
    // Takes over a reference the caller already owns (no count change).
    void Adopt(T* p) { p_ = p; }

    T* Get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

private:
    T* p_ = nullptr;
};
