// The metadata scan behind the code-stream box and the queries over its tables.
#include "tests/j2k/boxes/box_fixture.h"

namespace boxtest {
namespace {

// Builds small JP2 files in memory, reads each through ParsedFile and checks the box tables that
// result. ParsedFile::Read takes in the boxes up to the code-stream box, J2kBoxScanMetadata then
// adds those behind it, and the queries answer from the filled tables. Queries for payloads also
// take the input, so the ParsedFile has to outlive them. Requirements and resolution tests need no
// scan, because their boxes stand in front of the code-stream.
constexpr u8 kMatched[16] = {0x33, 0xC7, 0xA4, 0xD2, 0xB8, 0x1D, 0x47, 0x23,
                             0xA0, 0xBA, 0xF1, 0xA3, 0xE0, 0x97, 0xAD, 0x38};

// A uuid box carrying the one identifier that J2kBoxCountUuidMatches counts; the boxes from Uuid()
// carry others and must not be counted.
Bytes MatchedUuid(const Bytes& data) {
    Bytes p(kMatched, kMatched + 16);
    Append(p, data);
    return Box("uuid", p);
}

// Identifier i is 16 bytes of 0xA0 + i, so the first byte of each identifier tells which one it
// is. The location starts with four zero bytes for version and flags and ends with a zero byte, so
// even an empty url gives a payload of 5 bytes.
Bytes UuidInfo(u32 ids, const std::string& url) {
    Bytes list;
    PutU16(list, ids);
    for (u32 i = 0; i < ids; ++i)
        list.insert(list.end(), 16, u8(0xA0 + i));
    Bytes location{0, 0, 0, 0};
    location.insert(location.end(), url.begin(), url.end());
    location.push_back(0);
    return Box("uinf", Cat({Box("ulst", list), Box("url ", location)}));
}

// Two of each metadata box before the code-stream box and two behind it.
Bytes TwoOfEachAroundTheCodestream(bool codestreamToTheEnd) {
    // The same run is used on both sides, so table order is file order: uuid entries 0 and 1 come
    // from the front, 2 and 3 from behind, and the extra Uuid(5, {7}) is entry 4.
    const Bytes two = Cat({Box("xml ", {'<', 'a', '/', '>'}), Box("xml ", {'<', 'b', '/', '>'}),
                           Box("jp2i", {1}), LongBox("jp2i", {2, 2}), Uuid(1, {10, 11, 12}),
                           MatchedUuid({}), UuidInfo(2, "http://x"), UuidInfo(0, "")});
    const Bytes head =
        Cat({Signature(), FileType("jp2 ", {"jp2 "}), Box("jp2h", ImageHeader(3)), two});
    if (codestreamToTheEnd) return Cat({head, OpenBox("jp2c", CodestreamStart(3))});
    return Cat({head, Box("jp2c", CodestreamStart(3)), two, Uuid(5, {7})});
}

TEST(J2kBoxMetadata, ScanCompletesTheTablesBehindTheCodestream) {
    ParsedFile file(TwoOfEachAroundTheCodestream(false));
    ASSERT_EQ(file.Read(), 0);
    // Read alone has seen just the boxes in front of the code-stream.
    EXPECT_EQ(file.tables.xml.count, 2u);
    ASSERT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0);
    EXPECT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0); // once only
    EXPECT_EQ(file.tables.xml.count, 4u);
    EXPECT_EQ(file.tables.jp2i.count, 4u);
    EXPECT_EQ(file.tables.uuid.count, 5u);
    EXPECT_EQ(file.tables.uinf.count, 4u);
    // The length covers the whole box: a 16-byte header with the extended length field, plus 2
    // bytes of payload.
    EXPECT_EQ(file.tables.jp2i.entries[1].length, 18u);
    EXPECT_EQ(J2kBoxCountUuidMatches(&file.tables), 2u);

    u8 id[16];
    EXPECT_EQ(J2kBoxUuidId(&file.tables, 4, id), 0);
    EXPECT_EQ(id[0], 5);
    // Five entries make 4 the last valid index; a null destination gets a code of its own.
    EXPECT_EQ(J2kBoxUuidId(&file.tables, 5, id), -54);
    EXPECT_EQ(J2kBoxUuidId(&file.tables, 0, nullptr), -5);

    const u8* data = nullptr;
    u32 length = 0;
    // Entry 2 lies behind the code-stream, so this also shows that positions recorded by the scan
    // lead to the right payload.
    ASSERT_EQ(J2kBoxUuidData(&file.tables, file.input.io(), 2, &data, &length), 0);
    ASSERT_EQ(length, 3u);
    EXPECT_EQ(data[2], 12);
    // A box with nothing after its identifier is a success of length 0, not an error.
    EXPECT_EQ(J2kBoxUuidData(&file.tables, file.input.io(), 1, &data, &length), 0);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(J2kBoxUuidData(&file.tables, file.input.io(), 9, &data, &length), -54);

