// tItemParams: the parameter block of a layout item, which data item from which device a
// window shows. Its stream form is that of a device-data identity:
//   NAME word 0 (u32), NAME bytes 4, 5, 6 and byte 7 without bit 7, device address (u8),
//   device class (u16), device flags (u8), device type (u16),
//   data type (i16), data instance (u8), data modifier (u8), data flags (u8).
// Reading starts from the blank value, keeps the NAME's own bit 63 and drops the
// run-time-only data flag 0x02.
#pragma once

#include "lib/serialize.h"

struct tItemParams {
    // Device part; blank = no device.
    u32 deviceClass = 4;
    u32 deviceType = 14;
    u32 nameLow = 0xFFFFFFFFu;
    u32 nameHigh = 0xFFFFFFFFu;
    u8 deviceAddress = 0xFF;
    u8 deviceFlags = 0;
    // Data part; blank = type 9 (none).
    u32 dataType = 9;
    u8 dataModifier = 0;
    u8 dataInstance = 0;
    u8 dataFlags = 0;

    bool operator==(const tItemParams&) const = default;
};

inline constexpr u8 kDataFlagRunTimeOnly = 0x02;

tSerialize& operator<<(tSerialize& s, const tItemParams& p);
tSerialize& operator>>(tSerialize& s, tItemParams& p);
