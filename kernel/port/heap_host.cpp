/*
 * Obtains the heap's address range from mmap and the page size from sysconf, falling back to 4096
 * bytes.
 */
#include "kernel/port/heap_host.h"

#include <sys/mman.h>
#include <unistd.h>

void* ReserveHeapAddressSpace(size_t bytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}

u32 HostPageSize() {
    long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? u32(size) : 4096u;
}
