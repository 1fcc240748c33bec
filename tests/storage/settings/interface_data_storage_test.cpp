// The DataStorage client object over the process's store, and the library's port.
#include "host/files/image_file_memory.h"
#include "lib/settings/settings_record.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

#include <gtest/gtest.h>

namespace {

// Runs the client object, and at the end the library's record port, against the one store of the
// process, which keeps its image in a RAM file system. The image is set once for the whole suite,
// so saved records and layout pages carry over from test to test. The tests that write therefore
// use different record numbers (44, 45 and 4), and the layout test deletes its groups again.
tMemoryImageFileSystem& Files() {
    static tMemoryImageFileSystem files;
    return files;
}

class InterfaceDataStorageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { SettingsStore().SetImage(Files(), "/unit/Interface.dat"); }
};

TEST_F(InterfaceDataStorageTest, OwnersPatternRoundTrip) {
    tInterfaceDataStorage storage;
    u32 record = 44;
    tPackedOptions missing;
    EXPECT_EQ(storage.ReadItem(&record, 0, missing), kReadItemNoRecord);
    EXPECT_EQ(missing.ContentLength(), 0);

    tPackedOptions defaults;
    defaults << static_cast<u16>(0x1234) << static_cast<i32>(-5) << true;
    EXPECT_EQ(storage.WriteItem(&record, 0, defaults), kWriteItemDone);
    EXPECT_EQ(storage.SaveItem(&record, 0), kSaveItemDone);

    tPackedOptions read;
    ASSERT_EQ(storage.ReadItem(&record, 0, read), kReadItemFound);
    u16 a = 0;
    i32 b = 0;
    bool c = false;
    // Values come out in the order and with the types they went in: u16, i32, bool.
    read >> a >> b >> c;
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, -5);
    EXPECT_TRUE(c);
    EXPECT_FALSE(read.ReadPastEnd());

    // Record numbers end below the maximum of 200, so 200 is the first one refused. The stream
    // still holds the content read above, so a length of 0 shows that a failed read empties it.
    u32 bad = 200;
    EXPECT_EQ(storage.ReadItem(&bad, 0, read), kReadItemNoRecord);
    EXPECT_EQ(read.ContentLength(), 0);
    EXPECT_EQ(storage.WriteItem(&bad, 0, defaults), kWriteItemBadRecord);
    EXPECT_EQ(storage.ReadItem(&record, 3, read), kReadItemNoInstance);
}

TEST_F(InterfaceDataStorageTest, OverflowedStreamIsRefused) {
    tInterfaceDataStorage storage;
    u32 record = 45;
    tPackedOptions big;
    // 1100 values of 4 bytes make 4400 bytes, more than the stream takes.
    for (int i = 0; i < 1100; ++i) big << static_cast<u32>(i);
    ASSERT_TRUE(big.Overflowed());
    EXPECT_EQ(storage.WriteItem(&record, 0, big), kWriteItemOverBudget);
    // Starts at 9 so that the 0 below can only come from the call: the refused write left no
    // instance behind.
    u16 count = 9;
    EXPECT_EQ(storage.GetInstanceCount(record, &count), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(InterfaceDataStorageTest, LimitsAndUsage) {
    tInterfaceDataStorage storage;
    u16 v = 0;
    storage.GetMaxGroups(&v);
    EXPECT_EQ(v, 15);
    storage.GetMaxEntries(&v);
    EXPECT_EQ(v, 25);
    storage.GetMaxItems(&v);
    EXPECT_EQ(v, 30);
    storage.GetMaxRecords(&v);
    EXPECT_EQ(v, 200);
    storage.GetMaxInstances(&v);
    EXPECT_EQ(v, 16);
    u8 low = 9;
    EXPECT_EQ(storage.IsStorageLow(&low), 0u);
    EXPECT_EQ(low, 0);
    f32 usage = -1;
    storage.GetStorageUsage(&usage);
    EXPECT_GE(usage, 0.0f);
    // Not compared with exactly 0: records saved by other tests of the suite lie in the same
    // image.
    EXPECT_LT(usage, 0.01f);
}

TEST_F(InterfaceDataStorageTest, LayoutGoesToTheStore) {
    tInterfaceDataStorage storage;
    u32 group = 2;
    EXPECT_EQ(storage.CreateGroup(&group, tString("Pages"), 1, 2, 3), 0u);
    u16 index = 9;
    EXPECT_EQ(storage.AddEntryItem(2, 0, 5, 6, {1, 2}, {3, 4}, tDeviceDataIdent{}, &index), 0u);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(storage.CommitEntry(2, 0), 0u);
    EXPECT_TRUE(SettingsStore().Layout().IsEntrySaved(2, 0));
    u16 count = 0;
    storage.GetGroupCount(&count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(storage.DeleteAllGroups(), 0u);
    storage.GetGroupCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(InterfaceDataStorageTest, LibraryPortGoesToTheStore) {
    InstallDataStorageSettingsPort();
    tPackedOptions units;
    units << static_cast<u16>(7);
    EXPECT_EQ(SettingsRecords().WriteItem(4, 0, units), kWriteItemDone);
    EXPECT_EQ(SettingsRecords().SaveItem(4, 0), kSaveItemDone);
    EXPECT_TRUE(SettingsStore().IsSaved(4, 0));
    tPackedOptions back;
    EXPECT_EQ(SettingsRecords().ReadItem(4, 0, back), kReadItemFound);
    u16 v = 0;
    back >> v;
    EXPECT_EQ(v, 7);
    // The port is shared by the whole process, so it is taken out again for whatever runs next.
    InstallSettingsRecordPort(nullptr);
}

} // namespace
