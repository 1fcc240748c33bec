// The RAM settings store behind the settings-record port, and the port's installer.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "lib/settings/packed_options.h"
#include "lib/settings/settings_record.h"
#include "lib/settings/settings_record_ram.h"

namespace settings_record_test {

namespace {

// A record content made of the given bytes.
struct Bytes {
    // The object owns the stream, and the conversion below hands out a reference to it. A
    // temporary passed to WriteItem lives until the end of the full expression, so the reference
    // holds for the length of the call.
    tPackedOptions p;
    Bytes(std::initializer_list<u8> bytes) {
        for (u8 b : bytes) p << b;
    }
    operator const tPackedOptions&() const { return p; }
};

// Copies the content so that it can be compared with a byte list and printed by gtest on a
// mismatch.
std::vector<u8> Content(const tPackedOptions& p) {
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}

// The steps build on each other in one store, so their order matters. Record 200 and instance 16
// are refused here, while record 199 and instance 15 are accepted near the end, which fixes both
// upper limits.
TEST(SettingsRecordTest, ResultCodesOfTheRamStore) {
    tRamSettingsRecords store;
    tPackedOptions out;
    EXPECT_EQ(store.ReadItem(200, 0, out), kReadItemNoRecord);
    EXPECT_EQ(out.ContentLength(), 0);
    EXPECT_EQ(store.WriteItem(200, 0, Bytes({1})), kWriteItemBadRecord);
    EXPECT_EQ(store.WriteItem(5, 16, Bytes({1})), kWriteItemBadInstance);
    // The refused write to instance 16 must not have created record 5 as a side effect.
    EXPECT_EQ(store.ReadItem(5, 0, out), kReadItemNoRecord);
    EXPECT_EQ(store.SaveItem(5, 0), kSaveItemNoRecord);

    // Writing instance 3 of a new record makes slots 0..3; the others have no content.
    EXPECT_EQ(store.WriteItem(5, 3, Bytes({1, 2, 3})), kWriteItemDone);
    // A slot that exists without content (1), an index past the last slot (4) and a negative index
    // all give the same code, now that the record itself exists.
    EXPECT_EQ(store.ReadItem(5, 1, out), kReadItemNoInstance);
    EXPECT_EQ(store.ReadItem(5, 4, out), kReadItemNoInstance);
    EXPECT_EQ(store.ReadItem(5, -1, out), kReadItemNoInstance);
    EXPECT_EQ(store.SaveItem(5, 1), kSaveItemNoInstance);
    EXPECT_EQ(store.SaveItem(5, 9), kSaveItemNoInstance);
    ASSERT_EQ(store.ReadItem(5, 3, out), kReadItemFound);
    EXPECT_EQ(Content(out), (std::vector<u8>{1, 2, 3}));
    // The stream comes back positioned at its start, so a caller can read from it straight away.
    EXPECT_EQ(out.ReadPosition(), 0);

    // The same bytes again keep the saved state; other bytes clear it.
    EXPECT_FALSE(store.IsSaved(5, 3));
    EXPECT_EQ(store.SaveItem(5, 3), kSaveItemDone);
    EXPECT_TRUE(store.IsSaved(5, 3));
    EXPECT_EQ(store.WriteItem(5, 3, Bytes({1, 2, 3})), kWriteItemDone);
    EXPECT_TRUE(store.IsSaved(5, 3));
    EXPECT_EQ(store.SaveItem(5, 3), kSaveItemDone);
    EXPECT_EQ(store.WriteItem(5, 3, Bytes({1, 2, 4})), kWriteItemDone);
    EXPECT_FALSE(store.IsSaved(5, 3));

    // Content that overflowed its stream is refused and changes nothing.
    tPackedOptions big;
    // The writes past the stream's capacity set its overflow mark, and WriteItem refuses on that
    // mark. Instance 3 must still hold 1, 2, 4 from the write before.
    for (int i = 0; i < 5000; ++i) big << static_cast<u8>(i);
    EXPECT_TRUE(big.Overflowed());
    EXPECT_EQ(store.WriteItem(5, 3, big), kWriteItemOverBudget);
    ASSERT_EQ(store.ReadItem(5, 3, out), kReadItemFound);
    EXPECT_EQ(Content(out), (std::vector<u8>{1, 2, 4}));

    // A full-size record round-trips.
    tPackedOptions full;
    // Multiplying by 7 and cutting to a byte runs through all 256 values before repeating, so
    // shifted or missing bytes would show in the comparison.
    for (int i = 0; i < tPackedOptions::kMaxBytes; ++i) full << static_cast<u8>(i * 7);
    ASSERT_FALSE(full.Overflowed());
    EXPECT_EQ(store.WriteItem(199, 15, full), kWriteItemDone);
    ASSERT_EQ(store.ReadItem(199, 15, out), kReadItemFound);
    EXPECT_EQ(Content(out), Content(full));

    store.Clear();
    // The code is "no record" and not "no instance": clearing removes the records themselves, not
    // just their content.
    EXPECT_EQ(store.ReadItem(5, 3, out), kReadItemNoRecord);
}

// A minimal port that counts writes and stores nothing. The comma expressions run the side effect
// first and then return the result code.
struct CountingPort final : tSettingsRecordPort {
    int writes = 0;
    u32 WriteItem(u32, u32, const tPackedOptions&) override { return ++writes, kWriteItemDone; }
    u32 ReadItem(u32, i16, tPackedOptions& out) override { return out.Empty(), kReadItemNoRecord; }
    u32 SaveItem(u32, u32) override { return kSaveItemDone; }
};

// The port is a local object, so the RAM store has to be put back before the test ends; otherwise
// SettingsRecords() would refer to a destroyed object. The checks in between are EXPECTs, which do
// not leave the function early and skip that step.
TEST(SettingsRecordTest, InstalledPortReplacesTheRamStore) {
    EXPECT_EQ(&SettingsRecords(), static_cast<tSettingsRecordPort*>(&RamSettingsRecords()));
    CountingPort port;
    InstallSettingsRecordPort(&port);
    EXPECT_EQ(SettingsRecords().WriteItem(1, 0, Bytes({9})), kWriteItemDone);
    EXPECT_EQ(port.writes, 1);
    // A null pointer stands for the RAM store, which makes it the way to uninstall a port.
    InstallSettingsRecordPort(nullptr);
    EXPECT_EQ(&SettingsRecords(), static_cast<tSettingsRecordPort*>(&RamSettingsRecords()));
}

} // namespace

} // namespace settings_record_test
