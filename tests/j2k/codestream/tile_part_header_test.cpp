// Tile-part headers: which segments they take, and how their values override the main
// header's.
#include "tests/j2k/codestream/cs_fixture.h"

#include "j2k/codestream/tile_part_header.h"

#include <gtest/gtest.h>

namespace tile_part_header_test {

using namespace cs_test;
// The API tests' stream builder has a Bytes of its own.
using cs_test::Bytes;

namespace {

struct TilePart {
    Bytes stream;
    size_t sot;
};

// A main header with two components and 2 x 1 tiles, then one tile-part of `tile`
// holding `segments` and SOD, then `body` bytes.
TilePart Make(const Bytes& mainExtra, const Bytes& segments, u32 tile = 1, u32 body = 4) {
    Siz siz;
    siz.xtsiz = 32;
    siz.components.resize(2);
    Bytes b = MainHeader(siz, {}, mainExtra);
    size_t sot = b.data.size();
    u32 psot = 12 + u32(segments.data.size()) + 2 + body;
    b.Append(Sot(tile, psot)).Append(segments).U16(0xFF93);
    for (u32 i = 0; i < body; ++i) b.U8(i);
    return {b, sot};
}

struct Read {
    i32 result;
    u64 afterSod = 0, end = 0;
    u32 tile = 0;
};

Read ReadPart(Parsed& p, const TilePart& part) {
    Input input(part.stream.data);
    Read r{};
    r.result =
        J2kReadTilePartHeader(p.image, &input.record, part.sot, &r.afterSod, &r.tile, &r.end);
    return r;
}

Bytes Seg(u32 marker, Bytes payload) { return Bytes{}.Segment(marker, payload); }

TEST(J2kTilePartHeader, FindsTheDataBehindSodAndTheTilePartEnd) {
    TilePart part = Make({}, Seg(0xFF58, Bytes{}.U8(0).U8(7)));  // PLT is skipped
    Parsed p(part.stream);
    ASSERT_EQ(p.result, 0);
    Read r = ReadPart(p, part);
    ASSERT_EQ(r.result, 0);
    EXPECT_EQ(r.tile, 1u);
    EXPECT_EQ(r.afterSod, part.stream.data.size() - 4);
    EXPECT_EQ(r.end, part.stream.data.size());
    EXPECT_EQ(p.image->tiles[1].tilePartsRead, 1u);
}

TEST(J2kTilePartHeader, RefusesSegmentsThatBelongElsewhere) {
    struct Case {
        const char* name;
        Bytes segments;
        i32 expected;
    };
    const Case cases[] = {
        {"TLM", Seg(0xFF55, Bytes{}.U8(0).U8(0).U16(20)), -19},
        {"PLM", Seg(0xFF57, Bytes{}.U8(0)), -19},
        {"PPM", Seg(0xFF60, Bytes{}.U8(0).U32(0).U8(0)), -19},
        {"SIZ", Seg(0xFF51, SizPayload({})), -19},
        {"SOT", Sot(0), -19},
        {"SOP", Seg(0xFF91, Bytes{}.U16(0)), -19},
        {"EOC", Bytes{}.U16(0xFFD9), -19},
        {"COD with progression 5", Seg(0xFF52, CodPayload(MakeCod(0, 5, 1, 5))), -19},
        {"RGN Srgn 1", Seg(0xFF5E, Bytes{}.U8(0).U8(1).U8(2)), -35},
        {"PPT length 3", Seg(0xFF61, Bytes{}.U8(0)), -19},
        {"COD raising the levels above the main QCD's steps",
         Seg(0xFF52, CodPayload(MakeCod(0, 0, 1, 6))), -19},
        {"PPT, COM, POC and an unknown segment",
         Seg(0xFF61, Bytes{}.U8(0).U8(0x80)).Append(Seg(0xFF64, Bytes{}.U16(0).U8(1)))
             .Append(Seg(0xFF64, Bytes{}.U16(2).U8('x')))
             .Append(Seg(0xFF5F, Bytes{}.U8(0).U8(0).U16(1).U8(6).U8(2).U8(3)))
             .Append(Seg(0xFF71, Bytes{}.U8(0))),
         0},
    };
    for (const Case& c : cases) {
        TilePart part = Make({}, c.segments);
        Parsed p(part.stream);
        ASSERT_EQ(p.result, 0) << c.name;
        EXPECT_EQ(ReadPart(p, part).result, c.expected) << c.name;
    }
}

TEST(J2kTilePartHeader, RefusesBadSotSegments) {
    TilePart part = Make({}, {});
    Parsed p(part.stream);
    ASSERT_EQ(p.result, 0);
    struct Case {
        const char* name;
        size_t offset;  // from SOT
        u8 value;
    };
    const Case cases[] = {
        {"Lsot 11", 3, 11},
        {"Isot 2 of 2 tiles", 5, 2},
        {"Psot 13", 9, 13},
        {"not SOT", 1, 0x91},
    };
    for (const Case& c : cases) {
        TilePart bad = part;
        if (c.offset == 9) bad.stream.data[part.sot + 6] = bad.stream.data[part.sot + 7] =
            bad.stream.data[part.sot + 8] = 0;
        bad.stream.data[part.sot + c.offset] = c.value;
        EXPECT_EQ(ReadPart(p, bad).result, -19) << c.name;
    }
    // A header that runs past its tile-part's Psot end.
    TilePart longHeader = Make({}, Seg(0xFF64, Bytes{}.U16(1).U8('x')));
    longHeader.stream.data[longHeader.sot + 9] = 14;
    Parsed q(longHeader.stream);
    EXPECT_EQ(ReadPart(q, longHeader).result, -19);
    // Input ending inside the header.
    TilePart cut = Make({}, Seg(0xFF64, Bytes{}.U16(1).U8('x')), 1, 0);
    cut.stream.data.resize(cut.stream.data.size() - 4);
    Parsed r(cut.stream);
    EXPECT_EQ(ReadPart(r, cut).result, -50);
}

TEST(J2kTilePartHeader, SettingLevelsDecideWhichValuesHold) {
    // Main header: COC for component 1 (xcb 3); a later main COD (levels 5, xcb 4) leaves
    // it. Tile 1: its COD (levels 2, xcb 2) overrides the main COC, and its COC for
    // component 0 (levels 1, xcb 1) overrides its own COD.
    Bytes mainExtra =
        Seg(0xFF53, Bytes{}.U8(1).U8(0).Append(SpcodPayload(MakeCod(0, 0, 1, 5, 3))))
            .Append(Seg(0xFF52, CodPayload(MakeCod(0, 1, 7, 5))));
    Bytes tileSegments =
        Seg(0xFF53, Bytes{}.U8(0).U8(0).Append(SpcodPayload(MakeCod(0, 0, 1, 1, 1))))
            .Append(Seg(0xFF52, CodPayload(MakeCod(4, 3, 2, 2, 2))));
    TilePart part = Make(mainExtra, tileSegments);
    Parsed p(part.stream);
    ASSERT_EQ(p.result, 0);
    const J2kTile& tile0 = p.image->tiles[0];
    EXPECT_EQ(tile0.layers, 7);
    EXPECT_EQ(tile0.components[0].coding.blockWidthExp, 6);
    EXPECT_EQ(tile0.components[1].coding.blockWidthExp, 5);  // the main COC holds
    ASSERT_EQ(ReadPart(p, part).result, 0);
    const J2kTile& tile1 = p.image->tiles[1];
    EXPECT_EQ(tile1.setBy, 3);
    EXPECT_EQ(tile1.progression, 3);
    EXPECT_EQ(tile1.layers, 2);
    EXPECT_EQ(tile1.eph, 1);
    EXPECT_EQ(tile1.components[0].coding.levels, 1);
    EXPECT_EQ(tile1.components[0].coding.blockWidthExp, 3);
    EXPECT_EQ(tile1.components[1].coding.levels, 2);
    EXPECT_EQ(tile1.components[1].coding.blockWidthExp, 4);
    // Tile 0 keeps the main header's values.
    EXPECT_EQ(tile0.components[1].coding.blockWidthExp, 5);
}

TEST(J2kTilePartHeader, StepSizesAreCheckedAgainstTheTilesLevels) {
    // A tile COD with fewer levels makes a main QCD with more steps fine; its own QCD
    // then sets the steps for 7 levels when the tile's COD asks for 7.
    Bytes fewer = Seg(0xFF52, CodPayload(MakeCod(0, 0, 1, 2)));
    TilePart a = Make({}, fewer);
    Parsed p(a.stream);
    EXPECT_EQ(ReadPart(p, a).result, 0);
    Bytes more = Seg(0xFF5C, QcdNone(7)).Append(Seg(0xFF52, CodPayload(MakeCod(0, 0, 1, 7))));
    TilePart b = Make({}, more);
    Parsed q(b.stream);
    EXPECT_EQ(ReadPart(q, b).result, 0);
    EXPECT_EQ(q.image->tiles[1].components[1].quant.stepCount, 22);
    EXPECT_EQ(q.image->tiles[0].components[1].quant.stepCount, 16);
    EXPECT_EQ(q.image->maxLevels, 7);
    // A tile QCC with too few steps for its component.
    Bytes qcc = Seg(0xFF5D, Bytes{}.U8(1).Append(QcdNone(4)));
    TilePart c = Make({}, qcc);
    Parsed r(c.stream);
    EXPECT_EQ(ReadPart(r, c).result, -19);
}

TEST(J2kTilePartHeader, TilePocAndPptGoToTheTile) {
    Bytes segs = Seg(0xFF61, Bytes{}.U8(1).U8(0xAA).U8(0xBB))
                     .Append(Seg(0xFF61, Bytes{}.U8(0).U8(0xCC)))
                     .Append(Seg(0xFF5F, Bytes{}.U8(1).U8(0).U16(3).U8(4).U8(2).U8(2)))
                     .Append(Seg(0xFF5E, Bytes{}.U8(1).U8(0).U8(9)));
    TilePart part = Make({}, segs);
    Parsed p(part.stream);
    ASSERT_EQ(ReadPart(p, part).result, 0);
    const J2kTile& t = p.image->tiles[1];
    ASSERT_EQ(t.ppt.count, 2u);
    EXPECT_EQ(J2kCsListAt<J2kSegmentRef>(t.ppt, 0)->index, 0u);
    EXPECT_EQ(part.stream.data[J2kCsListAt<J2kSegmentRef>(t.ppt, 0)->position], 0xCC);
    EXPECT_EQ(J2kCsListAt<J2kSegmentRef>(t.ppt, 1)->length, 2u);
    ASSERT_EQ(t.poc.count, 1u);
    EXPECT_EQ(J2kCsListAt<J2kPocRecord>(t.poc, 0)->order, 2);
    EXPECT_EQ(t.components[1].roiShift, 9);
    EXPECT_EQ(p.image->tiles[0].poc.count, 0u);
    EXPECT_EQ(p.image->tiles[0].components[1].roiShift, 0);
}

} // namespace

} // namespace tile_part_header_test
