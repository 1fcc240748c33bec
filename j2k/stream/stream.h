// Input of the decoder: the caller's read call-back (J2kReader), the stream over it
// (J2kStream, straight through or cached in blocks) and the reader view the parsers read
// fields through.
#pragma once

#include "j2k/api/j2k.h"
#include "kernel/types.h"

struct J2kMemory;

struct J2kReader {
    J2kMemory* memory;
    J2kReadFn read;
    void* context;
    i32 useCount;
};

J2kReader* J2kReaderCreate(J2kMemory* memory, J2kReadFn read, void* context);
void J2kReaderRetain(J2kReader* reader);
void J2kReaderRelease(J2kReader* reader);
// Bytes copied; 0 without a read call-back, and for positions past 4 GiB.
u32 J2kReaderRead(J2kReader* reader, void* dest, u64 position, u32 length);

inline constexpr u32 kJ2kStreamDirect = 0;
inline constexpr u32 kJ2kStreamCached = 1;
inline constexpr u32 kJ2kStreamBlockSize = 10240;

struct J2kStream {
    J2kMemory* memory;
    J2kReader* reader;
    u64 highest;      // highest position read so far: one past the last byte a read obtained
    u32 blockSize;
    u32 mode;
    u8** blocks;      // mode 1: block n holds input bytes n x size .. (n + 1) x size - 1
    u32 blockCount;   // slots of the block table
    u32* blockFill;   // bytes each cached block holds (short at the end of the input)
};

// Mode 0 or 1 (block size 0 gives 1024); another mode gives -100 (no block pool).
i32 J2kStreamCreate(J2kMemory* memory, J2kReader* reader, u32 mode, u32 blockSize, J2kStream** out);
void J2kStreamDestroy(J2kStream* stream);
// Copies up to length bytes from position; *copied is what the input held. -1 when a
// cache block cannot be made.
i32 J2kStreamRead(J2kStream* stream, void* dest, u64 position, u32 length, u32* copied);

// What the parsers read through: fields at explicit positions, most significant byte
// first. Fewer bytes than the field holds give -2.
struct J2kView {
    J2kMemory* memory;
    J2kStream* stream;
    i32 failure;  // sticky: -1 once a cache block could not be made
};

J2kView* J2kViewCreate(J2kMemory* memory, J2kStream* stream);
void J2kViewDestroy(J2kView* view);
i32 J2kReadU8(J2kView* view, u64 position, u8* out);
i32 J2kReadU16(J2kView* view, u64 position, u16* out);
i32 J2kReadU32(J2kView* view, u64 position, u32* out);
// Exactly length bytes, else -2.
i32 J2kReadBytes(J2kView* view, u64 position, void* dest, u32 length);
// As many bytes as the input holds, up to length.
i32 J2kReadSome(J2kView* view, u64 position, void* dest, u32 length, u32* copied);
// As J2kReadSome for readers that can only report a byte count: a failure counts as the
// end of the input and is kept in view->failure.
u32 J2kViewCopy(J2kView* view, void* dest, u64 position, u32 length);
