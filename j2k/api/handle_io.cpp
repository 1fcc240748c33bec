/*
 * Adapts the view and the memory record to the call-back records that the box and code-stream
 * layers take. Each adapter casts its context back to the type stored beside it, so function and
 * context must stay paired as they are here.
 */
#include "j2k/api/handle_io.h"

#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

namespace {

// The view is looked up at each read, so a view replaced by parameter 25 is used without wiring
// again.
u32 ReadHandle(void* context, u8* dest, u64 position, u32 length) {
    return J2kViewCopy(static_cast<J2kHandle*>(context)->view, dest, position, length);
}

u32 ReadView(void* context, u8* dest, u64 position, u32 length) {
    return J2kViewCopy(static_cast<J2kView*>(context), dest, position, length);
}

void* AllocateBox(void* context, u32 size) {
    return J2kAlloc(static_cast<J2kMemory*>(context), size);
}

void* AllocateCs(void* context, u64 size) {
    return J2kAlloc(static_cast<J2kMemory*>(context), size);
}

void Release(void* context, void* block) {
    J2kFreeBlock(static_cast<J2kMemory*>(context), &block);
}

} // namespace

void J2kWireLayerIo(J2kHandle* handle) {
    handle->boxIo = J2kBoxIo{ReadHandle, handle, AllocateBox, Release, handle->memory};
    handle->csInput = J2kCsInput{ReadHandle, handle};
    handle->csMemory = J2kCsAllocator{AllocateCs, Release, handle->memory};
}

J2kBoxIo J2kViewBoxIo(J2kView* view, J2kMemory* memory) {
    return J2kBoxIo{ReadView, view, AllocateBox, Release, memory};
}
