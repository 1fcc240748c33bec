// Records 0, 97 and 154 of the Tests package. A byte record that is missing or empty
// reads 0 and stores it; record 0's text reads empty when missing.
#include "factory/tests_package/tests_state.h"

#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"

// Leaves the output untouched whenever it returns false, so a caller's preset default stands. Any
// nonzero stored byte comes back as 1, for example 7 reads as 1.
bool ReadStoredFlag(u32 record, u8* value) {
    tPackedOptions stored;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) != 0) return false;
    u8 byte = 0;
    stored >> byte;
    // The test has to follow the extraction: a record that exists but holds no byte gets past
    // ReadItem and is caught only here.
    if (stored.ReadShort()) return false;
    *value = byte ? 1 : 0;
    return true;
}

namespace {

u32 WriteFlag(u32 record, u8 value) {
    tPackedOptions content;
    content << u8(value ? 1 : 0);
    return tInterfaceDataStorage().WriteItem(&record, 0, content);
}

// A null pointer skips only the output; the default 0 is still written when nothing could be read.
void GetFlagRecord(u32 record, u8* value) {
    u8 stored = 0;
    if (!ReadStoredFlag(record, &stored)) WriteFlag(record, 0);
    if (value) *value = stored;
}

} // namespace

void tPackageTests::SetRecord97(u8 value) {
    WriteFlag(kBurnInRecord, value);
    TestsState().record97 = value;
}

// Goes to the storage each time and leaves the cached copy in the state alone.
void tPackageTests::GetRecord97(u8* value) { GetFlagRecord(kBurnInRecord, value); }

void tPackageTests::SetRecord154(u8 value) {
    WriteFlag(kFactoryTestStartRecord, value);
    TestsState().record154 = value;
}

void tPackageTests::GetRecord154(u8* value) { GetFlagRecord(kFactoryTestStartRecord, value); }

u32 tPackageTests::SetRecord0Text(const tString& text, u32) {
    constexpr u32 kFailed = 3;
    u32 record = kTestTextRecord;
    tPackedOptions content;
    content << text;
    tInterfaceDataStorage storage;
    if (storage.WriteItem(&record, 0, content) != 0) return kFailed;
    // Text counts as set only when both the write and this save succeed; either failure returns 3.
    if (storage.SaveItem(&record, 0) != 0) return kFailed;
    return 0;
}

u32 tPackageTests::GetRecord0Text(tString* text) {
    if (!text) return 0;
    u32 record = kTestTextRecord;
    tPackedOptions stored;
    tString read;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0) {
        stored >> read;
        // Whatever a short read extracted is dropped, so the caller gets whole text or none.
        if (stored.ReadShort()) read = tString();
    }
    *text = read;
    return 0;
}
