// The main header: values read, refusals, and truncated inputs.
#include "tests/j2k/codestream/cs_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace main_header_test {

using namespace cs_test;
// The API tests' stream builder has a Bytes of its own.
using cs_test::Bytes;

namespace {

// Feeds hand-built main headers to the reader and checks the values it stores, the code it refuses
// with, and what it leaves allocated. Parsed creates the image record, reads the main header and,
// unless told otherwise, sets up the tiles; its result is the first code that is not 0. Reading
// ends at the first SOT, so a header meant to be read to its end needs this one appended. Later
// tests cover segment order, truncation at every byte and failure of every allocation.
Bytes WithSot(Bytes b) { return b.Append(Sot(0)); }

TEST(J2kMainHeader, ReadsSizCodAndQcdIntoEveryTile) {
    Siz siz;
    siz.xsiz = 100;
    siz.ysiz = 70;
    siz.xosiz = 3;
    siz.yosiz = 5;
    siz.xtsiz = 32;
    siz.ytsiz = 32;
    siz.xtosiz = 1;
    siz.ytosiz = 2;
    // The top bit of Ssiz is the sign and the rest is precision minus one: 0x8B is signed with 11
    // + 1 bits, stored as -12.
    siz.components = {{0x8B, 1, 1}, {7, 2, 1}};  // signed 12 bits; 8 bits subsampled across
    Cod cod;
    // Bit 0 announces precinct sizes, bit 1 SOP markers and bit 2 EPH markers.
    cod.scod = 1 | 2 | 4;
    cod.order = 2;
    cod.layers = 3;
    cod.levels = 2;
    // Code-block exponents are written less 2, so 3 and 2 are read back as 5 and 4.
    cod.xcb = 3;
    cod.ycb = 2;
    cod.style = 0x21;
    cod.transform = 0;
    // One byte per resolution, which is one more than the number of levels.
    cod.precincts = {0x55, 0x66, 0x77};
    Bytes b = MainHeader(siz, cod);
    // Taken before the SOT is appended, so it is the offset of the SOT marker that firstSot must
    // report.
    size_t sot = b.data.size();
    Parsed p(WithSot(b));
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.firstSot, sot);
    const J2kImage& im = *p.image;
    EXPECT_EQ(im.tilesAcross, 4u);  // (100 - 1 + 31) / 32
    EXPECT_EQ(im.tilesDown, 3u);    // (70 - 2 + 31) / 32
    EXPECT_EQ(im.tileCount, 12u);
    EXPECT_EQ(im.precision[0], -12);
    EXPECT_EQ(im.precision[1], 8);
    EXPECT_EQ(im.xrsiz[1], 2);
    // The last of 4 x 3 tiles, showing that main header values reach every tile and that its edges
    // are clipped to the image.
    const J2kTile& t = im.tiles[11];
    EXPECT_EQ(t.setBy, 1);
    EXPECT_EQ(t.progression, 2);
    EXPECT_EQ(t.layers, 3);
    EXPECT_EQ(t.sop, 1);
    EXPECT_EQ(t.eph, 1);
    const J2kTileComponent& tc = t.components[1];
    EXPECT_EQ(tc.coding.levels, 2);
    EXPECT_EQ(tc.coding.blockWidthExp, 5);
    EXPECT_EQ(tc.coding.blockHeightExp, 4);
    EXPECT_EQ(tc.coding.style, 0x21);
    EXPECT_EQ(tc.coding.reversible, 0);
    EXPECT_EQ(tc.coding.precincts[2], 0x77);
    EXPECT_EQ(tc.quant.guardBits, 2);
    // Three sub-bands for each of 2 levels, plus the lowest one.
    EXPECT_EQ(tc.quant.stepCount, 7);
    // Last tile: x from 1 + 3 * 32 = 97 to 100, y from 2 + 2 * 32 = 66 to 70.
    EXPECT_EQ(t.x0, 97u);
    EXPECT_EQ(t.x1, 100u);
    EXPECT_EQ(t.y0, 66u);
    EXPECT_EQ(t.y1, 70u);
    EXPECT_EQ(tc.x0, 49u);  // ceil(97 / 2)
    EXPECT_EQ(tc.x1, 50u);
    // Components' sizes: ceil(Xsiz / XRsiz) - ceil(XOsiz / XRsiz).
    EXPECT_EQ(im.outputWidth[0], 97u);
    // ceil(100 / 2) - ceil(3 / 2) = 50 - 2. Halving the width of 97 would give 48.5, so both edges
    // have to be rounded before subtracting.
    EXPECT_EQ(im.outputWidth[1], 48u);
    EXPECT_EQ(im.outputHeight[1], 65u);
}

