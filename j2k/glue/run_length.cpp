/*
 * Packs and unpacks runs of equal bytes, each direction building its result in a fresh heap block
 * and finishing through one of two helpers. Succeed hands the block to the caller's reference;
 * Fail frees it and clears both outputs, so a caller gets a full result or none. Both loops track
 * the same state, the last plain byte and whether there is one, and must change together.
 */
#include "j2k/glue/run_length.h"

#include "kernel/heap.h"

namespace {

// A fresh block of `length` bytes (at least one, so that an empty result is a block too).
u8* NewOutputBlock(u32 length) { return static_cast<u8*>(MemAlloc(length ? length : 1)); }

// Takes a null block for failures that come before the allocation.
i32 Fail(u8* block, tRleBuffer& out, u32& length) {
    if (block) MemFree(block);
    out.Reset();
    length = 0;
    return -1;
}

i32 Succeed(u8* block, tRleBuffer& out, u32& length, u32 produced) {
    out.Assign(block);
    length = produced;
    return 0;
}

} // namespace

i32 RleCompress(tRleBuffer& out, u32& outLength, const u8* input, u32 inputLength) {
    if (!input && inputLength) return Fail(nullptr, out, outLength);
    u8* block = NewOutputBlock(inputLength);
    if (!block) return Fail(nullptr, out, outLength);

    u32 in = 0;
    u32 written = 0;
    bool havePrevious = false;
    u8 previous = 0;
    while (in < inputLength) {
        u8 b = input[in++];
        if (written >= inputLength) return Fail(block, out, outLength);
        block[written++] = b;
        if (!havePrevious || b != previous) {
            previous = b;
            havePrevious = true;
            continue;
        }
        // A run of 300 equal bytes x becomes x x 255 x x 41: the first group covers 257 of them,
        // and the byte behind its count starts over as a plain one.
        u32 count = 0;
        while (in < inputLength && count < 255 && input[in] == b) {
            ++count;
            ++in;
        }
        // The count byte needs room too: 5 5 fails here, while 5 5 5 just fits as 5 5 1.
        if (written >= inputLength) return Fail(block, out, outLength);
        block[written++] = u8(count);
        if (in < inputLength) {
            if (written >= inputLength) return Fail(block, out, outLength);
            previous = input[in++];
            block[written++] = previous;
        }
    }
    return Succeed(block, out, outLength, written);
}

i32 RleExpand(const u8* input, u32 inputLength, tRleBuffer& out, u32& length) {
    // Kept aside because Fail sets `length` to 0.
    const u32 expected = length;
    if (!input && inputLength) return Fail(nullptr, out, length);
    u8* block = NewOutputBlock(expected);
    if (!block) return Fail(nullptr, out, length);

    u32 in = 0;
    u32 produced = 0;
    bool havePrevious = false;
    u8 previous = 0;
    while (in < inputLength) {
        if (produced >= expected) return Fail(block, out, length);
        u8 b = input[in++];
        block[produced++] = b;
        if (!havePrevious || b != previous) {
            previous = b;
            havePrevious = true;
            continue;
        }
        if (in >= inputLength) return Fail(block, out, length); // the count byte is missing
        u32 count = input[in++];
        // `produced` never passes `expected`, so the subtraction cannot wrap.
        if (count > expected - produced) return Fail(block, out, length);
        for (u32 i = 0; i < count; ++i) block[produced++] = b;
        // Stored without a comparison, as RleCompress wrote it: even a byte equal to `b` has no
        // count here.
        if (in < inputLength) {
            if (produced >= expected) return Fail(block, out, length);
            previous = input[in++];
            block[produced++] = previous;
        }
    }
    if (produced != expected) return Fail(block, out, length);
    return Succeed(block, out, length, produced);
}
