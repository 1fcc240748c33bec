/*
 * Serves memory from a single arena held by gCore, which EnsureArena sets up at the first request
 * that needs it. The kernel lock guards each use of gCore, while the arena bounds are also kept in
 * atomics so that address tests need no lock. MemAlloc asks a hook to free memory and tries again
 * before it fails; the Arena functions try once.
 */
#include "kernel/heap.h"

#include "kernel/heap_core.h"
#include "kernel/kernel_lock.h"
#include "kernel/port/heap_host.h"
#include "kernel/trace.h"

#include <atomic>

namespace {

// Constant-initialised and trivially destructible: usable from any static constructor
// or destructor and from threads still running at exit.
constinit tHeapCore gCore;
constinit std::atomic<const u8*> gArenaBase{nullptr};
constinit std::atomic<const u8*> gArenaEnd{nullptr};
constinit std::atomic<tFreeSomeMemoryHook> gFreeSomeMemory{nullptr};

// Called under the kernel lock.
bool EnsureArena() {
    // Failure is not remembered, so a later request tries to set up the arena again.
    if (gCore.IsReady()) return true;
    void* space = ReserveHeapAddressSpace(kHeapArenaBytes);
    if (!space || !gCore.Init(space, kHeapArenaBytes, HostPageSize())) {
        DbgPrintf("Heap: cannot reserve the arena");
        return false;
    }
    // A reader between the two stores sees a base but a null end, and IsInHeapArena answers false.
    // No block has been handed out by then.
    gArenaBase.store(static_cast<const u8*>(space), std::memory_order_release);
    gArenaEnd.store(static_cast<const u8*>(space) + kHeapArenaBytes, std::memory_order_release);
    return true;
}

void ReportBadFree(const char* who, void* p, tHeapCore::tFreeResult result) {
    if (result == tHeapCore::tFreeResult::kOutside)
        DbgPrintf("%s: %p is not in the heap arena - ignored", who, p);
    else if (result == tHeapCore::tFreeResult::kNotInUse)
        DbgPrintf("%s: %p is not a block in use - ignored", who, p);
}

void FreeLocked(const char* who, void* p) {
    if (!p) {
        DbgPrintf("Null pointer delete.");
        return;
    }
    tKernelLockGuard lock;
    ReportBadFree(who, p, gCore.Free(p));
}

} // namespace

void* MemAlloc(size_t size) {
    // Held through the whole loop, so the hook runs under the kernel lock too.
    tKernelLockGuard lock;
    if (!EnsureArena()) return nullptr;
    for (;;) {
        if (void* p = gCore.Allocate(size)) return p;
        // A request larger than the whole arena can never be served: do not empty the
        // block cache for it.
        if (size > gCore.Capacity()) break;
        DbgPrintf("malloc failure --> Flash.Cache.FreeSomeMemory()");
        tFreeSomeMemoryHook freeSome = gFreeSomeMemory.load(std::memory_order_acquire);
        // A true result leads to another attempt, so the hook must return false once it has
        // nothing left to free, or the loop would not end.
        if (!freeSome || !freeSome()) break;
    }
    DbgPrintf("malloc failure --> returning 0!!");
    return nullptr;
}

void MemFree(void* p) { FreeLocked("MemFree", p); }

void* ArenaAlloc(size_t size) {
    tKernelLockGuard lock;
    if (!EnsureArena()) return nullptr;
    return gCore.Allocate(size);
}

// Like free(): null is accepted silently (decoders hand it back on their error paths).
void ArenaFree(void* p) {
    if (p) FreeLocked("ArenaFree", p);
}

size_t MemUsableSize(const void* p) {
    tKernelLockGuard lock;
    return gCore.UsableSize(p);
}

void* ArenaRealloc(void* p, size_t size) {
    tKernelLockGuard lock;
    if (!EnsureArena()) return nullptr;
    // A bad pointer is reported and refused before the core tries to resize it. Null skips this
    // test and goes on to Reallocate.
    if (p && !gCore.IsBlockInUse(p)) {
        ReportBadFree("ArenaRealloc", p,
                      gCore.Contains(p) ? tHeapCore::tFreeResult::kNotInUse
                                        : tHeapCore::tFreeResult::kOutside);
        return nullptr;
    }
    return gCore.Reallocate(p, size);
}

void* ArenaCalloc(size_t n, size_t m) {
    tKernelLockGuard lock;
    if (!EnsureArena()) return nullptr;
    return gCore.AllocateZeroed(n, m);
}

i32 HeapFitSlack(u32 n) {
    tKernelLockGuard lock;
    // INT32_MIN tells the caller that there is no arena to measure against.
    if (!EnsureArena()) return INT32_MIN;
    return gCore.FitSlack(n);
}

u32 HeapBytesInUse() {
    tKernelLockGuard lock;
    return gCore.BytesInUse();
}

u32 HeapPeakBytesInUse() {
    tKernelLockGuard lock;
    return gCore.PeakBytesInUse();
}

u32 HeapReserveBytes() {
    tKernelLockGuard lock;
    // Counts committed bytes, not the address space of kHeapArenaBytes set aside for the arena.
    return gCore.CommittedBytes();
}

u32 HeapReservePeak() {
    tKernelLockGuard lock;
    return gCore.CommittedPeak();
}

void HeapArenaBounds(const u8** base, const u8** end) {
    // Either argument may be null when only one bound is wanted. Before the arena exists the
    // bounds come back null.
    if (base) *base = gArenaBase.load(std::memory_order_acquire);
    if (end) *end = gArenaEnd.load(std::memory_order_acquire);
}

bool IsInHeapArena(const void* p) {
    auto* b = static_cast<const u8*>(p);
    const u8* base = gArenaBase.load(std::memory_order_acquire);
    // The end itself is outside, and without an arena no pointer is inside.
    return base && b >= base && b < gArenaEnd.load(std::memory_order_acquire);
}

const char* HeapCheck() {
    tKernelLockGuard lock;
    // Before the arena exists there is nothing to check, so the result is null.
    return gCore.IsReady() ? gCore.Check() : nullptr;
}

void SetFreeSomeMemoryHook(tFreeSomeMemoryHook hook) {
    // A null hook turns the retry off, and MemAlloc then fails after its first attempt.
    gFreeSomeMemory.store(hook, std::memory_order_release);
}