TEST(J2kMainHeader, WithoutPrecinctSizesEveryLevelHoldsFifteenAndFifteen) {
    Parsed p(WithSot(MainHeader()));
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.image->tiles[0].components[0].coding.precincts[0], 0xFF);
    // The default of 5 levels has resolutions 0 to 5. Each byte holds the width exponent in its
    // low half and the height exponent in its high half.
    EXPECT_EQ(p.image->tiles[0].components[0].coding.precincts[5], 0xFF);
}

// A main header built by `edit` gives `expected`.
struct Case {
    const char* name;
    std::function<Bytes()> make;
    i32 expected;
};

// Starts from a valid SIZ, so a case spells out just the fields it changes.
Siz Sized(std::function<void(Siz&)> edit) {
    Siz s;
    edit(s);
    return s;
}
// The same for COD. MainHeader derives the QCD from the edited level count, so the two stay in
// step.
Cod Coded(std::function<void(Cod&)> edit) {
    Cod c;
    edit(c);
    return c;
}
Bytes Seg(u32 marker, Bytes payload) { return Bytes{}.Segment(marker, payload); }

TEST(J2kMainHeader, RefusesMalformedHeaders) {
    const Case cases[] = {
        {"starts with SIZ", [] { return WithSot(Bytes{}.Segment(0xFF51, SizPayload({}))); }, -19},
        {"SIZ without SOC in front", [] {
             Bytes b; b.U16(0xFF4F).Segment(0xFF52, CodPayload({}));
             return WithSot(b); }, -19},
        {"Lsiz 46 for three components", [] {
             // Lsiz must be 38 + 3 x components: 47 for three. Dropping the last byte leaves 46.
             Siz s; s.components.resize(3);
             Bytes payload = SizPayload(s); payload.data.pop_back();
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, payload);
             return WithSot(b); }, -19},
        {"Lsiz below 41", [] {
             // One component already needs 41 bytes; the 38 zero bytes match the stated length of
             // 40, so the input itself is not cut.
             Bytes b; b.U16(0xFF4F).U16(0xFF51).U16(40); b.data.resize(b.data.size() + 38);
             return WithSot(b); }, -19},
        {"Csiz 16385", [] {
             // Csiz sits at offset 34, behind Rsiz (2 bytes) and eight 32-bit fields. 0x4001 is
             // one above the limit of 16384 and has its own result code.
             Bytes payload = SizPayload({}); payload.data[34] = 0x40; payload.data[35] = 0x01;
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, payload); return WithSot(b); }, -6},
        {"XTsiz 0", [] { return WithSot(MainHeader(Sized([](Siz& s) { s.xtsiz = 0; }))); }, -19},
        {"YTsiz 0", [] { return WithSot(MainHeader(Sized([](Siz& s) { s.ytsiz = 0; }))); }, -19},
        {"XRsiz 0", [] {
             return WithSot(MainHeader(Sized([](Siz& s) { s.components[0].xr = 0; }))); }, -19},
        {"YRsiz 0", [] {
             return WithSot(MainHeader(Sized([](Siz& s) { s.components[0].yr = 0; }))); }, -19},
        {"Xsiz equal to XOsiz", [] {
             return WithSot(MainHeader(Sized([](Siz& s) { s.xosiz = s.xsiz; }))); }, -19},
        {"Ysiz below YOsiz", [] {
             return WithSot(MainHeader(Sized([](Siz& s) { s.yosiz = s.ysiz + 1; }))); }, -19},
        {"a component subsampled to no column", [] {
             return WithSot(MainHeader(Sized([](Siz& s) {
                 // Columns run from ceil(1 / 4) = 1 to ceil(2 / 4) = 1, so the component is empty
                 // although the image is not.
                 s.xosiz = 1; s.xsiz = 2; s.xtsiz = 2; s.components[0].xr = 4; }))); }, -19},
        {"precision 39", [] {
             // Ssiz 38 means 39 bits, one above the largest precision allowed.
             return WithSot(MainHeader(Sized([](Siz& s) { s.components[0].ssiz = 38; }))); }, -19},
        {"XTOsiz above XOsiz", [] {
             // The tile grid may not begin to the right of the image; faults of grid placement
             // give -13.
             return WithSot(MainHeader(Sized([](Siz& s) { s.xosiz = 1; s.xtosiz = 2; }))); }, -13},
        {"first tile misses the origin", [] {
             // The first tile covers 0 to 16 and the image starts at 40, so that tile would hold
             // nothing.
             return WithSot(MainHeader(Sized([](Siz& s) { s.xosiz = 40; s.xtsiz = 16; }))); }, -13},
        {"65536 tiles", [] {
             return WithSot(MainHeader(Sized([](Siz& s) {
                 // 256 x 256 is one more than the 65535 tiles the format can number.
                 s.xsiz = 256; s.ysiz = 256; s.xtsiz = 1; s.ytsiz = 1; }))); }, -19},
        {"tile count wraps in 32 bits", [] {
             return WithSot(MainHeader(Sized([](Siz& s) {
                 // (2^32 - 1) squared is 1 modulo 2^32, so a product kept in 32 bits would look
                 // like a single tile. The count has to be checked in a wider type or before
                 // multiplying.
                 s.xsiz = 0xFFFFFFFF; s.ysiz = 0xFFFFFFFF; s.xtsiz = 1; s.ytsiz = 1; }))); }, -19},
        {"COD progression 5", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) { c.order = 5; }))); }, -19},
        {"COD 0 layers", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) { c.layers = 0; }))); }, -19},
        {"COD 33 levels", [] {
             // The limit is 32 levels, and the QCD carries the 97 steps that belong to 32.
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({}))
                 .Segment(0xFF52, CodPayload(Coded([](Cod& c) { c.levels = 33; })))
                 .Segment(0xFF5C, QcdNone(32));
             return WithSot(b); }, -19},
        {"COD code-block exponents above 12", [] {
             // Stored 5 and 4 mean exponents 7 and 6, whose sum of 13 passes the limit of 12.
             return WithSot(MainHeader({}, Coded([](Cod& c) { c.xcb = 5; c.ycb = 4; }))); }, -19},
        {"COD code-block width exponent 11", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) { c.xcb = 9; c.ycb = 0; }))); }, -19},
        {"COD transform 2", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) { c.transform = 2; }))); }, -19},
        {"COD length 13 without precincts", [] {
             // With Scod bit 0 clear the segment is exactly 12 bytes long, so an extra byte is
             // refused rather than ignored.
             Cod c; Bytes payload = CodPayload(c); payload.U8(0);
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, payload)
                 .Segment(0xFF5C, QcdNone(5));
             return WithSot(b); }, -19},
        {"COD with one precinct byte missing", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) {
                 // Two levels need three precinct bytes.
                 c.scod = 1; c.levels = 2; c.precincts = {0xFF, 0xFF}; }))); }, -19},
        {"PPx 0 above resolution 0", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) {
                 // 0x50 has width exponent 0 at resolution 1. There a precinct is halved for its
                 // sub-bands, which an exponent of 0 does not allow; the 0x00 at resolution 0 is
                 // valid.
                 c.scod = 1; c.levels = 1; c.precincts = {0x00, 0x50}; }))); }, -19},
        {"PPy 0 above resolution 0", [] {
             return WithSot(MainHeader({}, Coded([](Cod& c) {
                 c.scod = 1; c.levels = 1; c.precincts = {0x00, 0x05}; }))); }, -19},
        {"COC for component 1 of 1", [] {
             Bytes coc; coc.U8(1).U8(0).Append(SpcodPayload({}));
             return WithSot(MainHeader({}, {}, Seg(0xFF53, coc))); }, -19},
        {"COC length one short", [] {
             // The transform byte is missing, which makes the length 8 instead of 9.
             Bytes coc; coc.U8(0).U8(0).U8(5).U8(4).U8(4).U8(0);
             return WithSot(MainHeader({}, {}, Seg(0xFF53, coc))); }, -19},
        {"RGN Srgn 1", [] {
             // Style 0 is the one accepted; another style gives -35, while a wrong component or
             // length gives -19.
             Bytes rgn; rgn.U8(0).U8(1).U8(4);
             return WithSot(MainHeader({}, {}, Seg(0xFF5E, rgn))); }, -35},
        {"RGN for component 1 of 1", [] {
             Bytes rgn; rgn.U8(1).U8(0).U8(4);
             return WithSot(MainHeader({}, {}, Seg(0xFF5E, rgn))); }, -19},
        {"RGN length 6 with one-byte components", [] {
             Bytes rgn; rgn.U8(0).U8(0).U8(4).U8(0);
             return WithSot(MainHeader({}, {}, Seg(0xFF5E, rgn))); }, -19},
        {"POC progression 5", [] {
             Bytes poc; poc.U8(0).U8(0).U16(1).U8(6).U8(1).U8(5);
             return WithSot(MainHeader({}, {}, Seg(0xFF5F, poc))); }, -19},
        {"POC length not a multiple of its records", [] {
             // A record takes 7 bytes when component numbers take one, so 8 bytes leave one over.
             Bytes poc; poc.U8(0).U8(0).U16(1).U8(6).U8(1).U8(0).U8(0);
             return WithSot(MainHeader({}, {}, Seg(0xFF5F, poc))); }, -19},
        {"TLM with Stlm ST 3", [] {
             // ST is the two bits at 0x30 and gives the size of the tile number: 0, 1 or 2 bytes.
             // The value 3 has no meaning.
             Bytes tlm; tlm.U8(0).U8(0x30).U16(0).U16(100);
             return WithSot(MainHeader({}, {}, Seg(0xFF55, tlm))); }, -19},
        {"TLM entries cut", [] {
             // Stlm 0x10 means a one-byte tile number and a 16-bit length, so entries take 3 bytes
             // and the 4 given leave one over.
             Bytes tlm; tlm.U8(0).U8(0x10).U8(0).U16(100).U8(1);
             return WithSot(MainHeader({}, {}, Seg(0xFF55, tlm))); }, -19},
        {"PPM length 6", [] {
             // Three bytes follow the index, fewer than the four a packet header length takes.
             Bytes ppm; ppm.U8(0).U8(0).U8(0).U8(0);
             return WithSot(MainHeader({}, {}, Seg(0xFF60, ppm))); }, -19},
        {"QCC length 200", [] {
             Bytes qcc; qcc.U8(0).U8(0); qcc.data.resize(196, 0x40);
             return WithSot(MainHeader({}, {}, Seg(0xFF5D, qcc))); }, -19},
        {"QCC for component 1 of 1", [] {
             Bytes qcc; qcc.U8(1).Append(QcdNone(5));
             return WithSot(MainHeader({}, {}, Seg(0xFF5D, qcc))); }, -19},
        {"QCD style 3", [] {
             Bytes q; q.U8(3).U16(0x4000);
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, CodPayload({}))
                 .Segment(0xFF5C, q);
             return WithSot(b); }, -19},
        {"QCD expounded with an odd payload", [] {
             // Expounded steps take two bytes each, so three bytes cannot be divided into steps.
             Bytes q; q.U8(2).U16(0x4000).U8(1);
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, CodPayload({}))
                 .Segment(0xFF5C, q);
             return WithSot(b); }, -19},
        {"QCD with steps for 4 of 5 levels", [] {
             // Four levels give 3 x 4 + 1 = 13 steps, but the COD's five levels need 16.
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, CodPayload({}))
                 .Segment(0xFF5C, QcdNone(4));
             return WithSot(b); }, -19},
        {"QCC with steps for 1 of 5 levels", [] {
             // The QCD is complete, but the QCC takes its place for component 0 and holds 4 steps
             // of 16, so the check has to look at each component's own values.
             Bytes qcc; qcc.U8(0).Append(QcdNone(1));
             return WithSot(MainHeader({}, {}, Seg(0xFF5D, qcc))); }, -19},
        {"no COD", [] {
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF5C, QcdNone(5));
             return WithSot(b); }, -19},
        {"no QCD", [] {
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, CodPayload({}));
             return WithSot(b); }, -19},
        {"PLT in the main header", [] {
             // Packet length and packed header segments of this kind belong to tile-part headers.
             Bytes plt; plt.U8(0).U8(5);
             return WithSot(MainHeader({}, {}, Seg(0xFF58, plt))); }, -19},
        {"PPT in the main header", [] {
             Bytes ppt; ppt.U8(0).U8(0);
             return WithSot(MainHeader({}, {}, Seg(0xFF61, ppt))); }, -19},
        {"SOD in the main header", [] { return MainHeader().U16(0xFF93); }, -19},
        {"EOC in the main header", [] { return MainHeader().U16(0xFFD9); }, -19},
        {"a second SOC", [] { return WithSot(MainHeader().U16(0xFF4F)); }, -19},
        {"no marker where one belongs", [] { return WithSot(MainHeader().U16(0x1234)); }, -19},
        {"segment length 1", [] { return WithSot(MainHeader().U16(0xFF64).U16(1)); }, -19},
        {"segment past the end of the input", [] {
             // The segment claims 40 bytes and four follow, which gives -50. Input that ends where
             // the next marker should stand gives -2, as the next case shows.
             return MainHeader().U16(0xFF70).U16(40).U32(0); }, -50},
        {"no SOT", [] { return MainHeader(); }, -2},
    };
    for (const Case& c : cases) {
        // Tile setup is left out, so the code comes from creating the record or reading the
        // header.
        Parsed p(c.make(), false);
        EXPECT_EQ(p.result, c.expected) << c.name;
    }
}

