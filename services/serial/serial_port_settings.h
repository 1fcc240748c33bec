// Record 20, the serial port settings: which NMEA sentences go out, what each port is
// for, its speed and the talkers the outgoing sentences carry.
#pragma once

#include "kernel/types.h"
#include "lib/settings/packed_options.h"

inline constexpr u32 kSerialPortSettingsRecord = 20;
inline constexpr int kSerialPorts = 4;

// Output mask bits: the sentences sent each second on output ports.
enum : u32 {
    kSerialOutputDPT = 1u << 0,
    kSerialOutputDBT = 1u << 1,
    kSerialOutputMTW = 1u << 2,
    kSerialOutputVHW = 1u << 3,
};

// Role bits of a port; a port with no role stays closed.
enum : u8 {
    kSerialRoleNmeaIn = 1u << 0,
    kSerialRoleNmeaOut = 1u << 1,
    kSerialRoleCommands = 1u << 2,
};

// Talkers of the outgoing sentences: 0 by sentence ("SD" depth, "YX" temperature, "VW"
// water speed), 1 "II" for all.
inline constexpr u16 kSerialTalkersBySentence = 0;
inline constexpr u16 kSerialTalkersIntegrated = 1;

struct tSerialPortSettings {
    u32 outputMask = kSerialOutputDPT | kSerialOutputDBT | kSerialOutputMTW | kSerialOutputVHW;
    u8 roles[kSerialPorts] = {kSerialRoleNmeaIn | kSerialRoleNmeaOut | kSerialRoleCommands, 0, 0, 0};
    u8 baudCodes[kSerialPorts] = {}; // 0-4: 4800, 9600, 19200, 38400, 115200
    u16 talkers = kSerialTalkersBySentence;

    friend bool operator==(const tSerialPortSettings&, const tSerialPortSettings&) = default;
};

// The defaults of the model: port 0 serves everything, unless the model's first
// capability byte is 0 (then no port is used).
tSerialPortSettings DefaultSerialPortSettings(u8 firstCapabilityByte);

// Bits per second of a baud code; codes past the table read as 4800.
u32 SerialBaudRate(u8 code);

// The stored form: u32 mask, four u8 roles, four u8 baud codes, u16 talkers. A decode
// that runs past the content gives false and leaves the record alone.
void EncodeSerialPortSettings(const tSerialPortSettings& record, tPackedOptions& out);
bool DecodeSerialPortSettings(tPackedOptions& in, tSerialPortSettings& record);