    const u8* ids = nullptr;
    u32 idCount = 0;
    const u8* url = nullptr;
    u32 urlLength = 0;
    ASSERT_EQ(J2kBoxUuidInfo(&file.tables, file.input.io(), 2, &ids, &idCount, &url, &urlLength),
              0);
    ASSERT_EQ(idCount, 2u);
    // Identifiers are packed without gaps, so byte 16 starts the second one.
    EXPECT_EQ(ids[16], 0xA1);
    ASSERT_EQ(urlLength, 13u); // version and flags, "http://x", its terminator
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(url) + 4), "http://x");
    EXPECT_EQ(J2kBoxUuidInfo(&file.tables, file.input.io(), 4, &ids, &idCount, &url, &urlLength),
              -54);
}

TEST(J2kBoxMetadata, CodestreamBoxRunningToTheEndEndsTheScan) {
    ParsedFile file(TwoOfEachAroundTheCodestream(true));
    ASSERT_EQ(file.Read(), 0);
    ASSERT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0);
    // A code-stream box without a length takes up the rest of the file, so the scan succeeds, adds
    // nothing and marks the tables closed.
    EXPECT_EQ(file.tables.xml.count, 2u);
    EXPECT_EQ(file.tables.uuid.count, 2u);
    EXPECT_EQ(file.tables.closed, 1u);
}

TEST(J2kBoxMetadata, ScanRefusalsBehindTheCodestream) {
    const Bytes head = Cat({Signature(), FileType("jp2 ", {"jp2 "}), Box("jp2h", ImageHeader(3)),
                            Box("jp2c", CodestreamStart(3))});
    // A whole, empty xml box followed by a single byte, too short for the next box header.
    Bytes cutHeader = Cat({head, Box("xml ", {})});
    cutHeader.push_back(0);
    const struct {
        const char* name;
        Bytes bytes;
        i32 result;
    } cases[] = {
        {"a header cut short", cutHeader, -2},
        {"LBox 0 on another box", Cat({head, OpenBox("xml ", {1})}), -100},
        {"uuid cut before its identifier", Cat({head, Prefix(Uuid(1, {}), 20)}), -50},
        {"a second code-stream box to the end", Cat({head, Box("xml ", {}), OpenBox("jp2c", {})}),
         0},
    };
    for (const auto& c : cases) {
        ParsedFile file(c.bytes);
        ASSERT_EQ(file.Read(), 0) << c.name;
        EXPECT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), c.result) << c.name;
    }
}

TEST(J2kBoxMetadata, ShortPayloadsComeBackShortenedWithResultTen) {
    Bytes bytes = Cat({Signature(), FileType("jp2 ", {"jp2 "}), Box("jp2h", ImageHeader(3)),
                       Box("jp2c", CodestreamStart(3)), Uuid(1, {1, 2, 3, 4, 5, 6})});
    // Header and identifier stay whole, so the scan still succeeds; the loss shows up when the
    // data is fetched, as 4 of the 6 bytes.
    bytes.resize(bytes.size() - 2);
    ParsedFile file(bytes);
    ASSERT_EQ(file.Read(), 0);
    ASSERT_EQ(J2kBoxScanMetadata(&file.tables, file.input.io()), 0);
    const u8* data = nullptr;
    u32 length = 0;
    EXPECT_EQ(J2kBoxUuidData(&file.tables, file.input.io(), 0, &data, &length), 10);
    EXPECT_EQ(length, 4u);
}

