// The settings record store: result codes, budget, saving and loading.
#include "image_test_support.h"
#include "kernel/kernel_lock.h"
#include "settings_workload.h"
#include "storage/settings/data_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace data_store_test {

using namespace imagetest;

namespace {

// Byte i is seed + 7 * i modulo 256, so Bytes(3, 250) gives 250, 1, 8. Seeds that differ modulo
// 256 give a different byte at every position, which makes stale or misplaced content show.
std::vector<u8> Bytes(u32 n, u8 seed) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; ++i) v[i] = static_cast<u8>(seed + i * 7);
    return v;
}

// The file system outlives each Restart, so after one a test sees just what reached the file.
// Members are destroyed in reverse order, which takes the store down before the image it was built
// over.
class DataStoreTest : public ::testing::Test {
protected:
    // The store is used from plain host threads here, as tools use it before any kernel.
    DataStoreTest() {
        ClearKernelRunningForTests();
        Restart();
    }

    // A fresh process: a new image object and store over the same files.
    void Restart() {
        // The old store goes first, because the next line destroys the image object it was
        // constructed with.
        store.reset();
        image = std::make_unique<tPersistant>();
        store = std::make_unique<tDataStore>(*image);
        // The load waits for the first call that needs the records, so a test can still put a
        // crafted image at kPath after the constructor has run.
        store->SetImage(fs, kPath);
    }
    // Changes the record in RAM; it reaches the file through SaveItem or SaveAll.
    u32 Write(u32 record, u32 instance, const std::vector<u8>& v) {
        return store->WriteItem(record, instance, v.data(), static_cast<u32>(v.size()));
    }
    // The instance is signed so that a test can ask for -1. The count starts at 0, so a failed
    // read that leaves it alone empties the output instead of copying from the uninitialised
    // buffer.
    u32 Read(u32 record, i32 instance, std::vector<u8>* out) {
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        u32 r = store->ReadItem(record, instance, buffer, sizeof buffer, &n);
        out->assign(buffer, buffer + n);
        return r;
    }

    tMemoryImageFileSystem fs;
    std::unique_ptr<tPersistant> image;
    std::unique_ptr<tDataStore> store;
    tTraceCapture trace;
};

// Record ids end at 199 and instances at 15, so 200 and 16 are the first values outside. The save
// of record 7 must come before its first write, while the record does not exist yet.
TEST_F(DataStoreTest, ResultCodes) {
    std::vector<u8> out;
    EXPECT_EQ(Read(200, 0, &out), kReadItemNoRecord);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(Write(200, 0, {1}), kWriteItemBadRecord);
    EXPECT_EQ(Write(5, 16, {1}), kWriteItemBadInstance);
    EXPECT_EQ(store->SaveItem(200, 0), kSaveItemNoRecord);
    EXPECT_EQ(store->SaveItem(7, 0), kSaveItemNoRecord);

    // Instance 3 of a new record makes slots 0..3; the others stay empty.
    EXPECT_EQ(Write(7, 3, {1, 2, 3}), kWriteItemDone);
    u16 count = 0;
    EXPECT_EQ(store->GetInstanceCount(7, &count), 0u);
    EXPECT_EQ(count, 4);
    // An empty slot, a negative instance and one past the four slots share a code, which differs
    // from the one for a missing record.
    EXPECT_EQ(Read(7, 1, &out), kReadItemNoInstance);
    EXPECT_EQ(Read(7, -1, &out), kReadItemNoInstance);
    EXPECT_EQ(Read(7, 9, &out), kReadItemNoInstance);
    EXPECT_EQ(store->SaveItem(7, 1), kSaveItemNoInstance);
    EXPECT_EQ(Read(7, 3, &out), kReadItemFound);
    EXPECT_EQ(out, (std::vector<u8>{1, 2, 3}));
    // A missing record is no error here: the result is 0 and only the count tells.
    EXPECT_EQ(store->GetInstanceCount(99, &count), 0u);
    EXPECT_EQ(count, 0);
}

