// What the sonar window fuzz targets make of their bytes: depths, record 7's range,
// stored records of any length, and runs of keys with time between them.
#pragma once

#include "fuzz_input.h"

#include "lib/settings/packed_options.h"
#include "sonar/records/sonar_records.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/unit_harness.h"

#include <span>

// A depth in feet: mostly one a user could set, sometimes any float.
inline f32 FuzzDepth(tFuzzInput& in) {
    const u8 kind = in.Byte();
    if (kind < 0xC0) return f32(kind % 16) * 20.0f;
    return in.F32();
}

// Record 7's sonar switch, automatic range flag, chart speed and range from the bytes;
// the flags byte they came from.
inline u8 FuzzRange(tFuzzInput& in, tSonarRecord7& range) {
    const u8 flags = in.Byte();
    range.sonarOn = flags & 1;
    range.flag = (flags >> 1) & 1;
    range.chartSpeed = u16(in.Byte());
    range.rangeStart = FuzzDepth(in);
    range.rangeEnd = FuzzDepth(in);
    return flags;
}

// Stores a record item's content as bytes of the input, 0..maxBytes of them.
inline void WriteRawRecord(tFuzzInput& in, u32 record, u8 maxBytes) {
    u8 bytes[255];
    const u8 n = u8(in.Byte() % (maxBytes + 1u));
    for (u8 i = 0; i < n; ++i) bytes[i] = in.Byte();
    tPackedOptions content;
    if (!content.Load(bytes, n)) return;
    u32 id = record;
    tInterfaceDataStorage().WriteItem(&id, 0, content);
}

// Up to maxKeys clicks of the keys the bytes choose (a byte from 0xF0 holds its key
// 900 ms; one with bit 4 lets 50 to 400 ms pass after it), then every key released.
inline void ClickFuzzKeys(tUnitHarness& unit, tFuzzInput& in, std::span<const i32> keys, int maxKeys) {
    const int count = in.Small(0, maxKeys);
    for (int k = 0; k < count && !in.AtEnd(); ++k) {
        const u8 b = in.Byte();
        Check(unit.Click(keys[(b & 0x0F) % keys.size()], b >= 0xF0 ? 900 : 100));
        if (b & 0x10) Check(unit.RunFor(50u * (1u + in.Byte() % 8)));
    }
    for (i32 key : keys) unit.Release(key);
}
