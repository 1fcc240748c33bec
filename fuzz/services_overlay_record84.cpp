// Record 84 from arbitrary bytes: the stored form of an overlay array.
// Checks:
//  - a count of 0 or above 99 reads as an empty array; otherwise the items read are the
//    complete ones, at most the stored count, and all of them when the read succeeded;
//  - what was read writes out as a record that reads back to the same bytes;
//  - no block of the heap arena is left behind.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/settings/packed_options.h"
#include "services/overlay/overlay_record.h"

#include <cstring>

namespace {

void Exercise(const uint8_t* data, size_t size) {
    tPackedOptions stored;
    Check(stored.Load(data, i32(size)));
    tOverlayItemArray a;
    const bool ok = ReadOverlayRecord(stored, a);
    const u16 count = size >= 2 ? u16(data[0] | data[1] << 8) : 0;
    if (count == 0 || count > kOverlayMaxStoredItems) Check(!ok && a.Count() == 0);
    Check(a.Count() <= count);
    if (ok) Check(a.Count() == count);

    tPackedOptions first;
    WriteOverlayRecord(first, a);
    Check(!first.Overflowed());
    tOverlayItemArray back;
    Check(ReadOverlayRecord(first, back) == (a.Count() > 0));
    Check(back.Count() == a.Count());
    tPackedOptions second;
    WriteOverlayRecord(second, back);
    Check(second.ContentLength() == first.ContentLength());
    Check(std::memcmp(second.Content(), first.Content(), size_t(first.ContentLength())) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > tPackedOptions::kMaxBytes) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
