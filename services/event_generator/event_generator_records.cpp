// The stored forms of records 9, 10, 11 and 86. A decode that runs past the content
// gives false; the caller then uses the defaults.
#include "services/event_generator/event_generator_records.h"

namespace {
constexpr u32 kMaxNameBytes = 1024; // the stream form of a text holds at most this many
}

void EncodeAlarmSettings(const tAlarmSettings& record, tPackedOptions& out) {
    out << record.flags;
    for (f32 v : record.values) out << v;
}

bool DecodeAlarmSettings(tPackedOptions& in, tAlarmSettings& record) {
    tAlarmSettings read;
    in >> read.flags;
    for (f32& v : read.values) in >> v;
    if (in.ReadShort()) return false;
    record = read;
    return true;
}

void EncodeSonarInstallation(const tSonarInstallation& record, tPackedOptions& out) {
    out << record.keelOffset << record.speedCalibration << record.temperatureCalibration;
}

bool DecodeSonarInstallation(tPackedOptions& in, tSonarInstallation& record) {
    tSonarInstallation read;
    in >> read.keelOffset >> read.speedCalibration >> read.temperatureCalibration;
    if (in.ReadShort()) return false;
    record = read;
    return true;
}

void EncodeSonarLogSource(const tSonarLogSource& record, tPackedOptions& out) {
    out << record.on << record.name << record.word << record.half;
}

bool DecodeSonarLogSource(tPackedOptions& in, tSonarLogSource& record) {
    tSonarLogSource read;
    in >> read.on;
    // A byte count past 1024 would read as an empty name and leave the fields after it
    // misread: the record is damaged.
    u8 count[4] = {};
    if (!in.Peek(count, 4)) return false;
    if ((u32(count[0]) | u32(count[1]) << 8 | u32(count[2]) << 16 | u32(count[3]) << 24) > kMaxNameBytes) return false;
    in >> read.name >> read.word >> read.half;
    if (in.ReadShort()) return false;
    record = read;
    return true;
}

void EncodeRecord86(const tRecord86& record, tPackedOptions& out) { out << record.value << record.word; }

bool DecodeRecord86(tPackedOptions& in, tRecord86& record) {
    tRecord86 read;
    in >> read.value >> read.word;
    if (in.ReadShort()) return false;
    record = read;
    return true;
}
