/*
 * Converts the display flags between an array of bytes and the packed word of their record, and
 * loads or saves them per window instance. Both directions go through one bit table, so a flag
 * returns to the index it came from. Loading falls back to the model's defaults and stores them
 * without an event; only an explicit save tells the windows to reload.
 */
#include "sonarui/records/sonar_display_flags.h"

#include "host/identity/model.h"
#include "services/event_generator/package_event_generator.h"
#include "storage/settings/interface_data_storage.h"

namespace {

// Bit of each flag in the stored word: f0..f7 in order, then f8, f9, f10.
constexpr u8 kFlagBit[kSonarDisplayFlagCount] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8};

// The event on which every sonar chart window reloads records 14 and 15.
constexpr u32 kDisplayFlagsChangedEvent = 9;

void WriteItem(u16 instance, const tSonarDisplayFlags& v) {
    tPackedOptions content;
    EncodeSonarDisplayFlags(v, content);
    u32 record = kSonarDisplayFlagsRecord;
    tInterfaceDataStorage storage;
    storage.WriteItem(&record, instance, content);
    storage.SaveItem(&record, instance);
}

} // namespace

tSonarDisplayFlags DefaultSonarDisplayFlags() {
    tSonarDisplayFlags v;
    if (GetProductSerialOption() != 0) {
        v.value = 3;
        v.f[2] = 1;
        v.f[7] = 1;
    }
    return v;
}

u16 SonarDisplayFlagWord(const tSonarDisplayFlags& v) {
    u16 word = 0;
    // The array index is not the bit number from f8 on: f8 set alone gives 0x200 and f10 alone
    // gives 0x100, while f2 with f7 gives 0x84.
    for (i32 i = 0; i < kSonarDisplayFlagCount; ++i)
        if (v.f[i]) word = u16(word | (1u << kFlagBit[i]));
    return word;
}

void SetSonarDisplayFlagWord(tSonarDisplayFlags& v, u16 word) {
    for (i32 i = 0; i < kSonarDisplayFlagCount; ++i) v.f[i] = (word >> kFlagBit[i]) & 1;
}

void EncodeSonarDisplayFlags(const tSonarDisplayFlags& v, tPackedOptions& out) {
    out << v.value << SonarDisplayFlagWord(v);
}

bool DecodeSonarDisplayFlags(tPackedOptions& in, tSonarDisplayFlags& v) {
    // Starts from the current flags, so that a read which ends before the word leaves them as they
    // were.
    u16 word = SonarDisplayFlagWord(v);
    in >> v.value >> word;
    SetSonarDisplayFlagWord(v, word);
    return !in.ReadShort();
}

void LoadSonarDisplayFlags(u16 instance, tSonarDisplayFlags* out) {
    *out = DefaultSonarDisplayFlags();
    tPackedOptions stored;
    u32 record = kSonarDisplayFlagsRecord;
    if (tInterfaceDataStorage().ReadItem(&record, i16(instance), stored) == 0) {
        tSonarDisplayFlags read = *out;
        if (DecodeSonarDisplayFlags(stored, read)) {
            *out = read;
            return;
        }
    }
    WriteItem(instance, *out);
}

void SaveSonarDisplayFlags(u16 instance, const tSonarDisplayFlags& v) {
    WriteItem(instance, v);
    // Comes after the write, so that a window reloading on the event finds the new item.
    tPackageEventGenerator().RedrawEvent(kDisplayFlagsChangedEvent);
}
