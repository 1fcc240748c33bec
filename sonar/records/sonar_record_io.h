// Reading and writing the sonar records through DataStorage, and the Get pattern: the
// out value holds the default; a record found is parsed over it; a record missing or
// unreadable gets the value as it then stands written back.
#pragma once

#include "lib/settings/packed_options.h"
#include "kernel/types.h"

bool ReadSonarRecord(u32 record, u16 item, tPackedOptions& out);
void WriteSonarRecord(u32 record, u16 item, tPackedOptions& content);
void SaveSonarRecord(u32 record, u16 item);

template <class T, class Encode, class Decode>
void GetSonarRecord(u32 record, u16 item, T& inOut, Encode encode, Decode decode) {
    tPackedOptions stored;
    if (ReadSonarRecord(record, item, stored) && decode(stored, inOut)) return;
    tPackedOptions back;
    encode(inOut, back);
    WriteSonarRecord(record, item, back);
}

// Writes the fields and, when given, the caller's notify byte after them (no reader
// reads it).
template <class T, class Encode>
void PutSonarRecord(u32 record, u16 item, const T& value, Encode encode, const u8* notify = nullptr) {
    tPackedOptions content;
    encode(value, content);
    if (notify) content << *notify;
    WriteSonarRecord(record, item, content);
}

// The user's language (the GroupManager's; none chosen reads as 0).
u32 SonarUserLanguage();
