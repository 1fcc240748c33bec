// Stream forms of the geometry records: each writes its fields in order with the writer
// of the field's width and reads them back the same way. A read that runs out of data
// leaves the remaining fields as they were.
#pragma once

#include "kernel/types.h"
#include "lib/math/geometry_position.h"
#include "lib/math/geometry_rect.h"
#include "lib/serialize/serialize.h"

struct tFloatPair {
    f32 first = 0.0f;
    f32 second = 0.0f;
};
struct tWord3 {
    u16 word[3] = {};
};
struct tWord4 {
    u16 word[4] = {};
};

// tMercatorPos as two i32 (northing first); reading goes by both of its names.
tSerialize& WriteLongPair(tSerialize& s, const tMercatorPos& p);
tSerialize& ReadLongPair(tSerialize& s, tMercatorPos& p);
tSerialize& ReadMercatorPos(tSerialize& s, tMercatorPos& p);
// tLatLon as two f64 (latitude first).
tSerialize& WriteLatLon(tSerialize& s, const tLatLon& p);
tSerialize& ReadLatLon(tSerialize& s, tLatLon& p);
// tRect as four i32: left, top, right, bottom.
tSerialize& WriteRect(tSerialize& s, const tRect& r);
tSerialize& ReadRect(tSerialize& s, tRect& r);
tSerialize& WriteFloatPair(tSerialize& s, const tFloatPair& p);
tSerialize& ReadFloatPair(tSerialize& s, tFloatPair& p);
tSerialize& WriteWord3(tSerialize& s, const tWord3& w);
tSerialize& ReadWord3(tSerialize& s, tWord3& w);
tSerialize& WriteWord4(tSerialize& s, const tWord4& w);
tSerialize& ReadWord4(tSerialize& s, tWord4& w);
// Four stored u16 read into i32 fields (zero-extended).
tSerialize& ReadWord4(tSerialize& s, i32 (&w)[4]);

// The same records through the stream operators.
tSerialize& operator<<(tSerialize& s, const tMercatorPos& p);
tSerialize& operator>>(tSerialize& s, tMercatorPos& p);
tSerialize& operator<<(tSerialize& s, const tLatLon& p);
tSerialize& operator>>(tSerialize& s, tLatLon& p);
tSerialize& operator<<(tSerialize& s, const tRect& r);
tSerialize& operator>>(tSerialize& s, tRect& r);

// Enumerations stored as one i32 or one i16 (sign-extended into the i32 target).
tSerialize& ReadEnumI32(tSerialize& s, i32& value);
tSerialize& ReadEnumI16(tSerialize& s, i32& value);
