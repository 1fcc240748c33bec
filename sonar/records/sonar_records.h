// The sonar's settings records (DataStorage): their numbers, stored forms and defaults.
//
// Records 5, 7, 12 and 77 exist once per preset (water type), records 6 and 94 once per
// preset and sonar channel; the others have item 0. Defaults follow the preset and the
// emulated model's variant flag. A preset outside 0..7 is stored under its own item but
// takes the defaults, name and table entries of preset 0.
#pragma once

#include "kernel/types.h"
#include "lib/settings/packed_options.h"
#include "lib/text/string.h"

inline constexpr u32 kSonarReceiverRecord = 5;
inline constexpr u32 kSonarChannelGainRecord = 6;
inline constexpr u32 kSonarRangeRecord = 7;
inline constexpr u32 kSonarSimulationRecord = 8;
inline constexpr u32 kSonarColourTableRecord = 12;
inline constexpr u32 kSonarRecord16 = 16;
inline constexpr u32 kSonarTransducerApplyRecord = 70;
inline constexpr u32 kSonarTransducerRecord = 72;
inline constexpr u32 kSonarPaletteRecord = 73;
inline constexpr u32 kSonarPalettesRecord = 74;
inline constexpr u32 kSonarLimitsRecord = 77;
inline constexpr u32 kSonarRecord94 = 94;
inline constexpr u32 kSonarPresetRecord = 108;
inline constexpr u32 kSonarPresetNamesRecord = 109;
inline constexpr u32 kSonarServerOptionsRecord = 141;

inline constexpr u32 kSonarPresetCount = 8;
// Operating frequencies (alternate channel indices) that the per-frequency tables hold.
inline constexpr u32 kSonarFrequencyCount = 5;
inline constexpr u32 kMaxPresetNameBytes = 1024;

// The table row of a preset: its own, or preset 0's for an index outside 0..7.
constexpr u32 PresetRow(u32 preset) { return preset < kSonarPresetCount ? preset : 0; }
// The table entry of a frequency index: its own, or entry 0's for an index above 4.
constexpr u32 FrequencyRow(u32 index) { return index < kSonarFrequencyCount ? index : 0; }

// The record item of a preset key (its low 16 bits).
constexpr u16 PresetItem(u32 preset) { return u16(preset); }

struct tSonarChannelKey {
    u32 channel = 0; // 0 or 1
    u32 preset = 0;
};
constexpr u16 ChannelItem(const tSonarChannelKey& key) { return u16(key.preset * 2 + key.channel); }

// Record 5: the preset's receiver settings. b and c are the two channels' frequency
// (alternate channel) indices.
struct tSonarRecord5 {
    u8 a = 0;
    u32 b = 0;
    u32 c = 0;
    u8 d = 0;
    u8 e = 0;
    u8 f = 0;
    bool operator==(const tSonarRecord5&) const = default;
};

// Record 6: a channel's automatic sensitivity and two further values.
struct tSonarRecord6 {
    u8 automaticSensitivity = 0;
    u16 second = 0;
    u16 third = 0;
    bool operator==(const tSonarRecord6&) const = default;
};

// Record 7: sonar on, chart speed, the range and the ping speed.
struct tSonarRecord7 {
    u8 sonarOn = 0;
    u16 chartSpeed = 0;
    f32 rangeStart = 0;
    f32 rangeEnd = 0;
    u8 flag = 0;
    f32 pingSpeed = 0;
    bool operator==(const tSonarRecord7&) const = default;
};

// Record 8: simulation or replay of a recorded file.
struct tSonarSimulation {
    u8 simulate = 0;
    u32 fileIndex = 0xFFFFFFFFu;
    u8 third = 1;
    bool operator==(const tSonarSimulation&) const = default;
};

// Record 12: the colour tables, three {a, b} pairs.
struct tSonarColourTable {
    u32 a[3] = {};
    u32 b[3] = {};
    bool operator==(const tSonarColourTable&) const = default;
};