TEST_F(DataStoreTest, ContentMustFitAnImageObject) {
    // An object has 4 bytes of header and 2 of check value around its data, and the data starts
    // with 6 bytes of record header: 4 + 6 + 4084 + 2 = 4096. One content byte more is refused,
    // with the budget code, although the budget is far from used up.
    EXPECT_EQ(Write(1, 0, Bytes(4084, 1)), kWriteItemDone);
    for (u32 n : {4085u, 4090u, 4096u, 5000u}) EXPECT_EQ(Write(2, 0, Bytes(n, 1)), kWriteItemOverBudget) << n;
    EXPECT_EQ(store->SaveItem(1, 0), kSaveItemDone);
    Restart();
    std::vector<u8> out;
    EXPECT_EQ(Read(1, 0, &out), kReadItemFound);
    EXPECT_EQ(out, Bytes(4084, 1));
    EXPECT_EQ(Read(2, 0, &out), kReadItemNoRecord);
}

TEST_F(DataStoreTest, SavedRecordsSurviveARestart) {
    // The ids run 0, 9, 18 up to 171, so the 60 slots are distinct, with contents from 10 to 962
    // bytes.
    for (u32 r = 0; r < 20; ++r) {
        for (u32 i = 0; i < 3; ++i) ASSERT_EQ(Write(r * 9 % 200, i, Bytes(10 + r * 50 + i, static_cast<u8>(r))), 0u);
    }
    EXPECT_EQ(store->SaveAll(), 0u);
    // Record 9 is the one made with r = 1, so its saved content is 60 bytes with seed 1; this
    // write replaces it in RAM only.
    Write(9, 0, Bytes(33, 99)); // written, never saved
    Restart();
    std::vector<u8> out;
    for (u32 r = 0; r < 20; ++r) {
        for (u32 i = 0; i < 3; ++i) {
            ASSERT_EQ(Read(r * 9 % 200, static_cast<i32>(i), &out), 0u);
            EXPECT_EQ(out, Bytes(10 + r * 50 + i, static_cast<u8>(r)));
            // Content that came from the image counts as saved, so a SaveAll after a start has no
            // reason to write it again.
            EXPECT_TRUE(store->IsSaved(r * 9 % 200, i));
        }
    }
    EXPECT_EQ(Read(9, 0, &out), 0u);
    EXPECT_EQ(out, Bytes(10 + 1 * 50, 1)); // the saved content, not the unsaved one
}

TEST_F(DataStoreTest, SavingTwiceWritesOnceAndUnchangedWritesKeepTheSavedState) {
    Write(4, 0, {1, 2});
    EXPECT_EQ(store->SaveItem(4, 0), 0u);
    // An unchanged mutation count proves that the second save did not touch the file, which its
    // result code alone could not show.
    const u64 mutations = fs.Mutations();
    EXPECT_EQ(store->SaveItem(4, 0), 0u);
    EXPECT_EQ(fs.Mutations(), mutations);
    EXPECT_EQ(Write(4, 0, {1, 2}), 0u);
    EXPECT_TRUE(store->IsSaved(4, 0));
    EXPECT_EQ(Write(4, 0, {1, 3}), 0u);
    EXPECT_FALSE(store->IsSaved(4, 0));
    // A new save moves the record and zeroes the old copy.
    const u32 before = store->LocationOf(4, 0);
    EXPECT_EQ(store->SaveItem(4, 0), 0u);
    EXPECT_NE(store->LocationOf(4, 0), before);
    // The location is an offset into the file, and an object's first byte is its magic. Zero there
    // keeps a later scan from taking the old copy for an object.
    EXPECT_EQ((*fs.GetFile(kPath))[before], 0);
}

TEST_F(DataStoreTest, BudgetIsEnforcedAndGivenBack) {
    // Fill the budget with 4084-byte instances of many records.
    u32 record = 0;
    while (Write(record, 0, Bytes(4084, 1)) == kWriteItemDone) ++record;
    const i32 full = store->AccountedBytes();
    EXPECT_LE(full, tDataStore::kBudgetBytes);
    // One more such record takes 28 + 28 + 4084 = 4140 bytes, so this shows that the loop ended
    // for want of budget and not earlier.
    EXPECT_GT(full + 28 * 2 + 4084, tDataStore::kBudgetBytes);
    EXPECT_EQ(Write(record, 0, Bytes(4084, 1)), kWriteItemOverBudget);
    u16 count = 0;
    EXPECT_EQ(store->GetInstanceCount(record, &count), 0u);
    EXPECT_EQ(count, 0); // a refused write leaves no trace
    EXPECT_TRUE(store->IsStorageLow());
    // Frees the same 4140 bytes that the refused write needs.
    store->DeleteRecord(0);
    EXPECT_EQ(Write(record, 0, Bytes(4084, 1)), kWriteItemDone);

    // Shrinking and deleting give back exactly what was taken.
    store->DeleteAllRecords(); // keeps 85 and 86
    EXPECT_EQ(store->AccountedBytes(), 2 * (28 + 28 + 4084));
    store->DeleteRecord(85);
    store->DeleteRecord(86);
    EXPECT_EQ(store->AccountedBytes(), 0);
    // Grows a slot, shrinks it, then fills a lower slot of the same record. Whatever the slots in
    // between cost, deleting the record must return it all, or the total would drift with use.
    Write(3, 5, Bytes(100, 1));
    Write(3, 5, Bytes(10, 1));
    Write(3, 2, Bytes(50, 1));
    store->DeleteRecord(3);
    EXPECT_EQ(store->AccountedBytes(), 0);
}

