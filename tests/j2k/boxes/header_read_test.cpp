// The header read up to the code-stream box: where the code-stream starts, the box forms
// it accepts and every refusal.
#include "tests/j2k/boxes/box_fixture.h"

namespace boxtest {
namespace {

// Writes only the 8-byte header, so the length can contradict whatever follows it; Box always
// writes a matching one.
Bytes RawHeader(u32 lbox, const char* type) {
    Bytes b;
    PutU32(b, lbox);
    PutType(b, type);
    return b;
}

// The length includes the 8-byte header, so 18 leaves 10 bytes of filler. A length below 8 would
// cut off the header just written.
Bytes ResChild(const char* type, u32 length) {
    Bytes b;
    PutU32(b, length);
    PutType(b, type);
    b.resize(length, 1);
    return b;
}

// Takes the number of features written apart from the number declared, so a box can promise more
// than it holds. With mask length 2, one feature written and two declared, the payload is 13 bytes
// and the second feature would have to end at byte 15.
Bytes Requirements(u8 maskLength, u32 standardFeatures, u32 declaredFeatures) {
    Bytes p{maskLength};
    // Two masks follow the length byte, each as long as it says.
    p.resize(1 + 2 * maskLength, 0x01);
    PutU16(p, declaredFeatures);
    for (u32 i = 0; i < standardFeatures; ++i) {
        PutU16(p, 5 + i);
        for (u32 k = 0; k < maskLength; ++k)
            p.push_back(1);
    }
    PutU16(p, 0);
    return Box("rreq", p);
}

struct RefusalCase {
    const char* name;
    Bytes bytes;
    i32 result;
};

// Lengths smaller than the box's own header, or open-ended where that is not allowed, give -100;
// content that runs past its box or parent gives -50. A box size above 32 bits and a palette depth
// of 33 share -35. The res rows give -999, and a search that ends without a code-stream box gives
// -2.
TEST(J2kBoxHeaderRead, RefusesMalformedBoxesWithTheirCodes) {
    Bytes overlong = EnumColour(16);
    // The box is really 15 bytes long; only its length field changes.
    overlong[3] = 40; // colr claims more than its jp2h holds
    Bytes shortLong = RawHeader(1, "xml ");
    PutU32(shortLong, 0);
    PutU32(shortLong, 12); // XLBox shorter than its own header
    // Holds no jp2h, so the rows built on it meet the faulty box right after the file type.
    const Bytes head = Cat({Signature(), FileType("jp2 ", {"jp2 "})});
    const RefusalCase cases[] = {
        {"LBox 0 before the code-stream",
         File(ImageHeader(3), OpenBox("xml ", {'<', 'a', '/', '>'})), -100},
        {"LBox shorter than its header", Cat({head, RawHeader(4, "xml "), Box("jp2c", {})}), -100},
        {"XLBox shorter than its header", Cat({head, shortLong, Box("jp2c", {})}), -100},
        {"XLBox of 2^32", Cat({head, LongBox("xml ", {}, 1), Box("jp2c", {})}), -35},
        {"no code-stream box", Cat({head, Box("jp2h", ImageHeader(3))}), -2},
        {"uuid shorter than its identifier", File(ImageHeader(3), Box("uuid", Bytes(10, 7))), -50},
        {"jp2h child past its parent", File(Cat({ImageHeader(3), overlong})), -50},
        {"jp2h child of length 0", File(Cat({ImageHeader(3), RawHeader(0, "colr")})), -100},
        {"res child of 17 bytes", File(Cat({ImageHeader(3), Box("res ", ResChild("resc", 17))})),
         -999},
        {"res child of another type",
         File(Cat({ImageHeader(3), Box("res ", ResChild("resx", 18))})), -999},
        {"res with a stray byte",
         File(Cat({ImageHeader(3), Box("res ", Cat({ResChild("resd", 18), {0}}))})), -999},
        {"ICC colr of 10 bytes", File(Cat({ImageHeader(3), Box("colr", {2, 0})})), -14},
        {"enumerated colr cut", File(Cat({ImageHeader(3), Box("colr", {1, 0, 0, 0, 0})})), -50},
        {"chosen ICC profile unusable",
         File(Cat({ImageHeader(3), Box("colr", Cat({{2, 0, 0}, Bytes(127, 0)}))})), -56},
        {"requirements mask length 3", File(ImageHeader(3), Requirements(3, 0, 0)), -8},
        {"requirements features past the box", File(ImageHeader(3), Requirements(2, 1, 2)), -50},
        {"palette depth 33", File(Cat({ImageHeader(1), Box("pclr", {0, 1, 1, 32, 0, 0, 0, 0, 0})})),
         -35},
        {"palette values past the box", File(Cat({ImageHeader(1), Box("pclr", {0, 2, 1, 7, 9})})),
         -50},
        {"palette of no entries", File(Cat({ImageHeader(1), Box("pclr", {0, 0, 1, 7})})), -59},
        {"definitions past the box",
         File(Cat({ImageHeader(3), Box("cdef", {0, 2, 0, 0, 0, 0, 0, 1})})), -50},
    };
    for (const RefusalCase& c : cases) {
        ParsedFile file(c.bytes);
        EXPECT_EQ(file.Read(), c.result) << c.name;
        // The destructor of ParsedFile releases once more, so a release has to leave the tables
        // empty. Otherwise the fixture would report the second one as a block not allocated.
        J2kBoxTablesRelease(&file.tables, file.input.io());
        EXPECT_EQ(file.input.live(), 0u) << c.name;
    }
}

// The position is that of the first code-stream byte, not of the box: 8 behind the box start, or
// 16 with the long header. In the last row the skipped box takes 8 + 2 bytes, hence 18.
TEST(J2kBoxHeaderRead, CodestreamStartsBehindTheCodestreamBoxHeaderInEveryForm) {
    const Bytes head =
        Cat({Signature(), FileType("jpx ", {"jpx ", "jp2 "}), Box("jp2h", ImageHeader(3))});
    const u64 at = head.size();
    struct {
        const char* name;
        Bytes bytes;
        u64 codestream;
    } cases[] = {
        {"plain", Cat({head, Box("jp2c", CodestreamStart(3))}), at + 8},
        {"long header", Cat({head, LongBox("jp2c", CodestreamStart(3))}), at + 16},
        {"to the end", Cat({head, OpenBox("jp2c", CodestreamStart(3))}), at + 8},
        {"behind skipped boxes", Cat({head, Box("free", {1, 2}), Box("jp2c", CodestreamStart(3))}),
         at + 18},
    };
    for (auto& c : cases) {
        ParsedFile file(c.bytes);
        ASSERT_EQ(file.Read(), 0) << c.name;
        EXPECT_EQ(file.codestream, c.codestream) << c.name;
        // The metadata scan must also accept a code-stream box that runs to the end of the input,
        // where nothing can follow it.
        EXPECT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0) << c.name;
    }
}

// Payload lengths subtract the real header: under a 16-byte header the mapping has two
// entries and the profile its own bytes, and neither reads into the box behind it.
TEST(J2kBoxHeaderRead, PayloadsUnderTheLongHeaderFormSubtractSixteenBytes) {
    // The smallest profile that passes: a 128-byte header and a tag count of zero, with its size
    // of 132 in byte 3.
    Bytes profile(132, 0);
    profile[3] = 132;
    std::memcpy(&profile[16], "GRAY", 4);
    std::memcpy(&profile[20], "XYZ ", 4);
    std::memcpy(&profile[36], "acsp", 4);
    // Two entries of 4 bytes. Taking off 8 instead of 16 would make the payload 16 bytes, and the
    // count 4.
    const Bytes mapping{0, 0, 1, 0, 0, 0, 1, 1};
    const Bytes definitions{0, 1, 0, 0, 0, 0, 0, 1};
    ParsedFile file(File(Cat({ImageHeader(1), LongBox("colr", Cat({{2, 0, 0}, profile})),
                              Box("pclr", {0, 1, 2, 7, 7, 10, 20}), LongBox("cmap", mapping),
                              Box("cdef", definitions)})));
    ASSERT_EQ(file.Read(), 0);
    // The box is 16 + 3 + 132 = 151 bytes; the header and the three bytes ahead of the profile are
    // taken off.
    EXPECT_EQ(file.tables.colour.entries[0].profileLength, 132u);
    EXPECT_EQ(J2kBoxColourCode(&file.tables), kJ2kColourIcc + 1);
    EXPECT_EQ(file.tables.iccChannels, 1u);
    ASSERT_EQ(file.tables.mapping.count, 2u);
    EXPECT_EQ(file.tables.mapping.entries[1].column, 1u);
    ASSERT_EQ(file.tables.definitions.count, 1u);
    // The palette has one entry in two columns, 10 and 20, so the second column starts at 20.
    EXPECT_EQ(file.tables.palette->column[1].values[0], 20u);
}

// Every prefix of a valid file that ends inside its boxes fails with -2 or -50 and
// leaves nothing allocated; the whole file reads.
TEST(J2kBoxHeaderRead, EveryPrefixEndingInTheBoxesFails) {
    const Bytes resolution = Box("res ", Cat({ResChild("resc", 18), ResChild("resd", 18)}));
    // Holds each kind of header child these tests use, and metadata boxes ahead of the
    // code-stream, so the cuts fall in many different parsers.
    const Bytes whole = File(Cat({ImageHeader(1), EnumColour(16, 1), EnumColour(14, 2), resolution,
                                  Box("pclr", {0, 2, 3, 7, 7, 7, 1, 2, 3, 4, 5, 6}),
                                  Box("cmap", {0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2}),
                                  Box("cdef", {0, 1, 0, 0, 0, 0, 0, 1})}),
                             Cat({Box("xml ", {'<', 'a', '/', '>'}), Uuid(3, {9, 9}),
                                  Requirements(1, 1, 1), Box("jp2i", {1})}));
    u64 codestream = 0;
    {
        ParsedFile file(whole);
        ASSERT_EQ(file.Read(), 0);
        // The uncut file supplies the upper bound, so the loop follows any change to the boxes
        // above.
        codestream = file.codestream;
    }
    // The signature and file type end at 32 and the jp2h header at 40, so the file check inside
    // Read passes for each prefix. The last one lacks a single byte of the code-stream box header.
    for (size_t n = 44; n < codestream; ++n) {
        ParsedFile file(Prefix(whole, n));
        const i32 result = file.Read();
        EXPECT_TRUE(result == -2 || result == -50) << "prefix " << n << " gives " << result;
        J2kBoxTablesRelease(&file.tables, file.input.io());
        EXPECT_EQ(file.input.live(), 0u) << "prefix " << n;
    }
}

// Whatever allocation fails, the read gives -1 and the release leaves nothing.
TEST(J2kBoxHeaderRead, EachFailedAllocationGivesOutOfMemoryAndLeavesNothing) {
    Bytes profile(132, 0);
    profile[3] = 132;
    std::memcpy(&profile[16], "RGB ", 4);
    std::memcpy(&profile[20], "Lab ", 4);
    std::memcpy(&profile[36], "acsp", 4);
    // The boxes behind the code-stream give the metadata scan work of its own, and the definition
    // of channel 2 does the same for the channel build. Several payloads are empty, and the
    // fixture answers a request for 0 bytes with null, so the clean run also shows that this is
    // not taken for a failure.
    const Bytes whole = File(Cat({ImageHeader(1), Box("colr", Cat({{2, 3, 0}, profile})),
                                  Box("pclr", {0, 1, 3, 7, 7, 7, 1, 2, 3}),
                                  Box("cmap", {0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2}),
                                  Box("cdef", {0, 1, 0, 2, 0, 0, 0, 1})}),
                             Cat({Box("xml ", {}), Uuid(3, {}), Requirements(1, 1, 1),
                                  Box("jp2i", {}), Box("uinf", {})}),
                             Cat({Box("xml ", {}), Uuid(4, {})}));
    u32 needed = 0;
    {
        ParsedFile file(whole);
        ASSERT_EQ(file.Read(), 0);
        ASSERT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0);
        ASSERT_EQ(J2kBoxBuildChannels(&file.tables, file.input.io(), 1), 0);
        // Counted over all three steps, so the loop below reaches the allocations of the scan and
        // the channel build as well as those of the read.
        needed = file.input.allocations();
    }
    // Guards the loop: with a count of 0 it would check nothing and still pass.
    ASSERT_GT(needed, 8u);
    for (u32 n = 1; n <= needed; ++n) {
        ParsedFile file(whole);
        // The new input counts from 0 and setting up the tables allocates nothing through it, so n
        // has the same meaning as in the clean run.
        file.input.FailFrom(n);
        i32 result = file.Read();
        // Each step runs only if the one before succeeded, which keeps the first failure as the
        // result.
        if (result == 0) result = J2kBoxScanMetadata(&file.tables, file.input.io());
        if (result == 0) result = J2kBoxBuildChannels(&file.tables, file.input.io(), 1);
        // No allocation is optional: a step that carried on without its block would end in 0 and
        // fail here.
        EXPECT_EQ(result, -1) << "allocation " << n;
        J2kBoxTablesRelease(&file.tables, file.input.io());
        EXPECT_EQ(file.input.live(), 0u) << "allocation " << n;
    }
}

} // namespace
} // namespace boxtest
