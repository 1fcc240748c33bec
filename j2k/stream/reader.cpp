/*
 * Wraps the caller's read call-back in a reference-counted record, which starts at one reference
 * and is freed by the release that drops the last.
 */
#include "j2k/memory/memory.h"
#include "j2k/stream/stream.h"

J2kReader* J2kReaderCreate(J2kMemory* memory, J2kReadFn read, void* context) {
    auto* reader = static_cast<J2kReader*>(J2kAlloc(memory, sizeof(J2kReader)));
    if (reader == nullptr) return nullptr;
    reader->memory = memory;
    reader->read = read;
    reader->context = context;
    reader->useCount = 1;
    return reader;
}

void J2kReaderRetain(J2kReader* reader) {
    if (reader != nullptr) ++reader->useCount;
}

void J2kReaderRelease(J2kReader* reader) {
    if (reader == nullptr || --reader->useCount > 0) return;
    J2kRelease(reader->memory, reader);
}

u32 J2kReaderRead(J2kReader* reader, void* dest, u64 position, u32 length) {
    constexpr u64 kInputLimit = 0x100000000ull; // the call-back takes 32-bit offsets
    if (reader == nullptr || reader->read == nullptr || length == 0 || position >= kInputLimit)
        return 0;
    // Clips a read across the 4 GiB end: at position 0xFFFFFFF0, 16 bytes at most are asked for.
    if (length > kInputLimit - position) length = static_cast<u32>(kInputLimit - position);
    u32 copied = reader->read(dest, static_cast<u32>(position), length, reader->context);
    // A call-back reporting more than was asked must not make callers count bytes beyond dest.
    return copied < length ? copied : length;
}