// Record 16: seven bytes, stored in the order of members 2, 0, 1, 4, 3, 5, 6.
struct tSonarRecord16 {
    u8 member[7] = {};
    bool operator==(const tSonarRecord16&) const = default;
};

// Record 73, and each of record 74's three: a chart palette.
struct tSonarPalette {
    i16 index = -1;
    u8 first = 0;
    u8 second = 0;
    u8 rgb[256][3] = {};
    bool operator==(const tSonarPalette&) const = default;
};
inline constexpr i32 kSonarPaletteBytes = 772;

struct tSonarPalettes {
    tSonarPalette palette[3];
    tSonarPalettes() { palette[1].index = palette[2].index = 0; }
    bool operator==(const tSonarPalettes&) const = default;
};

// Record 77: the preset's sensitivity limits, entry i = channel × 3 + k.
struct tSonarRecord77 {
    u16 offset[6] = {};
    u16 sensitivity[6] = {};
    u16 third[6] = {};
    bool operator==(const tSonarRecord77&) const = default;
};

// Record 94: three words per channel.
struct tSonarRecord94 {
    u16 value[3] = {32, 32, 32};
    bool operator==(const tSonarRecord94&) const = default;
};

// Record 109: the eight preset names.
struct tSonarPresetNames {
    tString name[kSonarPresetCount];
};

// Defaults. The model flag is the emulated model's variant flag.
u8 SonarModelFlag();
tSonarRecord5 DefaultRecord5(u32 preset);
tSonarRecord6 DefaultRecord6(u32 preset);
tSonarRecord7 DefaultRecord7(u32 preset);
tSonarColourTable DefaultColourTable();
tSonarRecord77 DefaultRecord77();
tString DefaultPresetName(u32 language, u32 preset);
tSonarPresetNames DefaultPresetNames(u32 language);

// Stream forms. A reader fills the fields it reaches and leaves the rest; it returns
// false when the content ended early or is damaged (a name longer than 1024 bytes).
void EncodeRecord5(const tSonarRecord5& v, tPackedOptions& out);
bool DecodeRecord5(tPackedOptions& in, tSonarRecord5& v);
void EncodeRecord6(const tSonarRecord6& v, tPackedOptions& out);
bool DecodeRecord6(tPackedOptions& in, tSonarRecord6& v);
void EncodeRecord7(const tSonarRecord7& v, tPackedOptions& out);
bool DecodeRecord7(tPackedOptions& in, tSonarRecord7& v);
void EncodeSimulation(const tSonarSimulation& v, tPackedOptions& out);
bool DecodeSimulation(tPackedOptions& in, tSonarSimulation& v);
void EncodeColourTable(const tSonarColourTable& v, tPackedOptions& out);
bool DecodeColourTable(tPackedOptions& in, tSonarColourTable& v);
void EncodeRecord16(const tSonarRecord16& v, tPackedOptions& out);
bool DecodeRecord16(tPackedOptions& in, tSonarRecord16& v);
void EncodePalette(const tSonarPalette& v, tPackedOptions& out);
bool DecodePalette(tPackedOptions& in, tSonarPalette& v);
void EncodePalettes(const tSonarPalettes& v, tPackedOptions& out);
bool DecodePalettes(tPackedOptions& in, tSonarPalettes& v);
void EncodeRecord77(const tSonarRecord77& v, tPackedOptions& out);
bool DecodeRecord77(tPackedOptions& in, tSonarRecord77& v);
void EncodeRecord94(const tSonarRecord94& v, tPackedOptions& out);
bool DecodeRecord94(tPackedOptions& in, tSonarRecord94& v);
void EncodePresetNames(const tSonarPresetNames& v, tPackedOptions& out);
bool DecodePresetNames(tPackedOptions& in, tSonarPresetNames& v);
void EncodeWord(u32 v, tPackedOptions& out);
bool DecodeWord(tPackedOptions& in, u32& v);
