/*
 * Writes and reads a layout item's parameter block as one fixed sequence of 19 bytes; the two
 * operators must keep the same field order and the same widths.
 */
#include "storage/settings/item_params.h"

tSerialize& operator<<(tSerialize& s, const tItemParams& p) {
    s << p.nameLow << static_cast<u8>(p.nameHigh) << static_cast<u8>(p.nameHigh >> 8)
      << static_cast<u8>(p.nameHigh >> 16) << static_cast<u8>((p.nameHigh >> 24) & 0x7F);
    s << p.deviceAddress << static_cast<u16>(p.deviceClass) << p.deviceFlags
      << static_cast<u16>(p.deviceType);
    s << static_cast<i16>(p.dataType) << p.dataInstance << p.dataModifier << p.dataFlags;
    return s;
}

tSerialize& operator>>(tSerialize& s, tItemParams& p) {
    // Reading works on a blank record and assigns it to p only at the end, so nothing p held
    // before survives, not even fields the stream leaves out.
    tItemParams blank;
    u32 nameLow = blank.nameLow;
    u8 name[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    u16 deviceClass = static_cast<u16>(blank.deviceClass);
    u16 deviceType = static_cast<u16>(blank.deviceType);
    i16 dataType = static_cast<i16>(blank.dataType);
    s >> nameLow >> name[0] >> name[1] >> name[2] >> name[3];
    s >> blank.deviceAddress >> deviceClass >> blank.deviceFlags >> deviceType;
    s >> dataType >> blank.dataInstance >> blank.dataModifier >> blank.dataFlags;
    blank.nameLow = nameLow;
    // The NAME's top bit is not streamed: it keeps the blank record's.
    const u32 ownTopBit = tItemParams{}.nameHigh & 0x80000000u;
    blank.nameHigh = static_cast<u32>(name[0]) | static_cast<u32>(name[1]) << 8 |
                     static_cast<u32>(name[2]) << 16 | static_cast<u32>(name[3] & 0x7F) << 24 | ownTopBit;
    blank.deviceClass = deviceClass;
    blank.deviceType = deviceType;
    // Goes through i32 so that the sign is extended: a streamed 0xFFFF becomes 0xFFFFFFFF, while
    // the blank type 9 stays 9.
    blank.dataType = static_cast<u32>(static_cast<i32>(dataType));
    blank.dataFlags = static_cast<u8>(blank.dataFlags & ~kDataFlagRunTimeOnly);
    p = blank;
    return s;
}
