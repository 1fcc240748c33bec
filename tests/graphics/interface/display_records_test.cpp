// Display option records 1 and 2: their stored bytes, and the interface's reads, writes
// back and applies through the real settings store on a RAM image.
#include "graphics/colors/color_registry.h"
#include "graphics/interface/display_records.h"
#include "graphics/interface/interface_graphics.h"
#include "host/files/image_file_memory.h"
#include "tests/graphics/server_fixture.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

Bytes Content(const tPackedOptions& p) { return Bytes(p.Content(), p.Content() + p.ContentLength()); }

// The caller owns the result; the tests hold it in a unique_ptr.
tPackedOptions* Stream(const Bytes& bytes) {
    auto* p = new tPackedOptions;
    p->Load(bytes.data(), i32(bytes.size()));
    return p;
}

// Words 3, 5 and 7 stay zero from the initialiser, as record 1 has no place for them.
tDisplayOptions Options(u16 contrast, u16 brightness, u16 third, u16 scheme, u16 seventh) {
    tDisplayOptions d{};
    d.words[0] = contrast;
    d.words[1] = brightness;
    d.words[2] = third;
    d.words[4] = scheme;
    d.words[6] = seventh;
    return d;
}

// Little-endian bytes of a float.
Bytes F32(f32 v) {
    // The copy keeps the host's own byte order, which is little-endian only on a little-endian
    // host.
    u8 b[4];
    std::memcpy(b, &v, 4);
    return Bytes(b, b + 4);
}

// Builds the expected 14 bytes by hand, apart from the encoder: the constant word 5 at 0,
// brightness at 2, the third value at 4, scheme at 6, the contrast float at 8 and the seventh
// value at 12.
Bytes Record1(u16 brightness, u16 third, u16 scheme, Bytes contrast, u16 seventh) {
    Bytes b(14);
    const u16 words[4] = {5, brightness, third, scheme};
    for (int i = 0; i < 4; ++i) {
        // Low byte first, so a scheme of 2 becomes 02 00 at offsets 6 and 7.
        b[2 * i] = u8(words[i]);
        b[2 * i + 1] = u8(words[i] >> 8);
    }
    // at() throws if the contrast has fewer than four bytes, so a badly built case can't read past
    // its end.
    for (int i = 0; i < 4; ++i) b[8 + i] = contrast.at(i);
    b[12] = u8(seventh);
    b[13] = u8(seventh >> 8);
    return b;
}

// Contrast is stored as the float (contrast - 10) / 10, so 10 gives 0.0f and 20 gives 1.0f; the
// other values stay 16-bit words. Each case is checked in both directions against the same bytes.
TEST(DisplayRecords, RecordOneBytes) {
    struct Case {
        tDisplayOptions record;
        Bytes bytes;
    } cases[] = {
        {Options(10, 10, 10, 0, 30), Record1(10, 10, 0, {0x00, 0x00, 0x00, 0x00}, 30)},
        // (13 - 10) / 10 = 0.3f = 0x3E99999A
        {Options(13, 7, 4, 2, 0x1234), Record1(7, 4, 2, {0x9A, 0x99, 0x99, 0x3E}, 0x1234)},
        // contrast -5: -1.5f = 0xBFC00000
        {Options(u16(-5), 0, 65535, 3, 0), Record1(0, 65535, 3, {0x00, 0x00, 0xC0, 0xBF}, 0)},
        {Options(20, 1, 2, 1, 3), Record1(1, 2, 1, F32(1.0f), 3)},
    };
    for (const Case& c : cases) {
        tPackedOptions out;
        EncodeDisplayOptions(c.record, out);
        EXPECT_EQ(Content(out), c.bytes);
        EXPECT_EQ(out.ContentLength(), 14);

        std::unique_ptr<tPackedOptions> in(Stream(c.bytes));
        // Decoding writes over a record that already holds the defaults, so a word the stream
        // doesn't carry keeps its default.
        tDisplayOptions back = DefaultDisplayOptions();
        EXPECT_TRUE(DecodeDisplayOptions(*in, back));
        for (u32 w : {0u, 1u, 2u, 4u, 6u}) EXPECT_EQ(back.words[w], c.record.words[w]) << "word " << w;
        // Words 3, 5 and 7 aren't stored and default to 0. The u16 values are added as int, so the
        // sum can't wrap and is 0 only if all three are.
        EXPECT_EQ(back.words[3] + back.words[5] + back.words[7], 0);
    }
}