TEST(J2kMainHeader, AcceptsOddButValidOrders) {
    const Case cases[] = {
        {"QCD before COD", [] {
             // The number of steps can be compared with the number of levels only when both are
             // known, so a QCD in front must not be refused for want of a COD.
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF5C, QcdNone(5))
                 .Segment(0xFF52, CodPayload({}));
             return WithSot(b); }, 0},
        {"QCD derived", [] {
             // Style 1 with 2 guard bits, 0x41 in all. A single step is enough here, since those
             // of the other sub-bands are derived from it.
             Bytes q; q.U8(1 | 2 << 5).U16(0x4800);
             Bytes b; b.U16(0xFF4F).Segment(0xFF51, SizPayload({})).Segment(0xFF52, CodPayload({}))
                 .Segment(0xFF5C, q);
             return WithSot(b); }, 0},
        {"unknown marker segments and markers without a segment", [] {
             Bytes b = MainHeader();
             // 0xFF70 is skipped by its length, but 0xFF30 has no length field. Reading one there
             // would take the next marker, 0xFF57, for a length.
             b.Segment(0xFF70, Bytes{}.U32(7)).U16(0xFF30).Segment(0xFF57, Bytes{}.U8(0));
             return WithSot(b); }, 0},
        {"a later SIZ", [] { return WithSot(MainHeader().Segment(0xFF51, SizPayload({}))); }, 0},
        {"RGN, POC, PPM and COM", [] {
             Bytes extra;
             extra.Segment(0xFF5E, Bytes{}.U8(0).U8(0).U8(3))
                 .Segment(0xFF5F, Bytes{}.U8(0).U8(0).U16(1).U8(6).U8(0).U8(1))
                 .Segment(0xFF60, Bytes{}.U8(0).U32(0).U8(0))
                 .Segment(0xFF64, Bytes{}.U16(1).U8('h').U8('i'));
             return WithSot(MainHeader({}, {}, extra)); }, 0},
    };
    for (const Case& c : cases) {
        // Tile setup runs too, so an accepted header must also be usable.
        Parsed p(c.make());
        EXPECT_EQ(p.result, c.expected) << c.name;
    }
}

