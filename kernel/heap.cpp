// Interim heap: a bump allocator over the arena, so that other folders can build and run
// while the binned allocator is written. Frees only update the statistics.
#include "kernel/heap.h"

#include "kernel/kernel_lock.h"
#include "kernel/trace.h"

#include <cstring>
#include <sys/mman.h>

namespace {

u8* gBase = nullptr;
u8* gEnd = nullptr;
u8* gTop = nullptr;
u32 gInUse = 0;
u32 gPeak = 0;
tFreeSomeMemoryHook gHook = nullptr;

struct tHeader {
    u32 size;
    u32 pad[2];
    i32 ref;
};
static_assert(sizeof(tHeader) == 16);

bool EnsureArena() {
    if (gBase) return true;
    void* p = mmap(nullptr, kHeapArenaBytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    gBase = gTop = static_cast<u8*>(p);
    gEnd = gBase + kHeapArenaBytes;
    return true;
}

void* Take(size_t size) {
    if (!EnsureArena()) return nullptr;
    if (size > kHeapArenaBytes) return nullptr;
    size_t total = (size + sizeof(tHeader) + 15) & ~size_t(15);
    if (size_t(gEnd - gTop) < total) return nullptr;
    auto* h = reinterpret_cast<tHeader*>(gTop);
    gTop += total;
    h->size = u32(total);
    h->ref = -1;
    gInUse += u32(total);
    if (gInUse > gPeak) gPeak = gInUse;
    return h + 1;
}

void Give(void* p) {
    auto* h = static_cast<tHeader*>(p) - 1;
    gInUse -= h->size;
}

} // namespace

void* MemAlloc(size_t size) {
    tKernelLockGuard lock;
    void* p = Take(size);
    if (!p) DbgPrintf("malloc failure --> returning 0!!");
    return p;
}

void MemFree(void* p) {
    if (!p) {
        DbgPrintf("Null pointer delete.");
        return;
    }
    tKernelLockGuard lock;
    Give(p);
}

void* ArenaAlloc(size_t size) { return MemAlloc(size); }
void ArenaFree(void* p) { MemFree(p); }

size_t MemUsableSize(const void* p) {
    return static_cast<const tHeader*>(p)[-1].size - sizeof(tHeader);
}

void* ArenaRealloc(void* p, size_t size) {
    if (!p) return ArenaAlloc(size);
    void* q = ArenaAlloc(size);
    if (!q) return nullptr;
    size_t old = MemUsableSize(p);
    std::memcpy(q, p, old < size ? old : size);
    ArenaFree(p);
    return q;
}

void* ArenaCalloc(size_t n, size_t m) {
    if (m && n > SIZE_MAX / m) return nullptr;
    void* p = ArenaAlloc(n * m);
    if (p) std::memset(p, 0, n * m);
    return p;
}

i32 HeapFitSlack(u32 n) {
    tKernelLockGuard lock;
    return i32(gEnd - gTop) - i32((n + 11) & ~7u);
}

u32 HeapBytesInUse() { return gInUse; }
u32 HeapPeakBytesInUse() { return gPeak; }
u32 HeapReserveBytes() { return u32(gTop - gBase); }
u32 HeapReservePeak() { return u32(gTop - gBase); }

void HeapArenaBounds(const u8** base, const u8** end) {
    *base = gBase;
    *end = gEnd;
}

bool IsInHeapArena(const void* p) {
    auto* b = static_cast<const u8*>(p);
    return gBase && b >= gBase && b < gEnd;
}

void SetFreeSomeMemoryHook(tFreeSomeMemoryHook hook) { gHook = hook; }
