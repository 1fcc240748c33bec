// Data and device identities: which data item (depth, temperature ...) from which
// device. Only the records and their blank values live here; their stream and XML forms
// belong to the data-source layer.
#pragma once

#include "kernel/types.h"

// A data item. Types 0 to 7 index the data-source catalogue; 9 is none.
struct tDataIdent {
    static constexpr u32 kNoDataType = 9;
    static constexpr u8 kAnyFlag = 0x08; // a pattern with 255 here matches every value

    u32 datatype = kNoDataType;
    u8 datamodifier = 0;
    u8 datainstance = 0;
    u8 dataflags = 0;

    friend bool operator==(const tDataIdent&, const tDataIdent&) = default;
};

// A device's 64-bit NMEA 2000 NAME; all bits set means no device.
struct tDeviceName {
    u32 word0 = 0xFFFFFFFF; // unique id (bits 0-20), manufacturer code (bits 21-31)
    u8 instance = 0xFF;
    u8 function = 0xFF;
    u8 classCode = 0xFF;
    u8 systemAndIndustry = 0xFF; // system instance, industry group, reserved bit

    bool IsNone() const {
        return word0 == 0xFFFFFFFF && instance == 0xFF && function == 0xFF && classCode == 0xFF &&
               systemAndIndustry == 0xFF;
    }
    friend bool operator==(const tDeviceName&, const tDeviceName&) = default;
};

// A device that delivers data. Blank: class 4 (no device), type 14, NAME all ones,
// address 0xFF (none).
struct tDeviceIdent {
    static constexpr u32 kNoDeviceClass = 4;
    static constexpr u32 kDefaultDeviceType = 14;

    u32 deviceclass = kNoDeviceClass;
    u32 devicetype = kDefaultDeviceType;
    tDeviceName devicename;
    u8 address = 0xFF;
    u8 deviceflags = 0;

    friend bool operator==(const tDeviceIdent&, const tDeviceIdent&) = default;
};

// This data item from that device; blank = both blank.
struct tDeviceDataIdent {
    tDeviceIdent device;
    tDataIdent data;

    friend bool operator==(const tDeviceDataIdent&, const tDeviceDataIdent&) = default;
};
