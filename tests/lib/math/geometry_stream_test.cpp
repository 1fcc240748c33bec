// Stream forms of the geometry records, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "lib/math/geometry_stream.h"
#include "lib/settings/packed_options.h"

namespace {

std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

TEST(GeometryStreamTest, RecordsRoundTripInFieldOrder) {
    tPackedOptions p;
    WriteLongPair(p, tMercatorPos(1, -2));
    WriteRect(p, tRect{1, 2, 3, 4});
    WriteWord3(p, tWord3{{0x0102, 0x0304, 0x0506}});
    // Values go out low byte first and without tags or padding: 8 + 16 + 6 = 30 bytes, with -2 as
    // FE FF FF FF.
    EXPECT_EQ(Content(p), (std::vector<u8>{1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 2, 0, 0, 0,
                                           3, 0, 0, 0, 4, 0, 0, 0, 2, 1, 4, 3, 6, 5}));
    p << tLatLon(0.5, -1.25);
    WriteFloatPair(p, tFloatPair{1.5f, -2.0f});
    WriteWord4(p, tWord4{{1, 2, 0xFFFF, 4}});
    WriteWord4(p, tWord4{{5, 6, 7, 8}});

    // Reading starts at the first byte written and must follow the order of the writes, as nothing
    // in the bytes tells one record from another.
    tMercatorPos m;
    ReadMercatorPos(p, m);
    EXPECT_EQ(m, tMercatorPos(1, -2));
    tRect r;
    p >> r;
    EXPECT_EQ(r, (tRect{1, 2, 3, 4}));
    tWord3 w3;
    ReadWord3(p, w3);
    EXPECT_EQ(w3.word[2], 0x0506);
    tLatLon ll;
    ReadLatLon(p, ll);
    EXPECT_EQ(ll, tLatLon(0.5, -1.25));
    tFloatPair fp;
    ReadFloatPair(p, fp);
    EXPECT_EQ(fp.first, 1.5f);
    EXPECT_EQ(fp.second, -2.0f);
    tWord4 w4;
    ReadWord4(p, w4);
    EXPECT_EQ(w4.word[2], 0xFFFF);
    // The -1 start values show that the read fills the array. This form widens each 16-bit word to
    // an i32.
    i32 ints[4] = {-1, -1, -1, -1};
    ReadWord4(p, ints);
    EXPECT_EQ(ints[3], 8);

    // Past the end nothing changes.
    i32 untouched[4] = {9, 9, 9, 9};
    // The second tWord4 was the last record, so both this read and the one below find nothing
    // left.
    ReadWord4(p, untouched);
    EXPECT_EQ(untouched[0], 9);
    tRect same{7, 7, 7, 7};
    ReadRect(p, same);
    EXPECT_EQ(same, (tRect{7, 7, 7, 7}));

    tPackedOptions e;
    // The 16-bit FFFE must come back sign-extended as -2, not as 65534.
    e << u16{0xFFFE} << i32{-3};
    i32 a = 0, b = 0;
    ReadEnumI16(e, a);
    ReadEnumI32(e, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, -3);
}

} // namespace