TEST(J2kMainHeader, EveryPrefixOfAHeaderIsRefused) {
    Bytes extra;
    // Component 1 is named here and in the QCC, which is why the SIZ below has two components.
    extra.Segment(0xFF53, Bytes{}.U8(1).U8(0).Append(SpcodPayload({})))
        .Segment(0xFF5D, Bytes{}.U8(1).Append(QcdNone(5)))
        .Segment(0xFF55, Bytes{}.U8(0).U8(0x50).U8(0).U32(200))
        .Segment(0xFF64, Bytes{}.U16(1).U8('a').U8('b').U8('c'))
        .Segment(0xFF60, Bytes{}.U8(0).U32(0).U8(1));
    Siz siz;
    siz.components.resize(2);
    Bytes full = WithSot(MainHeader(siz, {}, extra));
    for (size_t n = 0; n < full.data.size(); ++n) {
        Bytes prefix;
        prefix.data.assign(full.data.begin(), full.data.begin() + long(n));
        Parsed p(prefix, false);
        // The code depends on where the cut falls: at a marker, inside a segment, or before
        // something required has been seen. No prefix may pass, since even the longest lacks the
        // last byte of the SOT segment.
        EXPECT_TRUE(p.result == -2 || p.result == -19 || p.result == -50)
            << "prefix " << n << " gave " << p.result;
    }
    Parsed whole(full);
    // The uncut header is accepted, so the refusals above are due to the cut alone.
    EXPECT_EQ(whole.result, 0);
}

