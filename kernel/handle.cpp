/*
 * Keeps two lifetimes apart: the shared use count decides when Destroy runs, while the references
 * to object and count block decide when their memory goes. Releasing a handle therefore drops the
 * use first and the references after it.
 */
#include "kernel/handle.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

namespace {

// Drops one use of `count` under the kernel lock; true when it reached 0.
bool DropOneUse(u16* count) {
    if (!count) return false;
    tKernelLockGuard lock;
    if (*count == 0) return false; // already destroyed: never twice
    // With three uses the count goes 2, 1, 0, and only the last drop returns true.
    return --*count == 0;
}

} // namespace

tHandle::tHandle(const tHandle& other) {
    SetObject(other.object_);
    SetUseCount(other.useCount_);
    AddUse();
}

bool tHandle::Make() {
    Release();
    u16* count = static_cast<u16*>(MemAlloc(sizeof(u16)));
    if (!count) return false;
    *count = 1;
    SetUseCount(count);
    return true;
}

void tHandle::Assign(const tHandle& other) {
    // Handles sharing a count block are left alone even if their objects differ, as they can after
    // tResourceHandle::Assign.
    if (&other == this || (useCount_ && useCount_ == other.useCount_)) return;
    DropUse();
    // Hold the other's references first: dropping ours may free what it points to.
    tResourceObject* object = other.object_;
    u16* count = other.useCount_;
    SetUseCount(count);
    SetObject(object);
    AddUse();
}

void tHandle::Release() {
    // Must come first, because it still needs both the count and the object.
    DropUse();
    SetUseCount(nullptr);
    SetObject(nullptr);
}

void tHandle::AddUse() {
    if (!useCount_) return;
    tKernelLockGuard lock;
    ++*useCount_;
}

void tHandle::DropUse() {
    if (DropOneUse(useCount_) && object_) object_->Destroy(); // outside the lock
}

u16 tHandle::Uses() const {
    if (!useCount_) return 0;
    tKernelLockGuard lock;
    return *useCount_;
}

void tHandle::SetObject(tResourceObject* object) {
    KernelLock();
    if (object == object_) {
        KernelUnlock();
        return;
    }
    AddRef(object);
    tResourceObject* old = object_;
    // Stored before the old reference is released, so the handle never points at an object that
    // the release may delete.
    object_ = object;
    ReleaseRef(old, DeleteResourceObject);
}

void tHandle::SetUseCount(u16* useCount) {
    KernelLock();
    if (useCount == useCount_) {
        KernelUnlock();
        return;
    }
    AddRef(useCount);
    u16* old = useCount_;
    useCount_ = useCount;
    ReleaseRef(old, DeletePlainBlock);
}

i32 tResourceHandle::Attach(tResourceObject* object, tHandle& handle) {
    // Allocated before anything is dropped, so a failure leaves the handle with its old object and
    // use.
    u16* count = static_cast<u16*>(MemAlloc(sizeof(u16)));
    if (!count) return 1;
    *count = 1;
    handle.DropUse();
    handle.SetUseCount(count);
    handle.SetObject(object);
    return 0;
}

i32 tResourceHandle::Assign(tHandle& target, const tHandle& source) {
    target.SetObject(source.object_);
    return 0;
}
