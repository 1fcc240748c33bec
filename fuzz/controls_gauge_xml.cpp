// Gauge documents from arbitrary bytes: the first 8 bytes choose the record read into
// (the default one or a preset) and how the dial is drawn, the rest is the document.
// Checks:
//  - every range-limited field stays within its limit;
//  - what was read writes out as a document that reads back, and writing that record
//    gives the same document again (texts once cut or cleaned stay as they are);
//  - a 64 x 64 dial takes the record and draws it;
//  - no block of the heap arena is left behind.
#include "controls/gauge/gauge_presets.h"
#include "controls/gauge/gauge_xml_reader.h"
#include "controls/gauge/gauge_xml_writer.h"
#include "fuzz/gauge_dial_check.h"
#include "kernel/heap.h"

#include <string>

namespace {

constexpr size_t kControlBytes = 8;

bool Append(const void* bytes, u32 length, void* context) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(bytes), length);
    return true;
}

std::string Written(const tGaugeDescription& d) {
    std::string out;
    Check(WriteGaugeXml(d, Append, &out));
    return out;
}

// The fields the document carries apart from the texts.
void CheckSameNumbers(const tGaugeDescription& a, const tGaugeDescription& b) {
    tGaugeDescription x = a, y = b;
    for (tGaugeDescription* r : {&x, &y}) {
        r->imageName = r->dialText = r->unitsText = tString();
        r->kind = kGaugeKindDefault;
        r->dialWidth = r->dialHeight = r->needleX = r->needleY = 0;
        r->bezelThickness = r->minorTickRadius = r->majorTickRadius = r->needleLength = 0;
    }
    Check(x == y);
}

void Exercise(const uint8_t* data, size_t size) {
    tFuzzInput control(data, size < kControlBytes ? size : kControlBytes);
    const u8 start = control.Byte();
    tGaugeDescription record;
    if (const tGaugePreset* preset = GaugePreset(start % 16))
        record = tGaugeDescription(1, *preset);
    const char* doc =
        reinterpret_cast<const char*>(data) + (size < kControlBytes ? size : kControlBytes);
    const i32 length = i32(size < kControlBytes ? 0 : size - kControlBytes);
    ReadGaugeXml(doc, length, record);
    gaugefuzz::CheckLimits(record);

    const std::string first = Written(record);
    tGaugeDescription back;
    Check(ReadGaugeXml(first.data(), i32(first.size()), back));
    gaugefuzz::CheckLimits(back);
    CheckSameNumbers(record, back);
    Check(Written(back) == first);

    gaugefuzz::DrawOnDial(record, control);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    gaugefuzz::Stream();
    if (size > 16384) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