TEST(J2kBoxMetadata, RequirementsNameFeaturesWhoseMasksMeetTheReaderMasks) {
    // ML 2, FUAM 0x0001, DCM 0x0100; features 18 (mask 0x0100), 19 (0x0002), 20 (0x0001).
    const Bytes first =
        Box("rreq", {2, 0, 1, 1, 0, 0, 3, 0, 18, 1, 0, 0, 19, 0, 2, 0, 20, 0, 1, 0, 0});
    ParsedFile file(File(ImageHeader(3), first));
    ASSERT_EQ(file.Read(), 0);
    // A feature is required when its mask shares a bit with either reader mask: 0x0100 meets DCM,
    // 0x0001 meets FUAM, 0x0002 meets neither. Feature 21 is not listed at all.
    EXPECT_EQ(J2kBoxIsFeatureRequired(&file.tables, 18), 1u);
    EXPECT_EQ(J2kBoxIsFeatureRequired(&file.tables, 19), 0u);
    EXPECT_EQ(J2kBoxIsFeatureRequired(&file.tables, 20), 1u);
    EXPECT_EQ(J2kBoxIsFeatureRequired(&file.tables, 21), 0u);

    // A second box replaces the first; one vendor feature is read too.
    Bytes vendor{1, 0xFF, 0xFF, 0, 1, 0, 19, 0x02, 0, 1};
    vendor.insert(vendor.end(), 16, 0xEE);
    vendor.push_back(0x80);
    ParsedFile twice(File(ImageHeader(3), Cat({first, Box("rreq", vendor)})));
    ASSERT_EQ(twice.Read(), 0);
    // Feature 18 was required by the first box, so 0 here proves the two lists are not merged.
    EXPECT_EQ(J2kBoxIsFeatureRequired(&twice.tables, 18), 0u);
    EXPECT_EQ(J2kBoxIsFeatureRequired(&twice.tables, 19), 1u);
    ASSERT_EQ(twice.tables.requirements->vendorCount, 1u);
    EXPECT_EQ(twice.tables.requirements->vendor[0].mask, 0x80u);

    ParsedFile none(File(ImageHeader(3)));
    ASSERT_EQ(none.Read(), 0);
    EXPECT_EQ(J2kBoxIsFeatureRequired(&none.tables, 18), 0u);
}

TEST(J2kBoxMetadata, ResolutionInEachUnit) {
    // Capture: vertical 3937/100 x 10^2 (3937 per metre = 100 per inch), horizontal 1/3 x 10^0.
    const Bytes capture = Box("resc", {0x0F, 0x61, 0, 100, 0, 1, 0, 3, 2, 0});
    // Vertical 7/0, horizontal 5/2. The horizontal value alone would round to 3, yet 0 is expected
    // for both: one zero denominator clears the pair.
    const Bytes display = Box("resd", {0, 7, 0, 0, 0, 5, 0, 2, 0xFE, 0});
    ParsedFile file(File(Cat({ImageHeader(3), Box("res ", Cat({capture, display}))})));
    ASSERT_EQ(file.Read(), 0);
    u32 v = 0;
    u32 h = 0;
    i32 raw[6];
    const struct {
        // Unit 2 is per metre, 1 is a hundred times that, and 0 is per inch.
        u32 which, unit, v, h;
    } cases[] = {
        {0, 2, 3937, 0}, // 1/3 rounds to 0
        {0, 1, 393700, 33},
        {0, 0, 100, 0}, // 3937 x 0.0254 = 99.9998
        {1, 2, 0, 0},   // denominator 0
    };
    for (const auto& c : cases) {
        ASSERT_EQ(J2kBoxResolution(&file.tables, c.which, c.unit, &v, &h, raw), 0);
        EXPECT_EQ(v, c.v) << c.which << " " << c.unit;
        EXPECT_EQ(h, c.h) << c.which << " " << c.unit;
    }
    ASSERT_EQ(J2kBoxResolution(&file.tables, 0, 2, &v, &h, raw), 0);
    // The raw record groups numerator, denominator and exponent per direction, whereas the box
    // stores both exponents at the end.
    EXPECT_EQ(raw[0], 3937);
    EXPECT_EQ(raw[1], 100);
    EXPECT_EQ(raw[2], 2);
    EXPECT_EQ(raw[3], 1);
    EXPECT_EQ(raw[4], 3);
    EXPECT_EQ(raw[5], 0);
    EXPECT_EQ(J2kBoxResolution(&file.tables, 2, 0, &v, &h, raw), -43);
    EXPECT_EQ(J2kBoxResolution(&file.tables, 0, 3, &v, &h, raw), -42);

    // Halves round up; no res box gives the default record.
    ParsedFile half(
        File(Cat({ImageHeader(3), Box("res ", Box("resd", {0, 5, 0, 2, 0, 3, 0, 2, 0, 0}))})));
    ASSERT_EQ(half.Read(), 0);
    ASSERT_EQ(J2kBoxResolution(&half.tables, 1, 2, &v, &h, raw), 0);
    EXPECT_EQ(v, 3u);
    EXPECT_EQ(h, 2u);
    ParsedFile plain(File(ImageHeader(3)));
    ASSERT_EQ(plain.Read(), 0);
    // A missing box is no error: the resolution is 0 and the denominator is 1.
    ASSERT_EQ(J2kBoxResolution(&plain.tables, 0, 0, &v, &h, raw), 0);
    EXPECT_EQ(v, 0u);
    EXPECT_EQ(raw[1], 1);
}

} // namespace
} // namespace boxtest
