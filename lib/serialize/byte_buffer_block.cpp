#include "lib/serialize/byte_buffer_block.h"

#include "kernel/heap.h"
#include "kernel/kernel_lock.h"
#include "kernel/ref.h"

namespace lib {

namespace {
// Nothing in the unit comes near this; it keeps size arithmetic far from overflow.
constexpr size_t kLargestBlock = 64u << 20;
} // namespace

u8* NewCountedBlock(size_t bytes) {
    if (bytes > kLargestBlock) return nullptr;
    void* p = MemAlloc(bytes == 0 ? 1 : bytes);
    if (!p) return nullptr;
    KernelLock();
    AddRef(p);
    KernelUnlock();
    return static_cast<u8*>(p);
}

void ReleaseCountedBlock(u8* block) {
    if (!block) return;
    KernelLock();
    ReleaseRef(block, DeletePlainBlock);
}

void RetainCountedBlock(u8* block) {
    if (!block) return;
    KernelLock();
    AddRef(block);
    KernelUnlock();
}

} // namespace lib
