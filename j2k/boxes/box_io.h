// How the box parser reaches its input and its memory: the handle fills one of these
// from its stream and memory record, tests from a byte array.
#pragma once

#include "kernel/types.h"

struct J2kBoxIo {
    // Copies up to length bytes at input position pos into dst; returns how many were
    // copied (fewer at the end of the input, 0 beyond it).
    u32 (*read)(void* context, u8* dst, u64 pos, u32 length);
    void* readContext;
    // A block of size bytes, or null; release(null) does nothing.
    void* (*allocate)(void* context, u32 size);
    void (*release)(void* context, void* block);
    void* memoryContext;
};

// Fields of one box, read big-endian at explicit positions and never past end: a read
// that reaches past end or past the input gives -50.
struct J2kBoxCursor {
    const J2kBoxIo* io;
    u64 pos;
    u64 end;
};

i32 J2kBoxReadBytes(J2kBoxCursor* cursor, u8* dst, u32 length);
i32 J2kBoxReadU8(J2kBoxCursor* cursor, u32* value);
i32 J2kBoxReadU16(J2kBoxCursor* cursor, u32* value);
i32 J2kBoxReadU32(J2kBoxCursor* cursor, u32* value);
// A big-endian value of 1 to 8 bytes.
i32 J2kBoxReadUnsigned(J2kBoxCursor* cursor, u32 bytes, u64* value);
// Advances without reading (-50 past end).
i32 J2kBoxSkip(J2kBoxCursor* cursor, u64 length);
