// Colour specifications, the choice among them and the ICC profile header check.
#include "j2k/boxes/icc_profile.h"
#include "tests/j2k/boxes/box_fixture.h"

namespace boxtest {
namespace {

// A profile header with a tag table of the given signatures.
Bytes Profile(const char* cls, const char* space, const char* connection,
              std::initializer_list<const char*> tags) {
    // The header is 128 bytes with the class at 12, the colour space at 16, the connection space
    // at 20 and the signature at 36. Behind it come a 4-byte tag count and 12 bytes a tag, so n
    // tags make 132 + 12n bytes.
    Bytes p(128, 0);
    std::memcpy(&p[12], cls, 4);
    std::memcpy(&p[16], space, 4);
    std::memcpy(&p[20], connection, 4);
    std::memcpy(&p[36], "acsp", 4);
    PutU32(p, u32(tags.size()));
    for (const char* tag : tags) {
        PutType(p, tag);
        // Offset and size stay zero: the tags have names but no data, and the check has to judge
        // by signature alone.
        PutU32(p, 0);
        PutU32(p, 0);
    }
    // The size goes in last because it covers the tag table. One tag gives 144 bytes, stored high
    // byte first.
    const u32 size = u32(p.size());
    p[0] = u8(size >> 24);
    p[1] = u8(size >> 16);
    p[2] = u8(size >> 8);
    p[3] = u8(size);
    return p;
}

struct IccCase {
    const char* name;
    Bytes profile;
    i32 result;
    // Follows from the colour space: 1 for GRAY, 3 for RGB and YCbr, 4 for CMYK, and the
    // hexadecimal digit for the CLR spaces, so FCLR gives 15.
    u32 channels;
    // Set in the rows for an scnr profile with an XYZ connection and the full set of curve tags
    // for its space: kTRC for grey, three curves and three colorants for RGB. Another class, a Lab
    // connection or one missing tag clears it without refusing the profile.
    u32 restricted;
    // 1 for GRAY, RGB and YCbr in these rows, 0 for CMYK and the CLR spaces.
    u32 plain;
};

TEST(J2kIccHeader, ChannelsRestrictionAndRefusals) {
    const Bytes matrix =
        Profile("scnr", "RGB ", "XYZ ", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ"});
    Bytes declaredLonger = Profile("scnr", "GRAY", "XYZ ", {"kTRC"});
    // One tag makes 144 bytes, so the header now claims 145, one more than the buffer holds.
    declaredLonger[3] += 1;
    Bytes declaredShort = Profile("scnr", "GRAY", "XYZ ", {});
    // 100 is less than the 128-byte header itself.
    declaredShort[3] = 100;
    Bytes tableBeyond = Profile("scnr", "GRAY", "XYZ ", {"kTRC"});
    // Two tags need 132 + 24 = 156 bytes, but the profile has 144.
    tableBeyond[131] = 2; // two tags, one in the profile
    Bytes hugeTable = Profile("scnr", "GRAY", "XYZ ", {"kTRC"});
    // The count becomes 0xFF000001, and 12 bytes for each no longer fit in 32 bits.
    hugeTable[128] = 0xFF; // walked without bound, this reads far past the profile
    Bytes noSignature = Profile("scnr", "GRAY", "XYZ ", {});
    noSignature[36] = 'b';
    const IccCase cases[] = {
        {"grey input", Profile("scnr", "GRAY", "XYZ ", {"kTRC"}), 0, 1, 1, 1},
        {"grey without its curve", Profile("scnr", "GRAY", "XYZ ", {"rTRC"}), 0, 1, 0, 1},
        {"matrix input", matrix, 0, 3, 1, 1},
        {"matrix missing bXYZ",
         Profile("scnr", "RGB ", "XYZ ", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ"}), 0, 3, 0, 1},
        {"display class",
         Profile("mntr", "RGB ", "XYZ ", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ"}), 0, 3, 0,
         1},
        {"Lab connection", Profile("scnr", "GRAY", "Lab ", {"kTRC"}), 0, 1, 0, 1},
        {"YCbr", Profile("spac", "YCbr", "Lab ", {}), 0, 3, 0, 1},
        {"CMYK", Profile("prtr", "CMYK", "Lab ", {}), 0, 4, 0, 0},
        {"2CLR", Profile("prtr", "2CLR", "Lab ", {}), 0, 2, 0, 0},
        {"FCLR", Profile("prtr", "FCLR", "Lab ", {}), 0, 15, 0, 0},
        {"1CLR", Profile("prtr", "1CLR", "Lab ", {}), -56, 0, 0, 0},
        {"unknown space", Profile("scnr", "ABCD", "XYZ ", {}), -56, 0, 0, 0},
        {"unknown connection", Profile("scnr", "GRAY", "RGB ", {}), -56, 0, 0, 0},
        {"no acsp", noSignature, -56, 0, 0, 0},
        {"127 bytes", Bytes(matrix.begin(), matrix.begin() + 127), -56, 0, 0, 0},
        {"declared above its length", declaredLonger, -56, 0, 0, 0},
        {"declared below a header", declaredShort, -56, 0, 0, 0},
        {"tag table past the profile", tableBeyond, -56, 0, 0, 0},
        {"tag count far past the profile", hugeTable, -56, 0, 0, 0},
        {"no tag count", Prefix(Profile("scnr", "GRAY", "XYZ ", {}), 128), -56, 0, 0, 0},
    };
    for (const IccCase& c : cases) {
        Bytes profile = c.profile;
        // Cutting to 128 bytes leaves a declared size of 132, which alone would refuse the row.
        // Lowering it to 128 makes the absent tag count the only reason.
        if (c.name == std::string("no tag count")) profile[3] = 128;
        // Cleared for each row, so a result left from the row before cannot satisfy the next one.
        J2kIccInfo info{};
        EXPECT_EQ(J2kCheckIccHeader(profile.data(), u32(profile.size()), &info), c.result)
            << c.name;
        EXPECT_EQ(info.channels, c.channels) << c.name;
        EXPECT_EQ(info.restricted, c.restricted) << c.name;
        EXPECT_EQ(info.plain, c.plain) << c.name;
    }
}

// Precedence is signed, so -5 beats -6, and equal values keep the earlier box. A space the reader
// does not know drops to -128 whatever its box says, which is why precedence 3 loses to -100
// there. A broken profile does no harm while another box wins; the header read refuses it only
// when it is chosen.
TEST(J2kBoxColour, FirstOfTheHighestPrecedenceIsChosen) {
    const struct {
        const char* name;
        Bytes children;
        u32 code;
        // Index of the winning colr box, counted from 0 in file order.
        i32 chosen;
    } cases[] = {
        {"0 then 2", Cat({EnumColour(17, 0), EnumColour(16, 2)}), 20, 1},
        {"equal", Cat({EnumColour(18, 1), EnumColour(16, 1)}), 30, 0},
        {"negative", Cat({EnumColour(16, -5), EnumColour(12, -6)}), 20, 0},
        {"unknown enumeration ranks at -128", Cat({EnumColour(99, 3), EnumColour(12, -100)}), 50,
         1},
        {"unknown method", Cat({Box("colr", {9, 0, 0})}), 10, 0},
        {"unusable profile of a lower precedence",
         Cat({EnumColour(16, 1), Box("colr", {2, 0, 0, 1, 2})}), 20, 0},
    };
    for (const auto& c : cases) {
        ParsedFile file(File(Cat({ImageHeader(3), c.children})));
        ASSERT_EQ(file.Read(), 0) << c.name;
        EXPECT_EQ(J2kBoxColourCode(&file.tables), c.code) << c.name;
        EXPECT_EQ(file.tables.chosenColour, c.chosen) << c.name;
    }

    // The first box has an unknown space, so its own precedence of 3 must not show in the list.
    ParsedFile file(File(Cat({ImageHeader(3), EnumColour(99, 3, 1), EnumColour(16, -1, 2)})));
    ASSERT_EQ(file.Read(), 0);
    u32 count = 0;
    i32 list[6] = {};
    ASSERT_EQ(J2kBoxColourSpecs(&file.tables, &count, list, 2), 0);
    ASSERT_EQ(count, 2u);
    // Three values a specification: colour code, precedence, approximation. The unknown space
    // reports -128 and 4 in place of the 3 and 1 in its box; the second box keeps its -1 and 2.
    const i32 expected[6] = {10, -128, 4, 20, -1, 2};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i], expected[i]) << i;
}

TEST(J2kBoxColour, LabParametersFromTheBoxOrDefaults) {
    // Method 1, precedence 0, approximation 0 and the four bytes of space 14; the seven parameters
    // 11, 22 up to 77 follow.
    Bytes full{1, 0, 0, 0, 0, 0, 14};
    for (u32 v = 1; v <= 7; ++v)
        PutU32(full, v * 11);
    ParsedFile stored(File(Cat({ImageHeader(3), Box("colr", full)})));
    ASSERT_EQ(stored.Read(), 0);
    u32 params[7];
    ASSERT_EQ(J2kBoxLabParams(&stored.tables, 8, 8, params), 0);
    EXPECT_EQ(params[0], 11u);
    EXPECT_EQ(params[6], 77u);

    ParsedFile defaults(File(Cat({ImageHeader(3), EnumColour(14)}))); // the 15-byte form
    ASSERT_EQ(defaults.Read(), 0);
    // With no parameters in the box, the results have to come from fixed defaults and the two
    // depths passed here.
    ASSERT_EQ(J2kBoxLabParams(&defaults.tables, 8, 12, params), 0);
    const u32 expected[7] = {100, 0, 170, 128, 200, 2048, 0x00443530};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(params[i], expected[i]) << i;

    const u8* profile = nullptr;
    u32 length = 0;
    // A query that does not suit the chosen specification gives -14: a profile asked of an
    // enumerated space here, Lab parameters asked of sRGB below.
    EXPECT_EQ(J2kBoxIccProfile(&defaults.tables, &profile, &length), -14);
    ParsedFile srgb(File(Cat({ImageHeader(3), EnumColour(16)})));
    ASSERT_EQ(srgb.Read(), 0);
    EXPECT_EQ(J2kBoxLabParams(&srgb.tables, 8, 8, params), -14);
}

TEST(J2kBoxColour, IccProfileIsHandedOutAsACopy) {
    const Bytes profile =
        Profile("scnr", "RGB ", "XYZ ", {"rTRC", "gTRC", "bTRC", "rXYZ", "gXYZ", "bXYZ"});
    // The three bytes ahead of the profile are method 3, precedence 1 and approximation 0; they
    // are not part of the stored profile, so the length must come back without them.
    ParsedFile file(File(Cat({ImageHeader(3), Box("colr", Cat({{3, 1, 0}, profile}))})));
    ASSERT_EQ(file.Read(), 0);
    EXPECT_EQ(J2kBoxColourCode(&file.tables), kJ2kColourIcc);
    EXPECT_EQ(file.tables.iccRestricted, 1u);
    const u8* copy = nullptr;
    u32 length = 0;
    ASSERT_EQ(J2kBoxIccProfile(&file.tables, &copy, &length), 0);
    ASSERT_EQ(length, profile.size());
    EXPECT_EQ(0, std::memcmp(copy, profile.data(), length));
    // The copy lies directly behind the stored profile in the tables' own storage. A caller that
    // writes to it leaves the original intact, and must not free it.
    EXPECT_EQ(copy, file.tables.colour.entries[0].profile + length);
}

} // namespace
} // namespace boxtest