TEST_F(DataStoreTest, OrderListAndDeleteAll) {
    // The ids go in unsorted; index and position both follow ascending id, and each lookup must
    // invert the other.
    for (u32 r : {50u, 86u, 3u, 85u, 120u}) Write(r, 0, {1});
    u16 count = store->GetRecordCount();
    EXPECT_EQ(count, 5);
    std::vector<u32> ids;
    for (u32 i = 0; i < count; ++i) {
        u32 id = 0;
        EXPECT_EQ(store->GetRecordIdAt(i, &id), 0u);
        ids.push_back(id);
        u16 position = 0;
        EXPECT_EQ(store->GetRecordPosition(id, &position), 0u);
        EXPECT_EQ(position, i);
    }
    EXPECT_EQ(ids, (std::vector<u32>{3, 50, 85, 86, 120}));
    // Preset to a nonzero value, so the check below shows that a failed lookup clears its output.
    u32 id = 7;
    EXPECT_EQ(store->GetRecordIdAt(5, &id), 2u);
    EXPECT_EQ(id, 0u);
    // A failed lookup gives position 0, which is also the place of the first record, so callers
    // must go by the result code.
    u16 position = 9;
    EXPECT_EQ(store->GetRecordPosition(4, &position), 2u);
    EXPECT_EQ(position, 0);

    // Without this save nothing would be in the image, and the count after the restart could not
    // show that the deletes reached the file.
    store->SaveAll();
    store->DeleteAllRecords();
    EXPECT_EQ(store->GetRecordCount(), 2);
    EXPECT_EQ(store->GetRecordPosition(86, &position), 0u);
    EXPECT_EQ(position, 1);
    Restart();
    EXPECT_EQ(store->GetRecordCount(), 2);
}

TEST_F(DataStoreTest, LaterCopyWinsAndTheOlderIsZeroed) {
    // Two valid copies of record 12/0 (a kill between save and delete), the newer after
    // the wrap at the lower offset, plus a copy whose length field lies.
    auto object = [](u16 record, u16 instance, std::vector<u8> content) {
        // Record data starts with record id, instance and content size, two bytes each, low byte
        // first. The high bytes of the first two are fixed at 0, so this helper serves ids below
        // 256.
        std::vector<u8> d = {static_cast<u8>(record), 0, static_cast<u8>(instance), 0,
                             static_cast<u8>(content.size()), static_cast<u8>(content.size() >> 8)};
        d.insert(d.end(), content.begin(), content.end());
        return d;
    };
    tCraftedImage crafted;
    crafted.Put(0x3E0000, 7, object(12, 0, {1, 1, 1}));
    // Leaves no erased space between the first copy and the end of the image, so the log runs on
    // from there to offset 0 and the copy at 0 is the later one.
    crafted.Fill(0x3E0200, kImageSize - 0x3E0200, 0);
    crafted.Put(0, 7, object(12, 0, {2, 2, 2}));
    auto liar = object(13, 0, {5, 5});
    // The data really holds 6 + 2 = 8 bytes. The record must be dropped, not read past its object.
    liar[4] = 40; // claims 40 content bytes
    crafted.Put(512, 7, liar);
    crafted.Put(1024, 7, object(250, 0, {1})); // id outside the store
    fs.SetFile(kPath, crafted.bytes());
    std::vector<u8> out;
    EXPECT_EQ(Read(12, 0, &out), 0u);
    EXPECT_EQ(out, (std::vector<u8>{2, 2, 2}));
    EXPECT_EQ(store->LocationOf(12, 0), 0u);
    // The load itself zeroes the losing copy, so that it cannot come back at a later start.
    EXPECT_EQ((*fs.GetFile(kPath))[0x3E0000], 0);
    EXPECT_EQ(Read(13, 0, &out), kReadItemNoRecord);
    EXPECT_EQ(store->GetRecordCount(), 1);
}