// Each case decodes a prefix of one 14-byte record. A value is taken only when all its bytes are
// there, and the rest keep their defaults; contrast 0.5f reads as 0.5 * 10 + 10 = 15.
TEST(DisplayRecords, RecordOneCutShort) {
    const Bytes whole = Record1(3, 4, 2, F32(0.5f), 40);
    struct Case {
        size_t length;
        // The expected result of the decoder: true for the 14-byte form and for the 12-byte form
        // that ends after the contrast.
        bool whole;
        u16 words[8]; // after decoding over the defaults
    } cases[] = {
        {14, true, {15, 3, 4, 0, 2, 0, 40, 0}},
        {13, false, {15, 3, 4, 0, 2, 0, 30, 0}}, // half a seventh value
        {12, true, {15, 3, 4, 0, 2, 0, 30, 0}},  // an older record: the seventh keeps 30
        {10, false, {10, 3, 4, 0, 2, 0, 30, 0}}, // no whole contrast
        {4, false, {10, 3, 10, 0, 0, 0, 30, 0}},
        {1, false, {10, 10, 10, 0, 0, 0, 30, 0}}, // the first word never stands in for the contrast
        {0, false, {10, 10, 10, 0, 0, 0, 30, 0}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<tPackedOptions> in(Stream(Bytes(whole.begin(), whole.begin() + c.length)));
        tDisplayOptions d = DefaultDisplayOptions();
        EXPECT_EQ(DecodeDisplayOptions(*in, d), c.whole) << c.length;
        EXPECT_EQ(0, std::memcmp(d.words, c.words, sizeof d.words)) << c.length;
    }

    // A corrupt contrast is held to a signed 16-bit value.
    std::unique_ptr<tPackedOptions> in(Stream(Record1(1, 1, 1, F32(1e9f), 1)));
    // 1e9 * 10 + 10 is far beyond 16 bits, so the contrast stops at 32767 instead of wrapping, and
    // the record still counts as whole.
    tDisplayOptions d = DefaultDisplayOptions();
    EXPECT_TRUE(DecodeDisplayOptions(*in, d));
    EXPECT_EQ(d.words[0], 32767);
}

// Record 2 is a little-endian u16 count followed by that many bytes, so three bytes take five in
// the stream.
TEST(DisplayRecords, RecordTwoBytes) {
    auto record = std::make_unique<tDisplayBytes>();
    record->count = 3;
    record->bytes[0] = 7;
    record->bytes[1] = 255;
    record->bytes[2] = 16;
    tPackedOptions out;
    EncodeDisplayBytes(*record, out);
    EXPECT_EQ(Content(out), (Bytes{3, 0, 7, 255, 16}));

    auto back = std::make_unique<tDisplayBytes>();
    std::unique_ptr<tPackedOptions> in(Stream(Content(out)));
    EXPECT_TRUE(DecodeDisplayBytes(*in, *back));
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(0, std::memcmp(back->bytes, record->bytes, 3));

    struct Case {
        Bytes bytes;
        bool whole;
        u16 count;
    } cases[] = {
        {{0, 0}, true, 0}, {{2, 0, 1, 2}, true, 2}, {{3, 0, 1, 2}, false, 0}, {{1}, false, 0}, {{}, false, 0},
        {{0xFF, 0x0F, 1}, false, 0}, // more than a record can hold
    };
    // `back` is reused on purpose: the cut record {3, 0, 1, 2} comes right after one that left the
    // count at 2, so the expected 0 shows that a failed decode resets the count.
    for (const Case& c : cases) {
        std::unique_ptr<tPackedOptions> s(Stream(c.bytes));
        EXPECT_EQ(DecodeDisplayBytes(*s, *back), c.whole);
        EXPECT_EQ(back->count, c.count);
    }
}

// The interface over the process's settings store, on a RAM image.
class DisplayInterfaceTest : public GraphicsServerTest {
protected:
    // Runs once before the suite's tests and points the process-wide settings store at the RAM
    // image.
    static void SetUpTestSuite() { SettingsStore().SetImage(Files(), "/unit/Display.dat"); }
    // The function-local static keeps the image alive after SetUpTestSuite returns and shares it
    // between the tests of the suite.
    static tMemoryImageFileSystem& Files() {
        static tMemoryImageFileSystem files;
        return files;
    }
    // The image outlives each test, so both records are deleted here to keep one test's data out
    // of the next. `storage` is a member and is already built when this body runs.
    DisplayInterfaceTest() {
        for (u32 id : {kDisplayOptionsRecord, kDisplayBytesRecord}) storage.DeleteRecord(&id);
    }
    // Returns the raw stored bytes without the decoders. The one-byte marker can't be mistaken for
    // an encoded record: record 1 has 14 bytes and record 2 at least the two of its count.
    Bytes Stored(u32 id) {
        tPackedOptions p;
        if (storage.ReadItem(&id, 0, p) != 0) return {0xEE}; // no record
        return Content(p);
    }
    // Bypasses the encoders, so a test can plant cut or older records. A failed ASSERT leaves only
    // this helper, not the test that called it.
    void Store(u32 id, const Bytes& bytes) {
        tPackedOptions p;
        p.Write(bytes.data(), i32(bytes.size()));
        ASSERT_EQ(storage.WriteItem(&id, 0, p), 0u);
    }

    // Goes to the settings store directly, beside `graphics`, so that what the interface wrote can
    // be checked without the interface.
    tInterfaceDataStorage storage;
    tInterfaceGraphics graphics;
};

TEST_F(DisplayInterfaceTest, MissingRecordOneGivesAndWritesTheDefaults) {
    tDisplayOptions d{};
    // Fills every word with 0xABAB, so a word the call doesn't set shows in the comparison.
    std::memset(&d, 0xAB, sizeof d);
    EXPECT_EQ(graphics.GetDisplayOptions(&d), 0u);
    const u16 want[8] = {10, 10, 10, 0, 0, 0, 30, 0};
    EXPECT_EQ(0, std::memcmp(d.words, want, sizeof want));
    // Reading alone has created the record; the default contrast 10 is stored as 0.0f.
    EXPECT_EQ(Stored(kDisplayOptionsRecord), Record1(10, 10, 0, F32(0.0f), 30));
}

TEST_F(DisplayInterfaceTest, StoredRecordOneIsReadAsIs) {
    // The float is 0x3FC00000 = 1.5f, so the contrast reads as 1.5 * 10 + 10 = 25. The 12 bytes
    // end before the seventh value, which comes from the defaults as 30.
    const Bytes older = {5, 0, 6, 0, 7, 0, 2, 0, 0x00, 0x00, 0xC0, 0x3F}; // no seventh value
    Store(kDisplayOptionsRecord, older);
    tDisplayOptions d{};
    EXPECT_EQ(graphics.GetDisplayOptions(&d), 0u);
    const u16 want[8] = {25, 6, 7, 0, 2, 0, 30, 0};
    EXPECT_EQ(0, std::memcmp(d.words, want, sizeof want));
    EXPECT_EQ(Stored(kDisplayOptionsRecord), older) << "a whole record is not written back";
}

TEST_F(DisplayInterfaceTest, CutRecordOneIsWrittenBackAsParsed) {
    // Five bytes hold the constant word, brightness 3 and half of the third value, so only the
    // brightness survives.
    Store(kDisplayOptionsRecord, {5, 0, 3, 0, 4});
    tDisplayOptions d{};
    EXPECT_EQ(graphics.GetDisplayOptions(&d), 0u);
    const u16 want[8] = {10, 3, 10, 0, 0, 0, 30, 0};
    EXPECT_EQ(0, std::memcmp(d.words, want, sizeof want));
    // The record goes back at its full 14 bytes, with the parsed brightness and defaults for the
    // rest, so a later read finds a whole record.
    EXPECT_EQ(Stored(kDisplayOptionsRecord), Record1(3, 10, 0, F32(0.0f), 30));
}

// One call has three effects to check: the stored record, the LCD settings and the server's active
// scheme.
TEST_F(DisplayInterfaceTest, SetDisplayOptionsWritesAndApplies) {
    tDisplayOptions d = DefaultDisplayOptions();
    d.words[tDisplayOptions::kContrast] = 12;
    d.words[tDisplayOptions::kBrightness] = 4;
    d.words[tDisplayOptions::kScheme] = 2;
    const u32 flag = 1;
    EXPECT_EQ(graphics.SetDisplayOptions(&d, &flag), 0u);
    // Contrast 12 is stored as (12 - 10) / 10 = 0.2f.
    EXPECT_EQ(Stored(kDisplayOptionsRecord), Record1(4, 10, 2, F32(0.2f), 30));
    EXPECT_EQ(GetLcdSettings().contrast, 12);
    EXPECT_EQ(GetLcdSettings().brightness, 4);
    EXPECT_EQ(server.ActiveScheme(), 2u);

    // 0.2f isn't exact in binary, so this also shows that the contrast comes back as 12 and not
    // 11.
    tDisplayOptions back{};
    graphics.GetDisplayOptions(&back);
    EXPECT_EQ(0, std::memcmp(back.words, d.words, sizeof d.words));
}

TEST_F(DisplayInterfaceTest, RecordTwo) {
    auto record = std::make_unique<tDisplayBytes>();
    // The junk bytes and the count of 9 must both be gone after reading a record that doesn't
    // exist.
    std::memset(record->bytes, 0x5A, sizeof record->bytes);
    record->count = 9;
    EXPECT_EQ(graphics.GetDisplayBytes(record.get()), 0u);
    EXPECT_EQ(record->count, 0);
    EXPECT_EQ(record->bytes[0], 0);
    EXPECT_EQ(Stored(kDisplayBytesRecord), (Bytes{0, 0})) << "the empty record is written back";

    record->count = 3;
    record->bytes[0] = 31;
    record->bytes[1] = 0;
    record->bytes[2] = 24;
    EXPECT_EQ(graphics.SetDisplayBytes(record.get()), 0u);
    EXPECT_EQ(Stored(kDisplayBytesRecord), (Bytes{3, 0, 31, 0, 24}));
    // Setting record 2 also feeds the user scheme: byte i becomes the index of entry i. Entry 3
    // lies beyond the count of 3 and still has the value of fixed scheme 0.
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 0), 31);
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 2), 24);
    EXPECT_EQ(server.SchemeIndex(kUserScheme, 3), kFixedSchemes.rows[0][3]);

    auto back = std::make_unique<tDisplayBytes>();
    EXPECT_EQ(graphics.GetDisplayBytes(back.get()), 0u);
    EXPECT_EQ(back->count, 3);
    EXPECT_EQ(back->bytes[2], 24);

    // A cut record reads as empty and is replaced by the empty record.
    Store(kDisplayBytesRecord, {5, 0, 1, 2});
    // The record claims 5 bytes but holds 2. The call still returns 0, since a cut record is
    // replaced and not reported as an error.
    EXPECT_EQ(graphics.GetDisplayBytes(back.get()), 0u);
    EXPECT_EQ(back->count, 0);
    EXPECT_EQ(Stored(kDisplayBytesRecord), (Bytes{0, 0}));
}

