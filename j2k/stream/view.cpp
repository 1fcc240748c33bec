/*
 * Gives the parsers big-endian fields and byte runs at explicit positions of a stream. The field
 * readers go through J2kReadBytes, which turns a short count into an error, and that in turn goes
 * through J2kReadSome, where stream failures are recorded in the view. The view borrows its
 * stream: destroying the view frees only the view.
 */
#include "j2k/api/results.h"
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

J2kView* J2kViewCreate(J2kMemory* memory, J2kStream* stream) {
    auto* view = static_cast<J2kView*>(J2kAlloc(memory, sizeof(J2kView)));
    if (view == nullptr) return nullptr;
    view->memory = memory;
    view->stream = stream;
    view->failure = kJ2kOk;
    return view;
}

void J2kViewDestroy(J2kView* view) {
    if (view != nullptr) J2kRelease(view->memory, view);
}

i32 J2kReadSome(J2kView* view, u64 position, void* dest, u32 length, u32* copied) {
    i32 result = J2kStreamRead(view->stream, dest, position, length, copied);
    // Written on failure only, so a later good read does not clear it. A short read is not
    // recorded.
    if (result != kJ2kOk) view->failure = result;
    return result;
}

u32 J2kViewCopy(J2kView* view, void* dest, u64 position, u32 length) {
    u32 copied = 0;
    J2kReadSome(view, position, dest, length, &copied);
    return copied;
}

i32 J2kReadBytes(J2kView* view, u64 position, void* dest, u32 length) {
    u32 copied = 0;
    i32 result = J2kReadSome(view, position, dest, length, &copied);
    if (result != kJ2kOk) return result;
    // On a short read, dest already holds the bytes that were there.
    return copied == length ? kJ2kOk : kJ2kShortRead;
}

namespace {

i32 ReadField(J2kView* view, u64 position, u32 size, u32* out) {
    u8 bytes[4] = {};
    i32 result = J2kReadBytes(view, position, bytes, size);
    if (result != kJ2kOk) return result;
    u32 value = 0;
    // The first byte ends up highest: 0x12, 0x34 gives 0x12, then 0x1234. The size must not exceed
    // the four bytes of the buffer.
    for (u32 i = 0; i < size; ++i)
        value = (value << 8) | bytes[i];
    *out = value;
    return kJ2kOk;
}

} // namespace

i32 J2kReadU8(J2kView* view, u64 position, u8* out) {
    u32 value = 0;
    i32 result = ReadField(view, position, 1, &value);
    if (result == kJ2kOk) *out = static_cast<u8>(value);
    return result;
}

i32 J2kReadU16(J2kView* view, u64 position, u16* out) {
    u32 value = 0;
    i32 result = ReadField(view, position, 2, &value);
    if (result == kJ2kOk) *out = static_cast<u16>(value);
    return result;
}

i32 J2kReadU32(J2kView* view, u64 position, u32* out) {
    return ReadField(view, position, 4, out);
}
