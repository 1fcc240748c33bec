#include "kernel/resource_registry.h"

#include "kernel/kernel_lock.h"

namespace {

struct tEntry {
    const tResourceObject* object;
    tResourceKind kind;
};

// Static storage: the registry exists before the heap and never changes the heap's
// figures; entries [0, gCount) are in use.
constinit tEntry gEntries[kResourceRegistrySize] = {};
constinit u32 gCount = 0;

// Index of the object's entry, or gCount when it has none. Under the kernel lock.
u32 Find(const tResourceObject* object) {
    u32 i = 0;
    while (i < gCount && gEntries[i].object != object)
        ++i;
    return i;
}

} // namespace

bool RegisterResource(tResourceObject* object, tResourceKind kind) {
    if (!object) return false;
    tKernelLockGuard guard;
    if (Find(object) < gCount) return true;
    if (gCount == kResourceRegistrySize) return false;
    gEntries[gCount++] = tEntry{object, kind};
    return true;
}

void UnregisterResource(const tResourceObject* object) {
    if (!object) return;
    tKernelLockGuard guard;
    const u32 i = Find(object);
    if (i == gCount) return;
    gEntries[i] = gEntries[--gCount]; // the last entry takes the freed place
}

tResourceObject* LookupResource(const tHandle& handle, tResourceKind kind) {
    tResourceObject* object = handle.Object();
    if (!object) return nullptr;
    tKernelLockGuard guard;
    const u32 i = Find(object);
    return i < gCount && gEntries[i].kind == kind ? object : nullptr;
}

u32 RegisteredResourceCount() {
    tKernelLockGuard guard;
    return gCount;
}
