// The settings records the EventGenerator owns (DataStorage records, item 0): the
// stored forms, their defaults, and the getters and setters of tPackageEventGenerator.
//
// A getter that finds its record missing or cut short gives the defaults and writes
// them back.
#pragma once

#include "lib/settings/packed_options.h"
#include "lib/text/string.h"
#include "kernel/types.h"

inline constexpr u32 kAlarmSettingsRecord = 9;
inline constexpr u32 kSonarInstallationRecord = 10;
inline constexpr u32 kSonarLogSourceRecord = 11;
inline constexpr u32 kRecord13 = 13;
inline constexpr u32 kDemoModeRecord = 85;
inline constexpr u32 kRecord86 = 86;

// Record 9: the depth alarm limits. Bits 0-3 of flags switch the four values on.
struct tAlarmSettings {
    u8 flags = 0;
    f32 values[4] = {6.0f, 100.0f, 20.0f, 40.0f};
};

// Record 10: the sonar installation.
struct tSonarInstallation {
    f32 keelOffset = 0;             // feet
    i16 speedCalibration = 0;       // percent, -99..99
    f32 temperatureCalibration = 0; // Fahrenheit (a difference)
};

// Record 11: the sonar log source. A missing record reads as off, empty, 0, 0.
struct tSonarLogSource {
    u8 on = 0;
    tString name; // at most 1024 UTF-8 bytes stored
    i32 word = 0;
    i16 half = 0;
};

// Record 86.
struct tRecord86 {
    f64 value = 0;
    u32 word = 0;
};

void EncodeAlarmSettings(const tAlarmSettings& record, tPackedOptions& out);
bool DecodeAlarmSettings(tPackedOptions& in, tAlarmSettings& record);
void EncodeSonarInstallation(const tSonarInstallation& record, tPackedOptions& out);
bool DecodeSonarInstallation(tPackedOptions& in, tSonarInstallation& record);
void EncodeSonarLogSource(const tSonarLogSource& record, tPackedOptions& out);
bool DecodeSonarLogSource(tPackedOptions& in, tSonarLogSource& record);
void EncodeRecord86(const tRecord86& record, tPackedOptions& out);
bool DecodeRecord86(tPackedOptions& in, tRecord86& record);