TEST_F(DataStoreTest, MoveReportOnlyForTheCopyTheSlotNames) {
    Write(20, 1, {9});
    store->SaveItem(20, 1);
    const u32 at = store->LocationOf(20, 1);
    // Record 20, instance 1, content size 1, then the content byte 9.
    u8 data[7] = {20, 0, 1, 0, 1, 0, 9};
    // The third argument is the offset the object came from. It does not match the slot's
    // location, so the report is refused and the slot keeps pointing at its own copy.
    EXPECT_FALSE(store->OnObjectMoved(0x200000, 7, at + 512, data, 7));
    EXPECT_EQ(store->LocationOf(20, 1), at);
    EXPECT_TRUE(store->OnObjectMoved(0x200000, 7, at, data, 7));
    EXPECT_EQ(store->LocationOf(20, 1), 0x200000u);
    // The old offset now matches the slot of 20/1, but the data names record 21, so the report
    // must still be refused.
    data[0] = 21;
    EXPECT_FALSE(store->OnObjectMoved(0x300000, 7, 0x200000, data, 7));
}

TEST_F(DataStoreTest, DemoModeRecordSetsThePurgeFlags) {
    Write(85, 0, {0});
    EXPECT_EQ(store->PurgeFlags(), 0);
    // The flags follow the first content byte at the write itself; no save is needed.
    Write(85, 0, {1});
    EXPECT_EQ(store->PurgeFlags(), 127);
}

TEST_F(DataStoreTest, WithoutAnImageSavesFailAndRecordsWork) {
    fs.SetFile(kPath, {1, 2, 3});
    // The lock has to be in place before the first store call, since that call loads the image.
    // Writes and reads then work from RAM, saves fail, and the three bytes stay as they are.
    fs.SetLockedElsewhere(kPath, true);
    EXPECT_EQ(Write(1, 0, {4}), 0u);
    EXPECT_EQ(store->SaveItem(1, 0), kSaveItemWriteFailed);
    EXPECT_FALSE(store->IsSaved(1, 0));
    std::vector<u8> out;
    EXPECT_EQ(Read(1, 0, &out), 0u);
    EXPECT_EQ(*fs.GetFile(kPath), (std::vector<u8>{1, 2, 3}));
}

