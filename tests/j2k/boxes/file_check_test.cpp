// Telling a JP2 / JPX file from a raw code-stream, and the component count read before
// the handle is made.
#include "tests/j2k/boxes/box_fixture.h"

namespace boxtest {
namespace {

// One input and the verdict on it. The first box position is where reading goes on behind the
// file-type box, and it is compared only for rows that are files.
struct FileCase {
    const char* name;
    Bytes bytes;
    bool isFile;
    u64 firstBox;
};

// The signature takes 12 bytes and a file type with one compatible entry 20, so the next box is at
// 32; two entries move it to 36. The long form also ends at 36: 12 + 16 + 8. A jp2 brand without a
// list is not enough, while jpx is accepted as the brand or as a later entry of the list.
TEST(J2kBoxFileCheck, SignatureAndFileTypeDecideBetweenFileAndRawCodestream) {
    Bytes shortType = Signature();
    PutU32(shortType, 16); // ftyp of 16 bytes: too short to name a brand and a version
    PutType(shortType, "ftyp");
    PutType(shortType, "jp2 ");
    PutU32(shortType, 0);
    // The compatibility entry "jpx " lies behind the end of a 20-byte file-type box.
    Bytes outside = Cat({Signature(), FileType("abcd", {}), Bytes{'j', 'p', 'x', ' '}});
    Bytes badSignature = Cat({Signature(), FileType("jp2 ", {"jp2 "})});
    // Only the last signature byte changes; the file type behind it stays valid, so nothing else
    // can cause the refusal.
    badSignature[11] = 0x0B;
    const FileCase cases[] = {
        {"jp2 brand", Cat({Signature(), FileType("jp2 ", {"jp2 "})}), true, 32},
        {"no compatibility list", Cat({Signature(), FileType("jp2 ", {})}), false, 0},
        {"jpx brand", Cat({Signature(), FileType("jpx ", {"jpxb"})}), true, 32},
        {"jpx listed", Cat({Signature(), FileType("abcd", {"xyz ", "jpx "})}), true, 36},
        {"neither", Cat({Signature(), FileType("abcd", {"jpxb", "mjp2"})}), false, 0},
        {"long header form", Cat({Signature(), LongBox("ftyp", {'j', 'p', 'x', ' ', 0, 0, 0, 0})}),
         true, 36},
        {"file type too short", shortType, false, 0},
        {"list outside the box", outside, false, 0},
        {"bad signature", badSignature, false, 0},
        {"raw code-stream", CodestreamStart(1), false, 0},
        {"empty", {}, false, 0},
    };
    for (const FileCase& c : cases) {
        BoxInput input(c.bytes);
        u64 first = 0;
        EXPECT_EQ(J2kBoxIsJp2File(input.io(), &first), c.isFile) << c.name;
        if (c.isFile) {
            EXPECT_EQ(first, c.firstBox) << c.name;
        }
    }
}

// The count is compared only when the result is 0.
struct CountCase {
    const char* name;
    Bytes bytes;
    i32 result;
    u32 count;
};

// The count is taken from the input alone, without building any tables. Zero components and 16385
// both give -6, an image header cut inside its parent -50, and an input that ends too early -2.
TEST(J2kBoxFileCheck, ComponentCountComesFromIhdrElseFromCsiz) {
    Bytes tooMany = CodestreamStart(1);
    // The count is stored high byte first at bytes 40 and 41, so 0x4001 is one above the 16384
    // components JPEG 2000 allows.
    tooMany[40] = 0x40; // Csiz 16385
    tooMany[41] = 0x01;
    const CountCase cases[] = {
        {"ihdr", File(Cat({ImageHeader(4), EnumColour(16)})), 0, 4},
        {"ihdr under a long header", File(LongBox("ihdr", Payload(ImageHeader(2)))), 0, 2},
        {"no ihdr: Csiz of the code-stream", File(EnumColour(16)), 0, 3},
        {"ihdr of 0 components", File(ImageHeader(0)), -6, 0},
        {"ihdr cut inside its parent", File(Prefix(ImageHeader(3), 17)), -50, 0},
        {"file ending before the code-stream", Cat({Signature(), FileType("jp2 ", {"jp2 "})}), -2,
         0},
    };
    for (const CountCase& c : cases) {
        BoxInput input(c.bytes);
        u64 first = 0;
        // Has to come first: it supplies the position from which the count looks for boxes.
        ASSERT_TRUE(J2kBoxIsJp2File(input.io(), &first)) << c.name;
        u32 count = 0;
        EXPECT_EQ(J2kBoxCountComponents(input.io(), true, first, &count), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(count, c.count) << c.name;
        }
    }

    // Without the file flag, position 0 is the code-stream itself. The last row keeps 41 bytes, so
    // just the first of the two count bytes is there.
    const CountCase raw[] = {
        {"raw", CodestreamStart(3), 0, 3},
        {"raw 16385", tooMany, -6, 0},
        {"raw cut before Csiz", Prefix(CodestreamStart(3), 41), -2, 0},
    };
    for (const CountCase& c : raw) {
        BoxInput input(c.bytes);
        u32 count = 0;
        EXPECT_EQ(J2kBoxCountComponents(input.io(), false, 0, &count), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(count, c.count) << c.name;
        }
    }
}

} // namespace
} // namespace boxtest
