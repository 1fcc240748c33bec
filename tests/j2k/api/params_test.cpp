/*
 * Checks the parameter calls, region decoding and resolution queries on one small raw code-stream,
 * then the handle check and the version call without a stream. The fixture makes a new handle for
 * each of its tests, so settings never carry over, but within a test they build on one another.
 * Many cases sit in tables of inputs and result codes. Where several arguments are wrong at once,
 * the code expected also fixes the order of the checks.
 */
#include "tests/j2k/api/handle_fixture.h"
#include "j2k/api/results.h"

namespace {

struct ParamsTest : HandleTest {
    // 40 x 20 on 16 x 16 tiles gives columns of 16, 16 and 8 and rows of 16 and 4: 3 x 2 = 6
    // tiles, numbered 0 to 5. Valid components are 0 and 1.
    void SetUp() override {
        StreamSpec s;
        s.width = 40;
        s.height = 20;
        s.tileWidth = 16;
        s.tileHeight = 16;
        s.components = {Component{8, false, 1, 1}, Component{8, false, 1, 1}};
        ASSERT_EQ(Create(CodeStream(s)), kJ2kOk);
    }
};

TEST_F(ParamsTest, GetChecksHandleOutComponentTileRecordsThenTheId) {
    intptr_t v = 0;
    struct Case {
        int32_t id;
        int32_t tile;
        int16_t component;
        int32_t result;
    };
    // Id 99 with tile 6 expects the tile error, so the tile is checked before the id is looked up.
    // Ids 23 and 25 can be set but not read. The last case, tile 5 with component 1, is the
    // highest valid pair.
    const Case cases[] = {
        {3, 0, -1, kJ2kBadComponent}, {3, 0, 2, kJ2kBadComponent},  {3, -1, 0, kJ2kBadTile},
        {3, 6, 0, kJ2kBadTile},       {99, 6, 0, kJ2kBadTile},      {99, 0, 0, kJ2kUnknownParam},
        {76, 0, 0, kJ2kUnknownParam}, {17, 0, 0, kJ2kUnknownParam}, {23, 0, 0, kJ2kUnknownParam},
        {25, 0, 0, kJ2kUnknownParam}, {40, 0, 0, kJ2kUnsupported},  {43, 0, 0, kJ2kUnsupported},
        {63, 0, 0, kJ2kUnsupported},  {64, 0, 0, kJ2kUnsupported},  {65, 0, 0, kJ2kUnsupported},
        {66, 0, 0, kJ2kUnsupported},  {67, 0, 0, kJ2kUnsupported},  {8, 5, 1, kJ2kOk},
    };
    for (const Case& c : cases)
        EXPECT_EQ(J2kGetParam(handle, c.id, &v, c.tile, c.component), c.result)
            << "parameter " << c.id;
    EXPECT_EQ(J2kGetParam(handle, 3, nullptr, 0, 0), kJ2kNullArgument);
    EXPECT_EQ(J2kGetParam(nullptr, 3, &v, 0, 0), kJ2kBadHandle);
    EXPECT_EQ(Get(8), 6);
}

TEST_F(ParamsTest, SetRefusesReadOnlyUnknownAndUnsupportedIds) {
    struct Case {
        int32_t id;
        intptr_t value;
        int32_t result;
    };
    // This table can't be merged with the one for reading: id 8 reads well but is unknown here, 76
    // is unknown to reading but read-only here, and 63, 64 and 66 change from unsupported to
    // unknown. For the scales 23 and 24, a value that is no positive power of two is a bad value,
    // while a power of two that is too large is a bad scale. 2^40 must count as the latter; cut to
    // 32 bits it would be 0 and give the other code.
    const Case cases[] = {
        {1, 1, kJ2kReadOnly},      {7, 1, kJ2kReadOnly},
        {8, 1, kJ2kUnknownParam},  {9, 1, kJ2kReadOnly},
        {15, 1, kJ2kReadOnly},     {60, 1, kJ2kReadOnly},
        {75, 1, kJ2kReadOnly},     {76, 1, kJ2kReadOnly},
        {63, 1, kJ2kUnknownParam}, {64, 1, kJ2kUnknownParam},
        {66, 1, kJ2kUnknownParam}, {41, 1, kJ2kUnsupported},
        {65, 1, kJ2kUnsupported},  {67, 1, kJ2kUnsupported},
        {17, 1, kJ2kUnknownParam}, {77, 1, kJ2kUnknownParam},
        {-1, 1, kJ2kUnknownParam}, {20, 10, kJ2kOk},
        {20, 21, kJ2kBadValue},    {20, 22, kJ2kBadValue},
        {20, 11, kJ2kBadValue},    {20, 40, kJ2kColourMismatch},
        {21, 2, kJ2kBadValue},     {21, -1, kJ2kBadValue},
        {24, 64, kJ2kBadScale},    {24, 3, kJ2kBadValue},
        {24, 0, kJ2kBadValue},     {24, -2, kJ2kBadValue},
        {23, 3, kJ2kBadValue},     {23, 0, kJ2kBadValue},
        {23, 64, kJ2kBadScale},    {23, intptr_t{1} << 40, kJ2kBadScale},
        {23, -4, kJ2kBadValue},
    };
    for (const Case& c : cases)
        EXPECT_EQ(J2kSetParam(handle, c.id, c.value), c.result)
            << "parameter " << c.id << " value " << c.value;
    EXPECT_EQ(Get(1), 40); // refused scales change nothing
    // The one accepted change in the table set 10, so the refused colour values left it alone.
    EXPECT_EQ(Get(20), 10);
    EXPECT_EQ(J2kSetParam(nullptr, 21, 0), kJ2kBadHandle);
}

TEST_F(ParamsTest, FlagsByteOrderAndCallBacksReadBackAsSet) {
    EXPECT_EQ(J2kSetParam(handle, 16, 0), kJ2kOk);
    EXPECT_EQ(Get(16), 0);
    // Any non-zero value is stored as 1, so 5 does not read back as 5.
    EXPECT_EQ(J2kSetParam(handle, 16, 5), kJ2kOk);
    EXPECT_EQ(Get(16), 1);
    EXPECT_EQ(J2kSetParam(handle, 26, 1), kJ2kOk);
    EXPECT_EQ(Get(26), 1);
    for (intptr_t order : {1, 0}) {
        EXPECT_EQ(J2kSetParam(handle, 21, order), kJ2kOk);
        EXPECT_EQ(Get(21), order);
    }
    int context = 0;
    // The unary plus turns each lambda into a plain function pointer, which the cast to an integer
    // needs.
    auto pixel = +[](const void*, int32_t, int32_t, int32_t, int32_t, void*) {};
    auto abort = +[](void*) -> int32_t { return 1; };
    // The second context is one higher than the first, so a mix-up of the two shows. Neither
    // address is used for access, as nothing is decoded here.
    const intptr_t values[] = {
        reinterpret_cast<intptr_t>(pixel), reinterpret_cast<intptr_t>(&context),
        reinterpret_cast<intptr_t>(abort), reinterpret_cast<intptr_t>(&context) + 1};
    // Ids 50 to 53 take the four values in order.
    for (int32_t id = 50; id <= 53; ++id) {
        EXPECT_EQ(J2kSetParam(handle, id, values[id - 50]), kJ2kOk);
        EXPECT_EQ(Get(id), values[id - 50]);
    }
}

TEST_F(ParamsTest, ScaleFactorsResizeTheOutputAndRefuseToEmptyIt) {
    // Id 24 enlarges: 40 x 20 times 4 is 160 x 80. Id 23 reduces: divided by 2 it is 20 x 10. The
    // enlargement goes back to 1 first so that the second result shows the reduction alone.
    EXPECT_EQ(J2kSetParam(handle, 24, 4), kJ2kOk);
    EXPECT_EQ(Get(1), 160);
    EXPECT_EQ(Get(2), 80);
    EXPECT_EQ(J2kSetParam(handle, 24, 1), kJ2kOk);
    EXPECT_EQ(J2kSetParam(handle, 23, 2), kJ2kOk);
    EXPECT_EQ(Get(1), 20);
    EXPECT_EQ(Get(2), 10);
    EXPECT_EQ(J2kSetParam(handle, 23, 64), kJ2kBadScale); // wider than the image
    EXPECT_EQ(J2kSetParam(handle, 23, 1), kJ2kOk);
    EXPECT_EQ(Get(1), 40);
}

TEST_F(ParamsTest, TheStreamModeCanChangeBackAndForthAndTheHandleStillReads) {
    // The repeated 0 covers setting the mode already in force, and 7 shows that values other than
    // 0 and 1 are taken. The query after each change makes sure the handle still works; a raw
    // stream has no xml boxes, hence 0.
    for (intptr_t mode : {0, 0, 7, 1, 0}) {
        EXPECT_EQ(J2kSetParam(handle, 25, mode), kJ2kOk);
        int32_t count = -1;
        EXPECT_EQ(J2kGetXmlCount(handle, &count), kJ2kOk);
        EXPECT_EQ(count, 0);
    }
}

TEST_F(ParamsTest, ADecodeChecksItsRegion) {
    EXPECT_EQ(J2kDecode(handle), kJ2kOk);
    struct Case {
        int32_t x0, x1, y0, y1, result;
    };
    // Regions are x0, x1, y0, y1 with the ends excluded, and are clipped to the 40 x 20 image.
    // From 39 to 50 one column remains, from 40 to 50 none. Equal ends on one axis are an empty
    // region, yet 0, 0, 3, 3, equal on both axes, is accepted.
    const Case cases[] = {
        {10, 20, 0, 5, kJ2kOk},          {0, 0, 3, 3, kJ2kOk},
        {-5, 100, -5, 100, kJ2kOk},      {40, 50, 0, 5, kJ2kEmptyRegion},
        {39, 50, 0, 5, kJ2kOk},          {0, 10, 20, 30, kJ2kEmptyRegion},
        {10, 5, 0, 5, kJ2kEmptyRegion},  {0, 10, 5, 5, kJ2kEmptyRegion},
        {-10, 0, 0, 5, kJ2kEmptyRegion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(J2kDecodeRegion(handle, c.x0, c.x1, c.y0, c.y1), c.result)
            << c.x0 << " " << c.x1 << " " << c.y0;
}

TEST_F(ParamsTest, ResolutionDefaultsToNothingAndChecksItsKindAndUnit) {
    int32_t v = -1, h = -1;
    int32_t raw[6];
    // Both kinds and all three units are asked, since a raw stream states no resolution and every
    // combination must give 0.
    for (int32_t which : {0, 1}) {
        for (int32_t unit : {0, 1, 2}) {
            ASSERT_EQ(J2kGetResolution(handle, &v, &h, raw, unit, which), kJ2kOk);
            EXPECT_EQ(v, 0);
            EXPECT_EQ(h, 0);
        }
    }
    // raw still holds the last query of the loops; even with no resolution stated, its
    // denominators must not be 0.
    EXPECT_EQ(raw[1], 1); // denominators 1
    EXPECT_EQ(raw[4], 1);
    EXPECT_EQ(J2kGetResolution(handle, &v, &h, raw, 0, 2), kJ2kBadResolutionKind);
    EXPECT_EQ(J2kGetResolution(handle, &v, &h, raw, 3, 0), kJ2kBadUnit);
}

TEST(J2kHandle, EveryOperationRefusesANullOrStaleHandle) {
    // Real storage of 64 words, not an invented address, because the check may have to read
    // through the pointer before it can refuse it.
    uint32_t notAHandle[64] = {0x10933};
    for (J2kHandle* bad :
         {static_cast<J2kHandle*>(nullptr), reinterpret_cast<J2kHandle*>(notAHandle)}) {
        intptr_t v = 0;
        int32_t a = 0, b = 0;
        const uint8_t* p = nullptr;
        const J2kPalette* palette = nullptr;
        const J2kChannel* channels = nullptr;
        const int32_t* list = nullptr;
        uint32_t lab[7];
        uint8_t id[16];
        EXPECT_EQ(J2kDestroy(bad), kJ2kBadHandle);
        EXPECT_EQ(J2kDecode(bad), kJ2kBadHandle);
        EXPECT_EQ(J2kDecodeRegion(bad, 0, 1, 0, 1), kJ2kBadHandle);
        EXPECT_EQ(J2kDisableComponentTransform(bad), kJ2kBadHandle);
        EXPECT_EQ(J2kGetParam(bad, 1, &v, 0, 0), kJ2kBadHandle);
        EXPECT_EQ(J2kSetParam(bad, 21, 0), kJ2kBadHandle);
        EXPECT_EQ(J2kGetPrecinctSize(bad, &a, &b, 0, 0, 0), kJ2kBadHandle);
        EXPECT_EQ(J2kGetPalette(bad, &palette), kJ2kBadHandle);
        EXPECT_EQ(J2kGetChannels(bad, &channels, &a), kJ2kBadHandle);
        // Other arguments are null or unset in places; the bad handle has to decide the result.
        EXPECT_EQ(J2kGetResolution(bad, &a, &b, nullptr, 0, 0), kJ2kBadHandle);
        EXPECT_EQ(J2kGetComment(bad, 0, &a, &p, &b), kJ2kBadHandle);
        EXPECT_EQ(J2kGetXmlCount(bad, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetIprCount(bad, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetUuidCount(bad, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetUuidInfoCount(bad, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetUuidId(bad, 0, id), kJ2kBadHandle);
        EXPECT_EQ(J2kGetUuidData(bad, 0, &p, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetUuidInfo(bad, 0, &p, &a, &p, &b), kJ2kBadHandle);
        EXPECT_EQ(J2kCountUuidMatches(bad, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kIsFeatureRequired(bad, 1, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetColourSpecs(bad, &a, &list), kJ2kBadHandle);
        EXPECT_EQ(J2kGetIccProfile(bad, &p, &a), kJ2kBadHandle);
        EXPECT_EQ(J2kGetLabParams(bad, lab), kJ2kBadHandle);
    }
}

TEST(J2kVersion, IsTwoFiveWithItsTextAndRefusesNullOutputs) {
    int32_t major = 0, minor = 0;
    const char* text = nullptr;
    // Starts at 9 so that the expected 0 must have been written by the call.
    uint8_t byte = 9;
    ASSERT_EQ(J2kGetVersion(&major, &minor, &text, &byte), kJ2kOk);
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 5);
    // The text is compared as a whole and is not built from the two numbers: they say 2 and 5
    // where it reads 2.1.00.05.
    EXPECT_STREQ(text, "v2.1.00.05 (May, 2006)");
    EXPECT_EQ(byte, 0);
    EXPECT_EQ(J2kGetVersion(nullptr, &minor, &text, &byte), kJ2kNullArgument);
    EXPECT_EQ(J2kGetVersion(&major, nullptr, &text, &byte), kJ2kNullArgument);
    EXPECT_EQ(J2kGetVersion(&major, &minor, nullptr, &byte), kJ2kNullArgument);
    EXPECT_EQ(J2kGetVersion(&major, &minor, &text, nullptr), kJ2kNullArgument);
}

} // namespace