// Covers both edges: scheme id 224 still reads from the fixed row while 225 gives index 0 with
// success, but palette index 256 is an error.
TEST_F(DisplayInterfaceTest, SchemeColorAndPaletteThroughTheInterface) {
    struct Case {
        u32 id;
        u8 index;
    } cases[] = {{1, 15}, {224, kFixedSchemes.rows[0][224]}, {225, 0}};
    for (const Case& c : cases) {
        // A non-zero start value, so the 0 expected for id 225 must have been written by the call.
        u8 index = 77;
        EXPECT_EQ(graphics.GetSchemeColor(&c.id, &index), 0u);
        EXPECT_EQ(index, c.index) << c.id;
    }
    const u32 sonar = 200, outside = 256;
    const u8 r = 0xC0, z = 0;
    EXPECT_EQ(graphics.SetPaletteEntry(&sonar, &r, &z, &z), 0u);
    u8 rr = 0, gg = 0, bb = 0;
    EXPECT_EQ(graphics.GetPaletteEntry(&sonar, &rr, &gg, &bb), 0u);
    EXPECT_EQ(rr, 0xC0);
    EXPECT_NE(graphics.SetPaletteEntry(&outside, &r, &z, &z), 0u);
    EXPECT_NE(graphics.GetPaletteEntry(&outside, &rr, &gg, &bb), 0u);
    // `rr` held 0xC0 from the good read above, so a sum of 0 shows that the failed read cleared
    // it.
    EXPECT_EQ(rr + gg + bb, 0);
    const i32 bank0 = 0, bank1 = 1;
    EXPECT_EQ(graphics.SetPaletteBank(&bank0), 0u);
    // Bank 1 is refused with 1, and the bank read back below is still 0.
    EXPECT_EQ(graphics.SetPaletteBank(&bank1), 1u);
    i32 value = 0;
    EXPECT_EQ(graphics.GetPaletteBank(&value), 0u);
    EXPECT_EQ(value, 0);
}

} // namespace
