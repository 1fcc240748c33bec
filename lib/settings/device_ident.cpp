/*
 * Compares data items and devices and gives them their stream forms. The larger records are built
 * from the smaller ones: a device-data record streams its device, which streams its NAME, and then
 * its data item. Each reader must therefore take fields in exactly the order and width its writer
 * used, and a change to one small form changes every record that contains it.
 */
#include "lib/settings/device_ident.h"

#include "lib/serialize/serialize.h"

bool SameDevice(const tDeviceName& a, const tDeviceName& b) {
    // Two blank NAMEs compare as the same device, since IsNone() is not consulted.
    return a.UniqueId() == b.UniqueId() && a.ManufacturerCode() == b.ManufacturerCode() &&
           a.function == b.function && a.classCode == b.classCode && a.IndustryGroup() == b.IndustryGroup();
}

bool SameDevice(const tDeviceIdent& a, const tDeviceIdent& b) { return SameDevice(a.devicename, b.devicename); }

bool MatchesData(const tDataIdent& item, const tDataIdent& pattern) {
    if (item.datatype != pattern.datatype) return false;
    const bool any = (pattern.dataflags & kDataFlagAny) != 0;
    // Without the any-flag, 255 is an ordinary value that equals only 255. With it, a pattern of
    // instance 255 and modifier 3 accepts every instance, but still only modifier 3.
    const bool anyInstance = any && pattern.datainstance == tDataIdent::kAnyValue;
    const bool anyModifier = any && pattern.datamodifier == tDataIdent::kAnyValue;
    return (anyInstance || item.datainstance == pattern.datainstance) &&
           (anyModifier || item.datamodifier == pattern.datamodifier);
}

bool MatchesDeviceData(const tDeviceDataIdent& item, const tDeviceDataIdent& pattern) {
    return MatchesData(item.data, pattern.data) && SameDevice(item.device, pattern.device);
}

tSerialize& operator<<(tSerialize& s, const tDataIdent& d) {
    // The instance goes before the modifier, the reverse of their order in the struct. Flags 0x0A
    // are written as 0x08, because the valid bit describes the running unit only.
    return s << static_cast<i16>(d.datatype) << d.datainstance << d.datamodifier
             << static_cast<u8>(d.dataflags & ~kDataFlagRunTimeOnly);
}

tSerialize& operator>>(tSerialize& s, tDataIdent& d) {
    // The type is read as bytes so that a short stream leaves the whole 32-bit field as
    // it was; a read one is sign-extended (0xFFFF reads as 0xFFFFFFFF).
    u8 type[2];
    if (s.ReadExact(type, 2)) d.datatype = static_cast<u32>(static_cast<i32>(static_cast<i16>(type[0] | type[1] << 8)));
    s >> d.datainstance >> d.datamodifier >> d.dataflags;
    // Masked again on input, so a stream that carries the valid bit cannot set it: 0x42 becomes
    // 0x40.
    d.dataflags = static_cast<u8>(d.dataflags & ~kDataFlagRunTimeOnly);
    return s;
}

tSerialize& operator<<(tSerialize& s, const tDeviceName& n) {
    return s << n.word0 << n.instance << n.function << n.classCode << static_cast<u8>(n.systemAndIndustry & 0x7F);
}

tSerialize& operator>>(tSerialize& s, tDeviceName& n) {
    // Starts from the current byte, so a stream that ends before byte 7 puts the same value back.
    // With a current 0xFF, a streamed 0x12 gives 0x92.
    u8 byte7 = n.systemAndIndustry;
    s >> n.word0 >> n.instance >> n.function >> n.classCode >> byte7;
    // Bit 7 is not streamed: the record keeps its own.
    n.systemAndIndustry = static_cast<u8>((byte7 & 0x7F) | (n.systemAndIndustry & 0x80));
    return s;
}

tSerialize& operator<<(tSerialize& s, const tDeviceIdent& d) {
    return s << d.devicename << d.address << static_cast<u16>(d.deviceclass) << d.deviceflags
             << static_cast<u16>(d.devicetype);
}

tSerialize& operator>>(tSerialize& s, tDeviceIdent& d) {
    tDeviceIdent read;
    // The fields are 32 bits wide but streamed as 16, hence the temporaries. They start at the
    // blank values 4 and 14, which remain if the stream ends first.
    u16 deviceClass = static_cast<u16>(read.deviceclass);
    u16 deviceType = static_cast<u16>(read.devicetype);
    s >> read.devicename >> read.address >> deviceClass >> read.deviceflags >> deviceType;
    read.deviceclass = deviceClass;
    read.devicetype = deviceType;
    // The whole record is replaced, even after a short read. Bit 7 of the NAME then comes from the
    // blank record, so it is set whatever `d` held.
    d = read;
    return s;
}

tSerialize& operator<<(tSerialize& s, const tDeviceDataIdent& d) { return s << d.device << d.data; }

tSerialize& operator>>(tSerialize& s, tDeviceDataIdent& d) { return s >> d.device >> d.data; }
