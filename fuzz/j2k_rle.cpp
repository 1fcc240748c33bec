// The image glue's byte run-length codec over arbitrary input: expansion to an expected
// length taken from the input's first bytes, and compression whose result, when it
// succeeds, is never longer than its input and expands back to it byte for byte. No
// heap block is left behind.
#include "fuzz/fuzz_input.h"
#include "j2k/glue/run_length.h"
#include "kernel/heap.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const u32 before = HeapBytesInUse();
    tFuzzInput in(data, size);
    // An expected length up to 64 KiB from the first two bytes.
    const u32 expected = u32(in.Byte()) << 8 | in.Byte();
    const u8* body = data + (size < 2 ? size : 2);
    const u32 bodyLength = u32(size < 2 ? 0 : size - 2);
    {
        tRleBuffer out;
        u32 length = expected;
        const i32 result = RleExpand(body, bodyLength, out, length);
        Check(result == 0 || result == -1);
        if (result == 0) Check(length == expected && (expected == 0 || out.Get() != nullptr));
        else Check(length == 0 && out.Get() == nullptr);
    }
    {
        tRleBuffer packed;
        u32 packedLength = 0;
        const i32 result = RleCompress(packed, packedLength, body, bodyLength);
        Check(result == 0 || result == -1);
        if (result == 0) {
            Check(packedLength <= bodyLength);
            tRleBuffer back;
            u32 length = bodyLength;
            Check(RleExpand(packed.Get(), packedLength, back, length) == 0);
            Check(length == bodyLength);
            Check(bodyLength == 0 || std::memcmp(back.Get(), body, bodyLength) == 0);
        } else {
            Check(packedLength == 0 && packed.Get() == nullptr);
        }
    }
    Check(HeapBytesInUse() == before);
    return 0;
}
