// NMEA sentence routines over arbitrary text: the type is always one of the table's,
// field walking ends, a built sentence always verifies, and no heap block is left behind.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_input.h"
#include "kernel/heap.h"
#include "lib/nmea/nmea.h"
#include "lib/text/string.h"

namespace {

bool KnownType(i32 t) {
    switch (t) {
    case kNmeaRMC: case kNmeaGGA: case kNmeaGSA: case kNmeaGSV1: case kNmeaGSV1 + 1:
    case kNmeaGSV1 + 2: case kNmeaGSV4: case kNmeaWRE: case kNmeaWPL: case kNmeaWRT:
    case kNmeaWII: case kNmeaRF1: case kNmeaMRX: case kNmeaDSC: case kNmeaDSE: case kNmeaDSI:
    case kNmeaDSR: case kNmeaHDG: case kNmeaHDM: case kNmeaUnknown:
        return true;
    default:
        return false;
    }
}

void Exercise(const uint8_t* data, size_t size) {
    const tString sentence(data, static_cast<int>(size));
    const i32 type = NmeaSentenceType(sentence);
    Check(KnownType(type));
    Check(type == NmeaSentenceType(reinterpret_cast<const char*>(data), static_cast<i32>(size)));
    const bool verified = NmeaVerifyChecksum(sentence);
    if (type != kNmeaUnknown && type != kNmeaWII) Check(verified);

    // Each field taken shortens the sentence; the walk ends.
    tString rest(sentence);
    tString field;
    for (i32 i = 0; i <= sentence.Length() + 1; ++i) {
        const i32 before = rest.Length();
        NmeaNextField(field, rest);
        Check(field.Length() < before || before == 0);
        if (rest.Length() == before) break;
        Check(rest.Length() < before);
    }

    // A sentence built from text without "*" and CR verifies once its checksum is added.
    tString built("$");
    for (i32 i = 0; i < sentence.Length() && built.Length() < 200; ++i) {
        const u16 c = sentence.CharAt(i);
        if ((c & 0xFF) != '*' && (c & 0xFF) != '\r') built.Append(c);
    }
    NmeaAppendChecksum(built);
    Check(NmeaVerifyChecksum(built));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const u32 baseline = HeapBytesInUse();
    Exercise(data, size);
    Check(HeapBytesInUse() == baseline);
    return 0;
}
