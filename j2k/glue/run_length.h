// Byte run-length codec of the image glue.
//
// Format: bytes stand as they are, except that a byte equal to the byte written just
// before it (the first byte never counts as such) is followed by a count byte, the
// number of further copies of it (0 to 255). The byte behind a count byte is always a
// plain byte and becomes the byte the next one is compared with. Longer runs take several
// such groups.
//
// Buffers are reference-counted heap blocks (kernel/counted_ref.h).
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/types.h"

using tRleBuffer = tCountedRef<u8, &DeletePlainBlock>;

// Compresses `inputLength` bytes. The output never grows beyond the input: when it would,
// compression fails. Result 0 with `out` holding the block and `outLength` its length, or
// -1 with `out` released to null and `outLength` 0.
i32 RleCompress(tRleBuffer& out, u32& outLength, const u8* input, u32 inputLength);

// Expands `inputLength` bytes into exactly `length` bytes (the expected size, given in
// `length`). Result 0 with `out` holding the block; -1 when the output would overflow, the
// input ends early or is not used up, or the expansion falls short: `out` is then
// released to null and `length` set to 0.
i32 RleExpand(const u8* input, u32 inputLength, tRleBuffer& out, u32& length);
