/*
 * Serves reads at arbitrary positions, either straight from the reader or through blocks that are
 * fetched on first touch and kept until the stream is destroyed. A cached read splits its range at
 * block boundaries, and each piece finds its block through two parallel tables, one of pointers
 * and one of fill counts. The end of the input is not an error: it shows as a short count with a
 * good result.
 */
#include "j2k/stream/stream.h"

#include <cstring>

#include "j2k/api/results.h"
#include "j2k/memory/memory.h"

namespace {

// Makes room for block index in the block table (new slots cleared).
i32 GrowTable(J2kStream* stream, u64 index) {
    if (index < stream->blockCount) return kJ2kOk;
    u64 count = index + 1;
    u64 bytes = 0;
    if (count > 0xFFFFFFFFull || !J2kSizeMul(count, sizeof(u8*), &bytes)) return kJ2kNoMemory;
    auto** blocks = static_cast<u8**>(J2kRealloc(stream->memory, stream->blocks, bytes));
    if (blocks == nullptr) return kJ2kNoMemory;
    stream->blocks = blocks;
    auto* fill =
        static_cast<u32*>(J2kRealloc(stream->memory, stream->blockFill, count * sizeof(u32)));
    if (fill == nullptr)
        return kJ2kNoMemory; // the larger pointer table stays; its new slots are empty
    stream->blockFill = fill;
    // Raised only once both tables have grown, so an index below blockCount is valid in either.
    stream->blockCount = static_cast<u32>(count);
    return kJ2kOk;
}

// The cached block holding position, fetched from the caller on first touch; null with
// *result 0 when the input ends before it.
const u8* TouchBlock(J2kStream* stream, u64 index, u32* fill, i32* result) {
    *result = kJ2kOk;
    if (index < stream->blockCount && stream->blocks[index] != nullptr) {
        *fill = stream->blockFill[index];
        return stream->blocks[index];
    }
    auto* block = static_cast<u8*>(J2kAlloc(stream->memory, stream->blockSize));
    if (block == nullptr) {
        *result = kJ2kNoMemory;
        return nullptr;
    }
    // The fetch comes before the table grows, so a position far past the end of the input does not
    // enlarge the tables.
    u32 got = J2kReaderRead(stream->reader, block, index * stream->blockSize, stream->blockSize);
    // The result stays good here. Nothing is cached, so a later touch asks the reader again.
    if (got == 0) {
        J2kRelease(stream->memory, block);
        return nullptr;
    }
    *result = GrowTable(stream, index);
    // The block is not in the table yet, so it has to be freed here.
    if (*result != kJ2kOk) {
        J2kRelease(stream->memory, block);
        return nullptr;
    }
    stream->blocks[index] = block;
    stream->blockFill[index] = got;
    *fill = got;
    return block;
}

} // namespace

i32 J2kStreamCreate(J2kMemory* memory, J2kReader* reader, u32 mode, u32 blockSize,
                    J2kStream** out) {
    *out = nullptr;
    if (mode != kJ2kStreamDirect && mode != kJ2kStreamCached)
        return kJ2kInconsistent; // mode 2 needs a block pool, which nothing here makes
    auto* stream = static_cast<J2kStream*>(J2kAllocZeroed(memory, sizeof(J2kStream)));
    if (stream == nullptr) return kJ2kNoMemory;
    stream->memory = memory;
    stream->reader = reader;
    // The stream holds its own reference, dropped in J2kStreamDestroy; the caller still has to
    // release its own.
    J2kReaderRetain(reader);
    stream->mode = mode;
    stream->blockSize = blockSize != 0 ? blockSize : 1024;
    *out = stream;
    return kJ2kOk;
}

void J2kStreamDestroy(J2kStream* stream) {
    if (stream == nullptr) return;
    J2kMemory* memory = stream->memory;
    for (u32 i = 0; i < stream->blockCount; ++i)
        J2kRelease(memory, stream->blocks[i]);
    J2kRelease(memory, stream->blocks);
    J2kRelease(memory, stream->blockFill);
    J2kReaderRelease(stream->reader);
    J2kRelease(memory, stream);
}

i32 J2kStreamRead(J2kStream* stream, void* dest, u64 position, u32 length, u32* copied) {
    *copied = 0;
    if (stream->mode == kJ2kStreamDirect) {
        *copied = J2kReaderRead(stream->reader, dest, position, length);
    } else {
        auto* out = static_cast<u8*>(dest);
        while (*copied < length) {
            u64 at = position + *copied;
            // With blocks of 1024, reading 100 bytes at 1000 takes 24 from block 0 at offset 1000,
            // then 76 from block 1 at offset 0.
            u64 index = at / stream->blockSize;
            u32 offset = static_cast<u32>(at % stream->blockSize);
            u32 fill = 0;
            i32 result = kJ2kOk;
            const u8* block = TouchBlock(stream, index, &fill, &result);
            // Bytes copied before the failure stay counted in *copied, but highest is not moved.
            if (result != kJ2kOk) return result;
            if (block == nullptr || offset >= fill) break;
            u32 take = fill - offset;
            if (take > length - *copied) take = length - *copied;
            std::memcpy(out + *copied, block + offset, take);
            *copied += take;
            if (fill < stream->blockSize) break; // the input ends inside this block
        }
    }
    // Only ever raised, so reading backwards leaves it alone.
    if (*copied > 0 && position + *copied > stream->highest) stream->highest = position + *copied;
    return kJ2kOk;
}
