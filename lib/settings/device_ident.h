// Data and device identities: which data item (depth, temperature ...) from which
// device. The records, their blank values, their stream forms and their comparison rules
// live here, where the settings store (the page layout's item parameter block) and the
// data-source layer (services/data/) both see them; the XML forms, the catalogue and the
// constructors that need the unit's own device belong to the data-source layer.
//
// Stream forms (little-endian):
//   tDataIdent:       datatype (i16), datainstance (u8), datamodifier (u8), dataflags (u8)
//   tDeviceName:      word 0 (u32), bytes 4, 5, 6 (u8), byte 7 without bit 7 (u8)
//   tDeviceIdent:     devicename, address (u8), deviceclass (u16), deviceflags (u8),
//                     devicetype (u16)
//   tDeviceDataIdent: the tDeviceIdent form, then the tDataIdent form
// A short read leaves what it did not reach as it was (the device reader starts from the
// blank device).
#pragma once

#include "kernel/types.h"

class tSerialize;

// dataflags bits.
inline constexpr u8 kDataFlagOwnName = 0x01;     // the data value record carries its own name
inline constexpr u8 kDataFlagValid = 0x02;       // run-time only: never streamed or written
inline constexpr u8 kDataFlagRunTimeOnly = kDataFlagValid;
inline constexpr u8 kDataFlagAny = 0x08;         // a pattern's 255 instance/modifier match all
inline constexpr u8 kDataFlagFollowAny = 0x10;   // may be re-resolved to another source
inline constexpr u8 kDataFlagUnavailable = 0x40; // the item is not available at all
inline constexpr u8 kDataFlagFromXml = 0x80;     // set on flags read from XML

// A data item. Types 0 to 7 index the data-source catalogue; 9 is none.
struct tDataIdent {
    static constexpr u32 kNoDataType = 9;
    static constexpr u8 kAnyFlag = kDataFlagAny;
    static constexpr u8 kAnyValue = 255;

    u32 datatype = kNoDataType;
    u8 datamodifier = 0;
    u8 datainstance = 0;
    u8 dataflags = 0;

    friend bool operator==(const tDataIdent&, const tDataIdent&) = default;
};

// A device's 64-bit NMEA 2000 NAME; all bits set means no device.
struct tDeviceName {
    static constexpr u32 kUniqueIdMask = 0x001FFFFF; // word 0 bits 0-20
    static constexpr u32 kManufacturerShift = 21;    // word 0 bits 21-31
    static constexpr u32 kManufacturerLimit = 2047;

    u32 word0 = 0xFFFFFFFF; // unique id (bits 0-20), manufacturer code (bits 21-31)
    u8 instance = 0xFF;
    u8 function = 0xFF;
    u8 classCode = 0xFF;
    u8 systemAndIndustry = 0xFF; // system instance (bits 0-3), industry group (4-6), reserved (7)

    u32 UniqueId() const { return word0 & kUniqueIdMask; }
    u32 ManufacturerCode() const { return word0 >> kManufacturerShift; }
    u32 SystemInstance() const { return systemAndIndustry & 0x0F; }
    u32 IndustryGroup() const { return (systemAndIndustry >> 4) & 0x07; }
    u32 Reserved() const { return systemAndIndustry >> 7; }

    void SetUniqueId(u32 id) { word0 = (word0 & ~kUniqueIdMask) | (id & kUniqueIdMask); }
    void SetManufacturerCode(u32 code) {
        word0 = (word0 & kUniqueIdMask) | ((code & kManufacturerLimit) << kManufacturerShift);
    }
    void SetSystemInstance(u32 v) { systemAndIndustry = u8((systemAndIndustry & 0xF0) | (v & 0x0F)); }
    void SetIndustryGroup(u32 v) { systemAndIndustry = u8((systemAndIndustry & 0x8F) | ((v & 0x07) << 4)); }
    void SetReserved(u32 v) { systemAndIndustry = u8((systemAndIndustry & 0x7F) | ((v & 0x01) << 7)); }

    bool IsNone() const {
        return word0 == 0xFFFFFFFF && instance == 0xFF && function == 0xFF && classCode == 0xFF &&
               systemAndIndustry == 0xFF;
    }
    // Every bit, field by field (the NAME comparison of devices is SameDevice below).
    friend bool operator==(const tDeviceName&, const tDeviceName&) = default;
};

// A device that delivers data. Blank: class 4 (no device), type 14, NAME all ones,
// address 0xFF (none).
struct tDeviceIdent {
    static constexpr u32 kNoDeviceClass = 4;
    static constexpr u32 kDeviceClassLimit = 4;
    static constexpr u32 kDefaultDeviceType = 14;
    static constexpr u32 kOwnDepthDeviceType = 10; // the device type of source class 0
    static constexpr u32 kDeviceTypeLimit = 15;
    static constexpr u32 kDeviceFlagsLimit = 15;
    static constexpr u8 kNoAddress = 0xFF;

    u32 deviceclass = kNoDeviceClass;
    u32 devicetype = kDefaultDeviceType;
    tDeviceName devicename;
    u8 address = kNoAddress;
    u8 deviceflags = 0;

    friend bool operator==(const tDeviceIdent&, const tDeviceIdent&) = default;
};

// This data item from that device; blank = both blank.
struct tDeviceDataIdent {
    tDeviceIdent device;
    tDataIdent data;

    friend bool operator==(const tDeviceDataIdent&, const tDeviceDataIdent&) = default;
};

// Comparators. Two NAMEs name the same device when unique id, manufacturer code,
// function, class code and industry group are equal (instance, system instance and the
// reserved bit are not compared); devices compare by their NAMEs.
bool SameDevice(const tDeviceName& a, const tDeviceName& b);
bool SameDevice(const tDeviceIdent& a, const tDeviceIdent& b);
// An item matches a pattern when the types are equal and the instance and modifier are
// equal, each unless the pattern has the any-flag and 255 there.
bool MatchesData(const tDataIdent& item, const tDataIdent& pattern);
// The data match and the same device.
bool MatchesDeviceData(const tDeviceDataIdent& item, const tDeviceDataIdent& pattern);

tSerialize& operator<<(tSerialize& s, const tDataIdent& d);
tSerialize& operator>>(tSerialize& s, tDataIdent& d);
tSerialize& operator<<(tSerialize& s, const tDeviceName& n);
tSerialize& operator>>(tSerialize& s, tDeviceName& n);
tSerialize& operator<<(tSerialize& s, const tDeviceIdent& d);
tSerialize& operator>>(tSerialize& s, tDeviceIdent& d);
tSerialize& operator<<(tSerialize& s, const tDeviceDataIdent& d);
tSerialize& operator>>(tSerialize& s, tDeviceDataIdent& d);