TEST_F(DataStoreTest, LoadsOnceWhicheverThreadAsksFirst) {
    Write(1, 0, {1});
    store->SaveItem(1, 0);
    Restart();
    // Installed after the save and the restart, so it counts only what the load traces. One record
    // is in the image, so a second load would show as a second line.
    tTraceCapture capture;
    std::vector<std::thread> threads;
    std::atomic<int> found{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            u8 buffer[16];
            u32 n = 0;
            if (store->ReadItem(1, 0, buffer, sizeof buffer, &n) == 0) ++found;
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(found.load(), 4);
    EXPECT_EQ(capture.CountHolding("DS: NewDataAdd"), 1);
}

TEST_F(DataStoreTest, ThousandsOfSavesKeepWorking) {
    // Far more saves than the image holds: the store compacts when refused for room.
    for (u32 i = 0; i < 6000; ++i) {
        // 37 and 3 share no factor, so any 111 consecutive values of i hit 111 different slots.
        // The last 111 rounds therefore hold the final content of every slot, which is what the
        // check after the restart relies on.
        const u32 record = i % 37;
        ASSERT_EQ(Write(record, i % 3, Bytes(500 + (i * 13) % 3000, static_cast<u8>(i))), 0u);
        ASSERT_EQ(store->SaveItem(record, i % 3), 0u) << i;
    }
    Restart();
    std::vector<u8> out;
    for (u32 i = 6000 - 111; i < 6000; ++i) {
        ASSERT_EQ(Read(i % 37, static_cast<i32>(i % 3), &out), 0u);
        EXPECT_EQ(out, Bytes(500 + (i * 13) % 3000, static_cast<u8>(i)));
    }
}

TEST_F(DataStoreTest, ZeroedPagesInTheFreeSpaceDoNotStopSaves) {
    // A zeroed page every 512 KB from 256 KB: no free run reaches 512 KB, and most of the
    // erased space lies between zeroed pages, inside the log.
    tCraftedImage crafted;
    // Each gap between zeroed pages is 512 KB less one page.
    for (u32 at = 0x40000; at < kImageSize; at += 0x80000) crafted.Fill(at, kImagePageSize, 0);
    fs.SetFile(kPath, crafted.bytes());
    EXPECT_FALSE(store->IsStorageLow());
    // Three times what the free run holds.
    constexpr u32 kSaves = 3000;
    // Only the newest copy of ten records is live, so the space taken by older copies has to be
    // won back for the later saves to succeed.
    for (u32 i = 0; i < kSaves; ++i) {
        ASSERT_EQ(Write(i % 10, 0, Bytes(400, static_cast<u8>(i))), 0u);
        ASSERT_EQ(store->SaveItem(i % 10, 0), kSaveItemDone) << "save " << i;
    }
    EXPECT_FALSE(store->IsStorageLow());

    // The second round loads an image that the first round has already written to. Record 11 lies
    // outside the ten records checked.
    for (int start = 0; start < 2; ++start) {
        Restart();
        EXPECT_FALSE(store->IsStorageLow());
        std::vector<u8> out;
        for (u32 i = kSaves - 10; i < kSaves; ++i) {
            ASSERT_EQ(Read(i % 10, 0, &out), 0u);
            EXPECT_EQ(out, Bytes(400, static_cast<u8>(i)));
        }
        ASSERT_EQ(Write(11, 0, Bytes(400, static_cast<u8>(start))), 0u);
        ASSERT_EQ(store->SaveItem(11, 0), kSaveItemDone);
    }
}

// An image holding more than the budget (3,200 records of 400 bytes): every record loads,
// and saves made after that load at the next start, ahead of nothing and behind nothing.
TEST_F(DataStoreTest, ImageOverTheBudgetLoadsWholeAndLaterSavesLoadToo) {
    tCraftedImage crafted;
    u32 at = 0;
    for (u16 record = 0; record < tDataStore::kRecordIds; ++record) {
        for (u16 instance = 0; instance < tDataStore::kInstances; ++instance) {
            const auto content = workload::MakeContent(record * 16u + instance, 1, 400);
            crafted.Put(at, kObjectTypeRecord, workload::RecordObjectData(record, content, instance));
            at += kImagePageSize;
        }
    }
    fs.SetFile(kPath, crafted.bytes());
    // Gives the generation held by the content, -1 when the read fails and -2 when the length is
    // wrong, so a failed check tells these apart from an old generation.
    auto generationOf = [&](u32 record, u32 instance) -> i64 {
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        if (store->ReadItem(record, static_cast<i32>(instance), buffer, sizeof buffer, &n) != 0) return -1;
        return n == 400 ? workload::CheckContent(buffer, n) : -2;
    };
    for (u32 slot = 0; slot < 3200; ++slot) ASSERT_EQ(generationOf(slot / 16, slot % 16), 1) << slot;
    // The budget limits writes and not the load; otherwise records saved earlier would vanish at a
    // start.
    EXPECT_GT(store->AccountedBytes(), tDataStore::kBudgetBytes);
    EXPECT_TRUE(store->IsStorageLow());

    // Owners keep changing their settings in place; nothing may grow.
    std::vector<u32> changed;
    for (u32 slot = 0; slot < 3200; slot += 41) changed.push_back(slot);
    ASSERT_EQ(changed.size(), 79u);
    // The new content has the old length, so the write adds nothing to the total and is taken even
    // above the budget. One byte more, as in the 401-byte write below, is refused.
    for (u32 slot : changed) {
        const auto content = workload::MakeContent(slot, 2, 400);
        ASSERT_EQ(store->WriteItem(slot / 16, slot % 16, content.data(), 400), 0u) << slot;
        ASSERT_EQ(store->SaveItem(slot / 16, slot % 16), 0u) << slot;
    }
    EXPECT_EQ(Write(0, 0, Bytes(401, 1)), kWriteItemOverBudget);

    for (int start = 0; start < 2; ++start) {
        Restart();
        // Every changed slot must show generation 2 and every other one generation 1: a lost save
        // would show as 1, a lost record as -1.
        for (u32 slot = 0; slot < 3200; ++slot) {
            const bool isChanged = std::find(changed.begin(), changed.end(), slot) != changed.end();
            ASSERT_EQ(generationOf(slot / 16, slot % 16), isChanged ? 2 : 1)
                << "start " << start << ", slot " << slot;
        }
    }
}

} // namespace

} // namespace data_store_test
