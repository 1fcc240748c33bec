// The file window's name handling over any bytes taken as UTF-8: a name split at its first
// "." joins back to itself (a name ending in a lone "." loses only that dot), the base
// holds no "."; a rename of the base keeps the extension and splits back into what was
// typed; a folder card's file shown under the card's root is the name or a tail of it; the
// date text of any time stamp and clock stays short. No heap block is left behind.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/text/string.h"
#include "systemui/file_info/file_date_text.h"
#include "systemui/file_info/file_name_parts.h"
#include "systemui/files/card_file_name.h"

namespace {

// The text up to the next zero byte (or the end), which is passed over.
tString TakeUntilZero(const char*& p, size_t& left) {
    const void* zero = std::memchr(p, 0, left);
    const size_t bytes = zero ? size_t(static_cast<const char*>(zero) - p) : left;
    const tString text(p, int(bytes));
    const size_t taken = zero ? bytes + 1 : bytes;
    p += taken;
    left -= taken;
    return text;
}

bool EndsWith(const tString& text, const tString& tail) {
    const i32 from = text.Length() - tail.Length();
    return from >= 0 && text.Mid(from, text.Length() - 1) == tail;
}

void Exercise(const uint8_t* data, size_t size) {
    tFuzzInput in(data, size);
    tClockSettings clock;
    clock.mode = u16(in.Byte() % 4);
    clock.flag = in.Byte() & 1;
    const i32 stamp = i32(in.Raw());
    Check(FileDateText(stamp, clock).Length() <= 40);

    // The rest: the name, then after a zero byte the new base name, then after another
    // the root folder of a folder card.
    const char* rest = reinterpret_cast<const char*>(data) + (size < 6 ? size : 6);
    size_t left = size < 6 ? 0 : size - 6;
    const tString name = TakeUntilZero(rest, left);
    const tString newBase = TakeUntilZero(rest, left);
    const tString root = TakeUntilZero(rest, left);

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
        // What the user typed comes back from the renamed file's next split (a typed
        // "." starts the extension instead).
        if (newBase.FindChar('.') < 0) {
            const tFileNameParts again = SplitFileName(renamed);
            Check(again.base == newBase && again.extension == parts.extension);
        }
    }

    // Shown under a folder card's root: the name itself, or its tail after the root and
    // the separators behind it; never empty for a name that is not.
    const tString shown = NameUnderRoot(name, root);
    Check(EndsWith(name, shown));
    Check(name.IsEmpty() || !shown.IsEmpty());
    if (!(shown == name)) Check(!root.IsEmpty() && name.Mid(0, root.Length() - 1) == root);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1024) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
