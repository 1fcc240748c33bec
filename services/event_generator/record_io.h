// Reading and writing the EventGenerator's records through DataStorage, and the getter
// pattern: a record missing or cut short gives its defaults, which are written back.
#pragma once

#include "lib/settings/packed_options.h"
#include "kernel/types.h"

// True when the record's item 0 was found; `out` then holds its content.
bool ReadEventGeneratorRecord(u32 record, tPackedOptions& out);
void WriteEventGeneratorRecord(u32 record, tPackedOptions& content);

template <class T, class Encode, class Decode>
void GetEventGeneratorRecord(u32 record, T& out, Encode encode, Decode decode) {
    tPackedOptions stored;
    if (ReadEventGeneratorRecord(record, stored) && decode(stored, out)) return;
    out = T{};
    tPackedOptions back;
    encode(out, back);
    WriteEventGeneratorRecord(record, back);
}

template <class T, class Encode>
void SetEventGeneratorRecord(u32 record, const T& value, Encode encode) {
    tPackedOptions content;
    encode(value, content);
    WriteEventGeneratorRecord(record, content);
}