// A comment of another registration value (Rcom 2 or 65535) is passed over.
TEST(J2kMainHeader, KeepsCommentsPpmAndPocInOrder) {
    Bytes extra;
    // Index 1 comes before index 0 in the stream, while the list must come out sorted by index.
    extra.Segment(0xFF60, Bytes{}.U8(1).U32(0).U8(2))
        .Segment(0xFF60, Bytes{}.U8(0).U32(0).U8(1).U8(9))
        .Segment(0xFF64, Bytes{}.U16(2).U8('x'))
        .Segment(0xFF64, Bytes{}.U16(1).U8('o').U8('k'))
        .Segment(0xFF64, Bytes{}.U16(0xFFFF))
        .Segment(0xFF5F, Bytes{}.U8(0).U8(0).U16(2).U8(3).U8(0).U8(4)
                                 .U8(1).U8(0).U16(1).U8(6).U8(1).U8(1));
    Bytes b = MainHeader({}, {}, extra);
    Parsed p(WithSot(b));
    ASSERT_EQ(p.result, 0);
    const J2kImage& im = *p.image;
    ASSERT_EQ(im.ppm.count, 2u);
    EXPECT_EQ(J2kCsListAt<J2kSegmentRef>(im.ppm, 0)->index, 0u);
    // The index byte is not counted: 4 + 2 bytes for index 0.
    EXPECT_EQ(J2kCsListAt<J2kSegmentRef>(im.ppm, 0)->length, 6u);
    EXPECT_EQ(J2kCsListAt<J2kSegmentRef>(im.ppm, 1)->index, 1u);
    ASSERT_EQ(im.comments.count, 1u);
    const J2kSegmentRef* com = J2kCsListAt<J2kSegmentRef>(im.comments, 0);
    EXPECT_EQ(com->length, 2u);
    // The position is an offset into the input and points at the text, past the marker, the length
    // and the registration value.
    EXPECT_EQ(b.data[com->position], 'o');
    // One segment holds both records, 7 bytes each, and they keep their order.
    ASSERT_EQ(im.mainPoc.count, 2u);
    const J2kPocRecord* poc = J2kCsListAt<J2kPocRecord>(im.mainPoc, 0);
    EXPECT_EQ(poc->resolutionEnd, 3);
    // With one-byte component numbers a 0 stands for 256, so that the end lies beyond every
    // component.
    EXPECT_EQ(poc->componentEnd, 256);  // CEpoc 0
    EXPECT_EQ(poc->order, 4);
    EXPECT_EQ(J2kCsListAt<J2kPocRecord>(im.mainPoc, 1)->order, 1);
}

