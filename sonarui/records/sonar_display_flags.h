// The sonar chart windows' display flags, DataStorage record 15 (one item per window
// instance): a value for the settings menus and eleven flags f0..f10. Stored in four
// bytes: the value i16, then a u16 flag word with f0..f7 in bits 0..7, f10 in bit 8, f8
// in bit 9 and f9 in bit 10 (bits 11..15 clear).
#pragma once

#include "kernel/types.h"
#include "lib/settings/packed_options.h"

inline constexpr u32 kSonarDisplayFlagsRecord = 15;
inline constexpr i32 kSonarDisplayFlagsBytes = 4;
inline constexpr i32 kSonarDisplayFlagCount = 11;

// The flags the chart window reads; the settings menus toggle the others.
enum tSonarDisplayFlag : u8 {
    kFlagZoomBar = 5,
    kFlagAlarmBand = 6,
    kFlagAmplitudeColumn = 8,
    kFlagTemperatureGraph = 9,
    kFlagZoomOff = 10,
};

struct tSonarDisplayFlags {
    i16 value = 0;
    u8 f[kSonarDisplayFlagCount] = {};  // each 0 or 1
    bool operator==(const tSonarDisplayFlags&) const = default;
};

// The defaults of the emulated model: value 3 with f2 and f7 set when its serial option
// is non-zero, else all clear.
tSonarDisplayFlags DefaultSonarDisplayFlags();

u16 SonarDisplayFlagWord(const tSonarDisplayFlags& v);
void SetSonarDisplayFlagWord(tSonarDisplayFlags& v, u16 word);

void EncodeSonarDisplayFlags(const tSonarDisplayFlags& v, tPackedOptions& out);
// False when the content ends early.
bool DecodeSonarDisplayFlags(tPackedOptions& in, tSonarDisplayFlags& v);

// Reads item `instance`; a missing or short item gives the model's defaults, written back
// and saved to the flash image.
void LoadSonarDisplayFlags(u16 instance, tSonarDisplayFlags* out);
// Writes and saves item `instance`, then has the EventGenerator broadcast event 9, on
// which every sonar chart window reloads records 14 and 15.
void SaveSonarDisplayFlags(u16 instance, const tSonarDisplayFlags& v);
