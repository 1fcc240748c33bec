// The XML reader over arbitrary bytes, with tables that match the gauge tags and nest
// into themselves. Beyond memory safety: progress stays within 0..100 and never goes
// back, no handler sees more than 4096 bytes of text, the walk never goes deeper than
// its cap, and no heap block is left behind. The value parsers run over the input too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/xml/decimal_value.h"
#include "lib/xml/xml_reader.h"

namespace {

struct tRun {
    tXmlReader* reader;
    i32 lastPercent = 0;
    u32 calls = 0;
};

void* OnText(const char* text, void* context) {
    auto* run = static_cast<tRun*>(context);
    Check(std::strlen(text) <= static_cast<size_t>(kXmlLineBytes));
    Check(run->reader->Depth() >= 1 && run->reader->Depth() <= kXmlMaxDepth);
    ParseDecimalValue(text);
    ParseBooleanValue(text);
    i32 a, b, c;
    ParsePoint3(text, &a, &b, &c);
    ParsePoint(text);
    ++run->calls;
    return context;
}

void OnEnd(void* context) { ++static_cast<tRun*>(context)->calls; }

void OnProgress(i32 percent, void* argument) {
    auto* run = static_cast<tRun*>(argument);
    Check(percent >= 0 && percent <= 100);
    Check(percent >= run->lastPercent);
    run->lastPercent = percent;
}

extern const tXmlElement kGroup[];
const tXmlElement kLeaves[] = {
    {"dialtext", nullptr, OnText, nullptr}, {"anglerange", nullptr, OnText, nullptr},
    {"showbezel", nullptr, OnText, nullptr}, {"id", nullptr, OnText, nullptr},
    {"a", kGroup, OnText, OnEnd},           {nullptr, nullptr, nullptr, nullptr},
};
const tXmlElement kGroup[] = {
    {"a", kGroup, OnText, OnEnd},        {"b", nullptr, OnText, nullptr},
    {"showthresh", kLeaves, nullptr, OnEnd}, {"", nullptr, nullptr, nullptr},
};
const tXmlElement kRoot[] = {
    {"dialinfo", kLeaves, OnText, OnEnd}, {"a", kGroup, OnText, OnEnd}, {nullptr, nullptr, nullptr, nullptr},
};

void Exercise(const uint8_t* data, size_t size) {
    // An odd first byte puts a declaration in front, so most inputs reach the walk.
    std::string doc;
    if (size > 0 && (data[0] & 1)) doc = "<?xml version=\"1.0\"?>\n";
    doc.append(reinterpret_cast<const char*>(data), size);

    tXmlReader reader;
    tRun run{&reader};
    if (reader.OpenMemory(doc.data(), static_cast<i32>(doc.size()))) {
        const char* last = reader.Parse(kRoot, &run, OnProgress, &run);
        Check(std::strlen(last) <= static_cast<size_t>(kXmlLineBytes));
        Check(reader.Depth() == 0);
        Check(reader.Consumed() <= reader.Total());
    }
    // The same bytes through the table-less walk.
    tXmlReader plain;
    if (plain.OpenMemory(doc.data(), static_cast<i32>(doc.size()))) plain.Parse(nullptr, nullptr, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 20) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