TEST(J2kMainHeader, TileLengthMarkersAreIndexedInZtlmOrder) {
    Bytes extra;
    // Ztlm 1 first: tiles 2 and 3; then Ztlm 0: tiles 0 and 1 (16-bit Ttlm, 32-bit Ptlm).
    extra.Segment(0xFF55, Bytes{}.U8(1).U8(0x60).U16(2).U32(300).U16(3).U32(400))
        .Segment(0xFF55, Bytes{}.U8(0).U8(0x60).U16(0).U32(100).U16(1).U32(200));
    Siz siz;
    // Tiles of 32 x 24 on the 64 x 48 image give the four tiles the entries name.
    siz.xtsiz = 32;
    siz.ytsiz = 24;
    Parsed p(WithSot(MainHeader(siz, {}, extra)));
    ASSERT_EQ(p.result, 0);
    const J2kCsList& index = p.image->tilePartIndex;
    ASSERT_EQ(index.count, 4u);
    // In index order the lengths are 100, 200, 300 and 400; in stream order 300 would come first.
    for (u32 i = 0; i < 4; ++i) {
        EXPECT_EQ(J2kCsListAt<J2kTilePartEntry>(index, i)->tile, i);
        EXPECT_EQ(J2kCsListAt<J2kTilePartEntry>(index, i)->length, 100 * (i + 1));
    }
    // Without Ttlm the entries name the tiles in order.
    Bytes plain;
    // Stlm 0 means no tile number and 16-bit lengths, so the second entry is tile 1 with length
    // 20.
    plain.Segment(0xFF55, Bytes{}.U8(0).U8(0x00).U16(10).U16(20));
    Parsed q(WithSot(MainHeader(siz, {}, plain)));
    ASSERT_EQ(q.result, 0);
    EXPECT_EQ(J2kCsListAt<J2kTilePartEntry>(q.image->tilePartIndex, 1)->tile, 1);
    EXPECT_EQ(J2kCsListAt<J2kTilePartEntry>(q.image->tilePartIndex, 1)->length, 20u);
}

