// The file window's name handling over any bytes taken as UTF-8: a name split at its first
// "." joins back to itself (a name ending in a lone "." loses only that dot), the base
// holds no "."; a rename of the base keeps the extension; the date text of any time stamp
// and clock stays short. No heap block is left behind.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/string.h"
#include "service/file_info/file_date_text.h"
#include "service/file_info/file_name_parts.h"

namespace {

void Exercise(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size);
    tClockSettings clock;
    clock.mode = u16(in.Byte() % 4);
    clock.flag = in.Byte() & 1;
    const i32 stamp = i32(in.Raw());
    Check(FileDateText(stamp, clock).Length() <= 40);

    // The rest: the name, then after a zero byte the new base name.
    const char* rest = reinterpret_cast<const char*>(data) + (size < 6 ? size : 6);
    const size_t left = size < 6 ? 0 : size - 6;
    const void* zero = std::memchr(rest, 0, left);
    const size_t nameBytes = zero ? size_t(static_cast<const char*>(zero) - rest) : left;
    const tString name(rest, int(nameBytes));
    const tString newBase = zero ? tString(rest + nameBytes + 1, int(left - nameBytes - 1)) : tString();

    const tFileNameParts parts = SplitFileName(name);
    Check(parts.base.FindChar('.') < 0);
    const tString joined = JoinFileName(parts.base, parts.extension);
    tString withDot(parts.base);
    withDot.Append('.');
    Check(joined == name || (parts.extension.IsEmpty() && name == withDot));

    const tString renamed = JoinFileName(newBase, parts.extension);
    if (parts.extension.IsEmpty()) {
        Check(renamed == newBase);
    } else {
        Check(renamed.Length() == newBase.Length() + 1 + parts.extension.Length());
        Check(renamed.Mid(renamed.Length() - parts.extension.Length(), renamed.Length() - 1) == parts.extension);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
