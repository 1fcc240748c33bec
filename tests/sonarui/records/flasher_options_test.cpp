// Record 87, the flasher's options: its six bytes, the defaults a missing or short record
// gives (and writes back), and what a save leaves in the store.
#include "lib/settings/packed_options.h"
#include "sonarui/records/flasher_options.h"
#include "tests/support/settings_records_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Builds the expected bytes without the code under test. The shifts put the low byte first on a
// host of either byte order: 12.5f has the bits 0x41480000 and gives 0, 0, 0x48, 0x41, and mode 1
// adds 1, 0.
Bytes Le(f32 value, u16 mode) {
    u32 w;
    std::memcpy(&w, &value, 4);
    return {u8(w), u8(w >> 8), u8(w >> 16), u8(w >> 24), u8(mode), u8(mode >> 8)};
}

// Both helpers fix the record and item 0. They hide the base functions of the same names, so the
// calls inside must stay qualified.
class FlasherOptionsRecord : public SettingsRecordsTest {
protected:
    static void Store(const Bytes& bytes) { SettingsRecordsTest::Store(kFlasherOptionsRecord, 0, bytes); }
    static Bytes Stored() { return SettingsRecordsTest::Stored(kFlasherOptionsRecord, 0); }
};

TEST_F(FlasherOptionsRecord, StreamIsTheFloatThenTheModeLittleEndian) {
    tPackedOptions out;
    WriteFlasherOptions(out, {12.5f, kFlasherSplitRing});
    EXPECT_EQ(Bytes(out.Content(), out.Content() + out.ContentLength()), Le(12.5f, 1));
    // Neither start value equals what was written, so a field the read leaves alone fails the
    // comparison.
    tFlasherOptions back{0.0f, 7};
    ReadFlasherOptions(out, back);
    EXPECT_EQ(back, (tFlasherOptions{12.5f, kFlasherSplitRing}));
    EXPECT_FALSE(out.ReadShort());
}

TEST_F(FlasherOptionsRecord, MissingOrShortRecordsGiveTheDefaultsAndAreWrittenBack) {
    const Bytes defaults = Le(60.0f, 0);
    // The four float bytes of the last two cases are a complete 5.0, but a record cut off in the
    // mode is dropped whole: the float comes back as 60, not 5.
    struct {
        const char* name;
        bool store;
        Bytes bytes;
    } const cases[] = {
        {"missing", false, {}},
        {"empty", true, {}},
        {"float only", true, {0, 0, 0xA0, 0x40}},
        {"one byte short", true, {0, 0, 0xA0, 0x40, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each load writes the defaults back, so without this the bytes left by one case could
        // pass for the write-back of the next.
        tInterfaceDataStorage().DeleteAllRecords();
        if (c.store) Store(c.bytes);
        tFlasherOptions read{1.0f, 9};
        EXPECT_FALSE(LoadFlasherOptions(read));
        EXPECT_EQ(read, tFlasherOptions{});
        EXPECT_EQ(read.value, 60.0f);
        EXPECT_EQ(read.ringMode, kFlasherWholeRing);
        EXPECT_EQ(Stored(), defaults);
    }
}

TEST_F(FlasherOptionsRecord, StoredRecordsAreReadAsTheyAre) {
    Store(Le(-3.25f, kFlasherSplitRing));
    tFlasherOptions read;
    EXPECT_TRUE(LoadFlasherOptions(read));
    EXPECT_EQ(read, (tFlasherOptions{-3.25f, kFlasherSplitRing}));
    // A ring mode the window does not know is kept as stored.
    Store(Le(60.0f, 513));
    EXPECT_TRUE(LoadFlasherOptions(read));
    // 513 is 0x0201: its two bytes differ and neither is zero, so a lost or swapped byte would
    // show.
    EXPECT_EQ(read.ringMode, 513);
    EXPECT_EQ(Stored(), Le(60.0f, 513));
}

TEST_F(FlasherOptionsRecord, SaveWritesTheSixBytesAndFlagsTheItem) {
    SaveFlasherOptions({30.0f, kFlasherSplitRing});
    EXPECT_EQ(Stored(), Le(30.0f, 1));
    EXPECT_TRUE(Saved(kFlasherOptionsRecord, 0));
}

} // namespace
