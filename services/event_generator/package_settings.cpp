// The static settings calls of tPackageEventGenerator: records 9, 10, 11, 13, 85 and 86.
#include "services/event_generator/event_generator_hooks.h"
#include "services/event_generator/package_event_generator.h"
#include "services/event_generator/record_io.h"

#include "storage/settings/interface_data_storage.h"

namespace {

// Encoder and decoder must keep the same layout, since the getter writes its defaults back with
// the one and later reads them with the other.
void EncodeU8(const u8& v, tPackedOptions& out) { out << v; }
bool DecodeU8(tPackedOptions& in, u8& v) {
    // Read into a local first, so that v changes only after a complete read.
    u8 read = 0;
    in >> read;
    if (in.ReadShort()) return false;
    v = read;
    return true;
}
void EncodeF64(const f64& v, tPackedOptions& out) { out << v; }
bool DecodeF64(tPackedOptions& in, f64& v) {
    f64 read = 0;
    in >> read;
    if (in.ReadShort()) return false;
    v = read;
    return true;
}

} // namespace

bool ReadEventGeneratorRecord(u32 record, tPackedOptions& out) {
    tInterfaceDataStorage storage;
    // The 0 after the key selects item 0. Any status other than 0 counts as not found, which makes
    // the getter write the defaults back.
    return storage.ReadItem(&record, 0, out) == 0;
}

void WriteEventGeneratorRecord(u32 record, tPackedOptions& content) {
    tInterfaceDataStorage storage;
    storage.WriteItem(&record, 0, content);
}

void tPackageEventGenerator::GetAlarmSettings(tAlarmSettings* out) {
    // A null out skips the whole call, including the write-back of defaults for a missing record.
    if (out) GetEventGeneratorRecord(kAlarmSettingsRecord, *out, EncodeAlarmSettings, DecodeAlarmSettings);
}

void tPackageEventGenerator::SetAlarmSettings(const tAlarmSettings& record) {
    // The record is written before the hooks are called, and each hook is optional and tested on
    // its own.
    SetEventGeneratorRecord(kAlarmSettingsRecord, record, EncodeAlarmSettings);
    const tEventGeneratorHooks& hooks = EventGeneratorHooks();
    if (hooks.sonarSetAlarmSettings) hooks.sonarSetAlarmSettings(record);
    if (hooks.sonarSourceAlarmSettings) hooks.sonarSourceAlarmSettings(record);
}

void tPackageEventGenerator::GetSonarInstallation(tSonarInstallation* out) {
    if (out) GetEventGeneratorRecord(kSonarInstallationRecord, *out, EncodeSonarInstallation, DecodeSonarInstallation);
}

void tPackageEventGenerator::SetSonarInstallation(const tSonarInstallation& record) {
    SetEventGeneratorRecord(kSonarInstallationRecord, record, EncodeSonarInstallation);
    // The hook is fetched once into a local, so the pointer tested is the pointer called.
    if (auto hook = EventGeneratorHooks().sonarSourceInstallation) hook(record);
}

void tPackageEventGenerator::GetSonarLogSource(tSonarLogSource* out) {
    if (out) GetEventGeneratorRecord(kSonarLogSourceRecord, *out, EncodeSonarLogSource, DecodeSonarLogSource);
}

void tPackageEventGenerator::SetSonarLogSource(const tSonarLogSource& record) {
    SetEventGeneratorRecord(kSonarLogSourceRecord, record, EncodeSonarLogSource);
    const tEventGeneratorHooks& hooks = EventGeneratorHooks();
    if (hooks.sonarSetLogSource) hooks.sonarSetLogSource(record);
    if (hooks.logRecorderSource) hooks.logRecorderSource(record);
}

void tPackageEventGenerator::GetDemoMode(u8* out) {
    // A plain u8 defaults to 0, so a missing or short record 85 reads as demo mode off and is
    // stored that way.
    if (out) GetEventGeneratorRecord(kDemoModeRecord, *out, EncodeU8, DecodeU8);
}

void tPackageEventGenerator::GetRecord13(f64* out) {
    // A missing or short record reads as 0.0.
    if (out) GetEventGeneratorRecord(kRecord13, *out, EncodeF64, DecodeF64);
}

// No hook follows: the new value is only stored.
void tPackageEventGenerator::SetRecord13(f64 value) { SetEventGeneratorRecord(kRecord13, value, EncodeF64); }

void tPackageEventGenerator::GetRecord86(tRecord86* out) {
    if (out) GetEventGeneratorRecord(kRecord86, *out, EncodeRecord86, DecodeRecord86);
}

void tPackageEventGenerator::SetRecord86(const tRecord86& record) {
    SetEventGeneratorRecord(kRecord86, record, EncodeRecord86);
}
