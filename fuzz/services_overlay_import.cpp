// Overlay layout files from arbitrary bytes, through the import's reader.
// Checks:
//  - a file that reads holds at most 99 items per instance, only instances 0..15, and no
//    run-time flags;
//  - what was read writes out as a file that reads back with the same instances and item
//    counts; from the second writing on (once the identity reader has marked every data
//    flags value it stored) the file stays the same;
//  - no block of the heap arena is left behind.
#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "services/overlay/overlay_layout_file.h"
#include "services/overlay/overlay_record.h"

#include <string>

namespace {

bool Append(const char* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(bytes, length);
    return true;
}

std::string Written(const tOverlayLayout& layout) {
    std::string out;
    Check(WriteOverlayLayoutXml(layout, Append, &out));
    return out;
}

void CheckLimits(const tOverlayLayout& layout) {
    for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
        const tOverlayItemArray& a = layout.arrays[i];
        Check(layout.present[i] || a.Count() == 0);
        Check(a.Count() <= kOverlayMaxStoredItems);
        for (i32 k = 0; k < a.Count(); ++k) Check((a.At(k)->overlayflags & kOverlayRunTimeFlags) == 0);
    }
}

void Exercise(const uint8_t* data, size_t size) {
    tOverlayLayout* layout = new tOverlayLayout;
    tOverlayLayout* back = new tOverlayLayout;
    Check(layout && back);
    if (ReadOverlayLayoutXml(reinterpret_cast<const char*>(data), i32(size), *layout)) {
        CheckLimits(*layout);
        const std::string first = Written(*layout);
        Check(ReadOverlayLayoutXml(first.data(), i32(first.size()), *back));
        CheckLimits(*back);
        for (i32 i = 0; i < kOverlayInstanceCount; ++i) {
            Check(back->present[i] == layout->present[i]);
            Check(back->arrays[i].Count() == layout->arrays[i].Count());
        }
        const std::string second = Written(*back);
        Check(ReadOverlayLayoutXml(second.data(), i32(second.size()), *layout));
        Check(Written(*layout) == second);
    }
    delete back;
    delete layout;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
