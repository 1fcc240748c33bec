/*
 * Checks the queries for metadata boxes, comments and colour, mostly on one JP2 file that has the
 * same set of boxes on both sides of its code-stream. The tags "before" and "after" in the
 * payloads tell the two sets apart, so index checks can prove that boxes are numbered in file
 * order across both. The file's single greyscale colour box drives the colour checks. The ICC
 * profile check needs no handle and is tested on its own.
 */
#include "tests/j2k/api/handle_fixture.h"
#include "j2k/api/results.h"
#include "j2k/boxes/box_tables.h"

namespace {

// The id that J2kCountUuidMatches is expected to count; kOtherId has the same length and must be
// passed over.
const std::vector<uint8_t> kMatchingId = {0x33, 0xC7, 0xA4, 0xD2, 0xB8, 0x1D, 0x47, 0x23,
                                          0xA0, 0xBA, 0xF1, 0xA3, 0xE0, 0x97, 0xAD, 0x38};
const std::vector<uint8_t> kOtherId(16, 0x11);

// One set holds one xml, two uuid, one jp2i and one uinf box, so a file with two sets has twice
// those counts.
Bytes Metadata(const char* tag) {
    Bytes out;
    out.box("xml ", Bytes{}.text(tag));
    out.box("uuid", Bytes{}.raw(kMatchingId).text(tag));
    out.box("uuid", Bytes{}.raw(kOtherId).text("x"));
    out.box("jp2i", Bytes{}.text(tag));
    Bytes info;
    // The entry count comes first, then the 16-byte ids; the matching one is second on purpose.
    info.box("ulst", Bytes{}.u16(2).raw(kOtherId).raw(kMatchingId));
    // The four zero bytes are the box's version and flags, ahead of the location text.
    info.box("url ", Bytes{}.u32(0).text(tag));
    out.box("uinf", info);
    return out;
}

// A JP2 file with a set of metadata boxes before and after its code-stream.
Bytes FileWithMetadata() {
    StreamSpec s;
    s.comments = {"first", "second comment"};
    Bytes stream = CodeStream(s);
    Bytes out;
    out.u32(12).text("jP  ").u32(0x0D0A870A);
    out.box("ftyp", Bytes{}.text("jp2 ").u32(0).text("jp2 "));
    Bytes header;
    // Height stands before width in ihdr. The first 7 is the bit depth less one, so 8 bits.
    header.box("ihdr", Bytes{}.u32(s.height).u32(s.width).u16(1).u8(7).u8(7).u8(0).u8(0));
    // Method 1 means an enumerated colour space, and 17 is greyscale.
    header.box("colr", Bytes{}.u8(1).u8(0).u8(0).u32(17));
    out.box("jp2h", header);
    out.raw(Metadata("before").data);
    out.box("jp2c", stream);
    out.raw(Metadata("after").data);
    return out;
}

using MetadataTest = HandleTest;

TEST_F(MetadataTest, CountsAndItemsCoverTheBoxesBeforeAndAfterTheCodeStream) {
    ASSERT_EQ(Create(FileWithMetadata()), kJ2kOk);
    int32_t count = -1;
    ASSERT_EQ(J2kGetXmlCount(handle, &count), kJ2kOk);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(J2kGetIprCount(handle, &count), kJ2kOk);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(J2kGetUuidCount(handle, &count), kJ2kOk);
    EXPECT_EQ(count, 4);
    ASSERT_EQ(J2kGetUuidInfoCount(handle, &count), kJ2kOk);
    EXPECT_EQ(count, 2);
    // Only uuid boxes count, one match in each set. The same id also stands in both ulst lists,
    // and counting those would give 4.
    ASSERT_EQ(J2kCountUuidMatches(handle, &count), kJ2kOk);
    EXPECT_EQ(count, 2);

    uint8_t id[16];
    // The first set holds uuid indexes 0 and 1, so 2 is the first box after the code-stream; 3 is
    // the last valid index.
    ASSERT_EQ(J2kGetUuidId(handle, 2, id), kJ2kOk);
    EXPECT_EQ(std::vector<uint8_t>(id, id + 16), kMatchingId);
    EXPECT_EQ(J2kGetUuidId(handle, 4, id), kJ2kBadIndex);
    EXPECT_EQ(J2kGetUuidId(handle, -1, id), kJ2kBadIndex);
    EXPECT_EQ(J2kGetUuidId(handle, 0, nullptr), kJ2kNullArgument);

    const uint8_t* data = nullptr;
    int32_t length = 0;
    ASSERT_EQ(J2kGetUuidData(handle, 2, &data, &length), kJ2kOk);
    // The data begins behind the 16-byte id, so only the tag is left.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), length), "after");
    EXPECT_EQ(J2kGetUuidData(handle, 4, &data, &length), kJ2kBadIndex);

    const uint8_t* ids = nullptr;
    const uint8_t* url = nullptr;
    int32_t urlLength = 0;
    ASSERT_EQ(J2kGetUuidInfo(handle, 1, &ids, &count, &url, &urlLength), kJ2kOk);
    EXPECT_EQ(count, 2);
    // The ids lie back to back, which puts the second at bytes 16 to 31.
    EXPECT_EQ(std::vector<uint8_t>(ids + 16, ids + 32), kMatchingId);
    // Searching for the tag, not comparing, allows the returned bytes to hold more than the tag.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(url), urlLength).find("after") !=
                  std::string::npos,
              true);
    EXPECT_EQ(J2kGetUuidInfo(handle, 2, &ids, &count, &url, &urlLength), kJ2kBadIndex);
}