TEST(J2kMainHeader, EveryFailedAllocationGivesMinusOneAndLeavesNothing) {
    Bytes extra;
    // These segments add the tile-part, comment, packed header and progression lists to what the
    // reader has to store.
    extra.Segment(0xFF55, Bytes{}.U8(0).U8(0x50).U8(0).U32(200))
        .Segment(0xFF64, Bytes{}.U16(1).U8('c'))
        .Segment(0xFF60, Bytes{}.U8(0).U32(0).U8(1))
        .Segment(0xFF5F, Bytes{}.U8(0).U8(0).U16(2).U8(3).U8(0).U8(4));
    Bytes stream = WithSot(MainHeader({}, {}, extra));
    u32 allocations;
    {
        Parsed p(stream, false);
        ASSERT_EQ(p.result, 0);
        // Counts the allocations of a run without failures, which gives the loop below its upper
        // bound.
        allocations = p.memory.made;
    }
    // Keeps the loop from passing without having tested much.
    ASSERT_GT(allocations, 5u);
    for (u32 n = 1; n <= allocations; ++n) {
        // A new allocator each round starts its count at 0, so failAt picks the same allocation as
        // in the counting run.
        Memory memory;
        memory.failAt = n;
        J2kImage* image = nullptr;
        Input input(stream.data);
        u64 sot;
        i32 r = J2kImageCreate(&memory.record, &image);
        if (r == 0) r = J2kReadMainHeader(image, &input.record, 0, &sot);
        EXPECT_EQ(r, -1) << "allocation " << n;
        // Runs whichever call failed. The image pointer starts as null because creation itself may
        // be the step that fails.
        J2kImageDestroy(image);
        // Each block handed out has been given back, including those made before the failure.
        EXPECT_EQ(memory.live, 0u) << "allocation " << n;
    }
}

} // namespace

} // namespace main_header_test
