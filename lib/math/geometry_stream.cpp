/*
 * Chains each record's fields through the stream's own operators, so the order in these chains is
 * the stored format, and each read must follow the order of its write. The operators for positions
 * and rectangles forward to the named functions, which keeps both spellings on one format.
 */
#include "lib/math/geometry_stream.h"

// The field's type picks the stream operator, so changing a type in the record also changes what
// is stored.
tSerialize& WriteLongPair(tSerialize& s, const tMercatorPos& p) { return s << p.northing << p.easting; }
tSerialize& ReadLongPair(tSerialize& s, tMercatorPos& p) { return s >> p.northing >> p.easting; }
tSerialize& ReadMercatorPos(tSerialize& s, tMercatorPos& p) { return ReadLongPair(s, p); }

tSerialize& WriteLatLon(tSerialize& s, const tLatLon& p) { return s << p.latitude << p.longitude; }
tSerialize& ReadLatLon(tSerialize& s, tLatLon& p) { return s >> p.latitude >> p.longitude; }

tSerialize& WriteRect(tSerialize& s, const tRect& r) { return s << r.left << r.top << r.right << r.bottom; }
tSerialize& ReadRect(tSerialize& s, tRect& r) { return s >> r.left >> r.top >> r.right >> r.bottom; }

tSerialize& WriteFloatPair(tSerialize& s, const tFloatPair& p) { return s << p.first << p.second; }
tSerialize& ReadFloatPair(tSerialize& s, tFloatPair& p) { return s >> p.first >> p.second; }

tSerialize& WriteWord3(tSerialize& s, const tWord3& w) { return s << w.word[0] << w.word[1] << w.word[2]; }
tSerialize& ReadWord3(tSerialize& s, tWord3& w) { return s >> w.word[0] >> w.word[1] >> w.word[2]; }

tSerialize& WriteWord4(tSerialize& s, const tWord4& w) {
    return s << w.word[0] << w.word[1] << w.word[2] << w.word[3];
}
tSerialize& ReadWord4(tSerialize& s, tWord4& w) { return s >> w.word[0] >> w.word[1] >> w.word[2] >> w.word[3]; }

// Goes through a u16 because reading straight into the i32 fields would pick the i32 reader. A
// stored 0xFFFF arrives as 65535, not -1.
tSerialize& ReadWord4(tSerialize& s, i32 (&w)[4]) {
    for (i32& field : w) {
        u16 v = static_cast<u16>(field);
        const i32 before = s.ReadPosition();
        s >> v;
        // An unmoved read position means nothing was read. Without this test a field holding 70000
        // would be cut to 4464 by its trip through the u16.
        if (s.ReadPosition() != before) field = v;
    }
    return s;
}

tSerialize& operator<<(tSerialize& s, const tMercatorPos& p) { return WriteLongPair(s, p); }
tSerialize& operator>>(tSerialize& s, tMercatorPos& p) { return ReadLongPair(s, p); }
tSerialize& operator<<(tSerialize& s, const tLatLon& p) { return WriteLatLon(s, p); }
tSerialize& operator>>(tSerialize& s, tLatLon& p) { return ReadLatLon(s, p); }
tSerialize& operator<<(tSerialize& s, const tRect& r) { return WriteRect(s, r); }
tSerialize& operator>>(tSerialize& s, tRect& r) { return ReadRect(s, r); }

// The two enumeration readers differ in stored width, so the choice must match how the value was
// written.
tSerialize& ReadEnumI32(tSerialize& s, i32& value) { return s >> value; }
tSerialize& ReadEnumI16(tSerialize& s, i32& value) { return ReadEnum16(s, value); }