TEST_F(MetadataTest, CommentsAreReturnedWithoutTheirRegistrationValue) {
    ASSERT_EQ(Create(FileWithMetadata()), kJ2kOk);
    int32_t registration = -1;
    const uint8_t* text = nullptr;
    int32_t length = -1;
    const char* expected[] = {"first", "second comment"};
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(J2kGetComment(handle, i, &registration, &text, &length), kJ2kOk);
        // CodeStream writes registration value 1 as two bytes ahead of each comment; the text must
        // start after them.
        EXPECT_EQ(registration, 1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(text), length), expected[i]);
    }
    EXPECT_EQ(J2kGetComment(handle, 2, &registration, &text, &length), kJ2kBadIndex);
    EXPECT_EQ(J2kGetComment(handle, -1, &registration, &text, &length), kJ2kBadIndex);
}

TEST_F(MetadataTest, ColourQueriesFollowTheChosenSpecification) {
    ASSERT_EQ(Create(FileWithMetadata()), kJ2kOk);
    // The enumerated greyscale space is reported as 10, and the list of specifications holds the
    // same number.
    EXPECT_EQ(Get(20), 10);
    int32_t count = -1;
    const int32_t* list = nullptr;
    ASSERT_EQ(J2kGetColourSpecs(handle, &count, &list), kJ2kOk);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(list[0], 10);
    const uint8_t* profile = nullptr;
    int32_t length = 0;
    // An enumerated space carries neither an ICC profile nor Lab values, so both queries are
    // refused as a mismatch.
    EXPECT_EQ(J2kGetIccProfile(handle, &profile, &length), kJ2kColourMismatch);
    uint32_t lab[7] = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(J2kGetLabParams(handle, lab), kJ2kColourMismatch);
    EXPECT_EQ(J2kGetLabParams(handle, nullptr), kJ2kNullArgument);
    // A non-null start proves that the call itself stores null for a file without a palette.
    const J2kPalette* palette = reinterpret_cast<const J2kPalette*>(8);
    ASSERT_EQ(J2kGetPalette(handle, &palette), kJ2kOk);
    EXPECT_EQ(palette, nullptr);
    const J2kChannel* channels = nullptr;
    ASSERT_EQ(J2kGetChannels(handle, &channels, &count), kJ2kOk);
    // Without a channel definition box there is still one channel for the single component.
    EXPECT_EQ(count, 1);
    int32_t flag = -1;
    ASSERT_EQ(J2kIsFeatureRequired(handle, 5, &flag), kJ2kOk);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(J2kIsFeatureRequired(handle, 5, nullptr), kJ2kNullArgument);
}

// An ICC header alone takes 128 bytes, so 16 cannot be a profile. A negative length gets the same
// code and must not be taken for a huge unsigned one.
TEST(J2kIccCheck, RefusesNullArgumentsAndShortProfiles) {
    uint8_t profile[16] = {};
    int32_t plain = 0, restricted = 0, channels = 0;
    EXPECT_EQ(J2kCheckIccProfile(nullptr, 16, &plain, &restricted, &channels), kJ2kNullArgument);
    EXPECT_EQ(J2kCheckIccProfile(profile, 16, nullptr, &restricted, &channels), kJ2kNullArgument);
    EXPECT_EQ(J2kCheckIccProfile(profile, 16, &plain, &restricted, &channels), kJ2kBadIcc);
    EXPECT_EQ(J2kCheckIccProfile(profile, -1, &plain, &restricted, &channels), kJ2kBadIcc);
}

} // namespace
