// The page layout: groups, entries, items, saving and loading.
#include "image_test_support.h"
#include "storage/settings/data_store.h"

#include <gtest/gtest.h>

namespace group_layout_test {

using namespace imagetest;

namespace {

// Layout tests run on the record store's own image and file system, so a page must pass through
// the same save and load as a record to survive Restart.
class GroupLayoutTest : public ::testing::Test {
protected:
    GroupLayoutTest() { Restart(); }
    void Restart() {
        // Dropped before the image is replaced, as the store was constructed over the old one.
        store.reset();
        image = std::make_unique<tPersistant>();
        store = std::make_unique<tDataStore>(*image);
        store->SetImage(fs, kPath);
    }
    // Fetched from the current store at each call; a reference kept across Restart would belong to
    // a destroyed store.
    tGroupLayout& L() { return store->Layout(); }
    // Derives the item from one number: ident 10 gives the values 10 and 11, the point {10, 2} and
    // data type 10, so a test can tell by the first value which item sits where. Callers that do
    // not care about the index leave it out.
    u32 AddItem(u32 group, u32 entry, u32 ident, u16* index = nullptr) {
        u16 i = 0;
        tDeviceDataIdent params;
        params.data.datatype = ident;
        return L().AddEntryItem(group, entry, ident, ident + 1, {static_cast<u16>(ident), 2}, {3, 4}, params,
                                index ? index : &i);
    }
    // Does not check the result of GetGroupInfo, so a caller that needs to know whether the group
    // exists must ask first. The cast to char suits the plain ASCII names used here.
    std::string Name(u32 group) {
        tString name;
        u16 word = 0;
        u8 a = 0, b = 0;
        L().GetGroupInfo(group, &name, &word, &a, &b);
        std::string out;
        for (i32 i = 0; i < name.Length(); ++i) out += static_cast<char>(name.CharAt(i));
        return out;
    }

    tMemoryImageFileSystem fs;
    std::unique_ptr<tPersistant> image;
    std::unique_ptr<tDataStore> store;
    tTraceCapture trace;
};

TEST_F(GroupLayoutTest, BadIdsAndMissingThings) {
    // Groups run from 0 to 14 and entries from 0 to 24, so 15 and 25 are the first ids outside.
    u32 group = 15;
    EXPECT_EQ(L().CreateGroup(&group, tString("x"), 1, 2, 3), kLayoutBadGroup);
    EXPECT_EQ(L().SetEntry(15, 0, tString("x"), 0, 0, 0), kLayoutBadGroup);
    EXPECT_EQ(L().SetEntry(0, 25, tString("x"), 0, 0, 0), kLayoutBadEntry);
    // Preset to a nonzero value, so the check shows that a refused add clears it.
    u16 index = 7;
    EXPECT_EQ(AddItem(0, 25, 1, &index), kLayoutBadEntry);
    EXPECT_EQ(index, 0);
    u32 out = 9;
    EXPECT_EQ(L().GetCurrentGroup(&out), kLayoutMissing);
    EXPECT_EQ(out, 0u);
    EXPECT_EQ(L().GetGroupValue(3, &out), kLayoutMissing);
    // Group 3 is a valid id that was never created. The getters call it missing, the setters
    // refuse it and CommitEntry calls it a bad group, so a caller cannot test for one code
    // throughout.
    EXPECT_EQ(L().SetGroupValue(3, 1), kLayoutRefused);
    EXPECT_EQ(L().SetGroupEntryValue(3, 1, 0), kLayoutRefused);
    EXPECT_EQ(L().CommitEntry(3, 1), kLayoutBadGroup);
    // The outputs start out nonzero, so the checks below prove that a failed read resets them and
    // does not leave old data for the caller.
    u32 i1 = 1, i2 = 1;
    tLayoutPoint p{5, 5}, s{5, 5};
    tDeviceDataIdent params;
    params.data.datatype = 3;
    EXPECT_EQ(L().GetEntryItem(0, 0, 0, &i1, &i2, &p, &s, &params), kLayoutMissing);
    EXPECT_EQ(i1, 0u);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(params, tDeviceDataIdent{});
}

TEST_F(GroupLayoutTest, ItemsFillUpAndTheLastTakesARemovedSlot) {
    // Neither the group nor the entry was created beforehand; adding an item makes both. Thirty
    // items are the limit, and the next one gets index 0 along with its error, so the index alone
    // says nothing.
    for (u32 i = 0; i < 30; ++i) ASSERT_EQ(AddItem(2, 4, 100 + i), kLayoutDone);
    u16 index = 9;
    EXPECT_EQ(AddItem(2, 4, 999, &index), kLayoutEntryFull);
    EXPECT_EQ(index, 0);

    for (u32 i = 0; i < 3; ++i) AddItem(3, 0, i);
    // The items are 0, 1, 2. The last one moves into the freed place, which leaves 2, 1, so an
    // index held by a caller may name another item after a removal.
    EXPECT_EQ(L().RemoveEntryItem(3, 0, 0), kLayoutDone);
    u16 count = 0;
    L().GetGroupEntryExtra(3, 0, &count);
    EXPECT_EQ(count, 2);
    u32 a = 0, b = 0;
    tLayoutPoint p, s;
    tDeviceDataIdent params;
    L().GetEntryItem(3, 0, 0, &a, &b, &p, &s, &params);
    EXPECT_EQ(a, 2u);
    L().GetEntryItem(3, 0, 1, &a, &b, &p, &s, &params);
    EXPECT_EQ(a, 1u);
}

TEST_F(GroupLayoutTest, AnUpdatedItemKeepsItsPlaceAndTheEntrysSelectionAndIsSavedAgain) {
    for (u32 i = 0; i < 3; ++i) AddItem(4, 1, 10 + i);
    L().SetGroupEntryValue(4, 1, 2);
    // The entry must be saved first, or the later check that the update clears its saved state
    // would prove nothing.
    ASSERT_EQ(store->SaveAll(), 0u);
    tDeviceDataIdent params;
    params.data.datatype = 9;
    ASSERT_EQ(L().UpdateEntryItem(4, 1, 1, 0, 1006, {0, 0}, {320, 480}, params), kLayoutDone);
    EXPECT_FALSE(L().IsEntrySaved(4, 1));
    // Three items have the indexes 0 to 2. Unlike an add, an update creates nothing: neither an
    // item at the end nor a missing entry.
    EXPECT_EQ(L().UpdateEntryItem(4, 1, 3, 0, 1006, {}, {}, params), kLayoutMissing) << "past the items";
    EXPECT_EQ(L().UpdateEntryItem(4, 2, 0, 0, 1006, {}, {}, params), kLayoutMissing) << "no such entry";
    ASSERT_EQ(store->SaveAll(), 0u);

    Restart();
    u16 count = 0, selected = 0;
    L().GetGroupEntryExtra(4, 1, &count);
    L().GetGroupEntryValue(4, 1, &selected);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selected, 2);
    // The outer items keep ident and ident + 1 from AddItem; only the middle one carries the
    // updated pair.
    const u32 expected[3][2] = {{10, 11}, {0, 1006}, {12, 13}};
    for (u32 i = 0; i < 3; ++i) {
        u32 a = 0, b = 0;
        tLayoutPoint p, s;
        tDeviceDataIdent back;
        ASSERT_EQ(L().GetEntryItem(4, 1, i, &a, &b, &p, &s, &back), kLayoutDone);
        EXPECT_EQ(a, expected[i][0]) << "item " << i;
        EXPECT_EQ(b, expected[i][1]) << "item " << i;
        if (i == 1) {
            EXPECT_EQ(s.x, 320);
            EXPECT_EQ(back, params);
        }
    }
}

TEST_F(GroupLayoutTest, LayoutSurvivesARestart) {
    u32 group = 1;
    ASSERT_EQ(L().CreateGroup(&group, tString("Pages"), 0x1234, 5, 6), kLayoutDone);
    // Entry 3 is created before entry 0, so finding entry 0 at index 0 after the restart shows
    // that the order goes by id and not by creation.
    ASSERT_EQ(L().SetEntry(1, 3, tString("Sonar"), 7, 8, 9), kLayoutDone);
    ASSERT_EQ(L().SetEntry(1, 0, tString("Flasher"), 1, 0, 0), kLayoutDone);
    // Every field gets its own nonzero value, so a field that is dropped or swapped on the way
    // through the image makes the comparison fail.
    tDeviceDataIdent params;
    params.device.deviceclass = 1;
    params.device.devicename.word0 = 0x12345678;
    params.device.devicename.instance = 0xF0;
    params.device.devicename.function = 0xDE;
    params.device.devicename.classCode = 0xBC;
    params.device.devicename.systemAndIndustry = 0x8A;
    params.device.address = 7;
    params.data.datatype = 5;
    params.data.datainstance = 2;
    params.data.dataflags = 0x11;
    u16 index = 0;
    ASSERT_EQ(L().AddEntryItem(1, 3, 10, 20, {30, 40}, {50, 60}, params, &index), kLayoutDone);
    // A second item makes index 1 valid; otherwise the load would discard the selection of 1 set
    // below.
    AddItem(1, 3, 77);
    L().SetCurrentGroup(1);
    L().SetGroupValue(1, 3);
    L().SetGroupEntryValue(1, 3, 1);
    EXPECT_FALSE(L().IsEntrySaved(1, 3));
    EXPECT_EQ(store->SaveAll(), 0u);
    EXPECT_TRUE(L().IsEntrySaved(1, 3));
    // The load must charge the same bytes as the calls that built the layout, or the budget would
    // shift with each restart.
    const i32 accounted = store->AccountedBytes();

    Restart();
    EXPECT_EQ(Name(1), "Pages");
    u32 v = 0;
    EXPECT_EQ(L().GetCurrentGroup(&v), kLayoutDone);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(L().GetGroupValue(1, &v), kLayoutDone);
    EXPECT_EQ(v, 3u);
    u16 selected = 0;
    EXPECT_EQ(L().GetGroupEntryValue(1, 3, &selected), kLayoutDone);
    EXPECT_EQ(selected, 1);
    tString name;
    u16 word = 0;
    u8 b1 = 0, b2 = 0;
    ASSERT_EQ(L().GetEntryDescription(1, 3, &name, &word, &b1, &b2), kLayoutDone);
    EXPECT_EQ(name.Length(), 5);
    EXPECT_EQ(word, 7);
    EXPECT_EQ(b1, 8);
    EXPECT_EQ(b2, 9);
    u32 a = 0, b = 0;
    tLayoutPoint p, s;
    tDeviceDataIdent back;
    ASSERT_EQ(L().GetEntryItem(1, 3, 0, &a, &b, &p, &s, &back), kLayoutDone);
    EXPECT_EQ(a, 10u);
    EXPECT_EQ(b, 20u);
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(s.y, 60);
    EXPECT_EQ(back, params);
    u16 count = 0;
    L().GetGroupEntryCount(1, &count);
    EXPECT_EQ(count, 2);
    u32 entry = 0;
    L().GetGroupEntryAt(1, 0, &entry);
    EXPECT_EQ(entry, 0u);
    EXPECT_EQ(store->AccountedBytes(), accounted);
}

TEST_F(GroupLayoutTest, LoadFixesDanglingReferences) {
    u32 group = 0;
    L().CreateGroup(&group, tString("G"), 0, 0, 0);
    L().SetEntry(0, 5, tString("E"), 0, 0, 0);
    L().SetEntry(0, 6, tString("F"), 0, 0, 0);
    AddItem(0, 6, 1);
    L().SetCurrentGroup(0);
    // Refers to entry 5, which is deleted further down, so the reference would dangle after the
    // load.
    L().SetGroupValue(0, 5);
    // One item means that only index 0 exists; 1 is just past the end, the nearest value the load
    // has to reject.
    L().SetGroupEntryValue(0, 6, 1); // equal to the item count
    store->SaveAll();
    // No SaveAll follows, so the restart sees what DeleteEntry wrote by itself.
    L().DeleteEntry(0, 5); // the saved list is rewritten without it
    Restart();
    u32 v = 7;
    EXPECT_EQ(L().GetGroupValue(0, &v), kLayoutMissing); // became 1000
    u16 selected = 7;
    EXPECT_EQ(L().GetGroupEntryValue(0, 6, &selected), kLayoutMissing);
    // The current group still exists, so fixing the other two references must leave this one
    // alone.
    EXPECT_EQ(L().GetCurrentGroup(&v), kLayoutDone);
}

TEST_F(GroupLayoutTest, FifteenGroupsOfTwentyFiveEntriesLoad) {
    for (u32 g = 0; g < 15; ++g) {
        for (u32 e = 0; e < 25; ++e) ASSERT_EQ(L().SetEntry(g, e, tString("p"), 0, 0, 0), kLayoutDone);
        L().SetGroupValue(g, 24);
        // The item at index 0 is added only on the next line. That is enough, because the load
        // checks the selection against the items that were saved.
        L().SetGroupEntryValue(g, 24, 0);
        AddItem(g, 24, 5);
    }
    store->SaveAll();
    Restart();
    u16 count = 0;
    L().GetGroupCount(&count);
    EXPECT_EQ(count, 15);
    u32 v = 0;
    EXPECT_EQ(L().GetGroupValue(14, &v), kLayoutDone);
    EXPECT_EQ(v, 24u);
    // Preset to 9, so the 0 below must come from the loaded entry.
    u16 selected = 9;
    EXPECT_EQ(L().GetGroupEntryValue(14, 24, &selected), kLayoutDone);
    EXPECT_EQ(selected, 0);
}

TEST_F(GroupLayoutTest, DeleteGroupZeroesEntriesFirstAndGivesTheBudgetBack) {
    u32 group = 4;
    L().CreateGroup(&group, tString("Four"), 0, 0, 0);
    L().SetEntry(4, 1, tString("one"), 0, 0, 0);
    AddItem(4, 1, 9);
    L().SetCurrentGroup(4);
    store->SaveAll(); // entry and group list
    // Kill the process at each write of the delete: never a group without its name.
    const auto saved = *fs.GetFile(kPath);
    for (u64 n = 1; n <= 8; ++n) {
        // Every round starts from the same saved image, so the point where round n stops does not
        // depend on the earlier rounds.
        fs.SetFile(kPath, saved);
        Restart();
        fs.CrashAtMutation(n, 3);
        L().DeleteGroup(4);
        // The file system has to work again before the restart, since the new store reads from it.
        fs.Revive();
        Restart();
        tString name;
        u16 w = 0;
        u8 a = 0, b = 0;
        // Both outcomes are allowed, the group gone or the group whole. If its name went before
        // its entries, a stop in between would leave entries that load as a group without a name.
        if (L().GetGroupInfo(4, &name, &w, &a, &b) == kLayoutDone) {
            EXPECT_EQ(Name(4), "Four") << n;
        }
    }
    // After the interrupted rounds, one delete runs to its end and must return every byte of the
    // group, the entry and the item.
    fs.SetFile(kPath, saved);
    Restart();
    L().DeleteGroup(4);
    EXPECT_EQ(store->AccountedBytes(), 0);
    Restart();
    u16 count = 9;
    L().GetGroupCount(&count);
    EXPECT_EQ(count, 0);
}

TEST_F(GroupLayoutTest, LayoutBudgetStopsBelowTheRecordLimit) {
    // Fill the budget with records, then layout changes are refused first.
    u32 record = 0;
    // The two loops below fill the budget first in steps of 4084 content bytes and then in steps
    // of one, which gets the total close to the limit.
    std::vector<u8> big(4084, 1);
    while (store->WriteItem(record, 0, big.data(), 4084) == 0) ++record;
    while (store->WriteItem(record, 0, big.data(), 1) == 0) ++record;
    store->DeleteRecord(record - 1);
    // Room for a small record, but above the layout limit.
    ASSERT_GT(store->AccountedBytes() + 172, tGroupLayout::kBudgetBytes);
    // A new one-byte record costs 28 + 28 + 1 = 57 bytes and is still accepted. It is deleted
    // again so that the layout change meets the same free space and is refused by its own, lower
    // limit.
    EXPECT_EQ(store->WriteItem(record - 1, 0, big.data(), 1), 0u);
    store->DeleteRecord(record - 1);
    // There is no code of its own for a full layout budget; the refusal comes back as
    // kLayoutMissing.
    EXPECT_EQ(L().SetEntry(0, 0, tString("x"), 0, 0, 0), kLayoutMissing);
    u16 count = 9;
    L().GetGroupCount(&count);
    EXPECT_EQ(count, 0); // a failed creation leaves no trace
}

// Everything acknowledged loads at the next start, whatever order the image holds it
// in and however close to its limit the budget was.
TEST_F(GroupLayoutTest, AcknowledgedPagesAndRecordsLoadWithAFullBudget) {
    struct tCase {
        const char* name;
        // After the pages and the records: a change that does not grow the layout,
        // acknowledged last.
        bool recommitPage;
        // Before the records: a page saved with three items loses two in RAM only, so
        // the records may take their bytes.
        bool unsavedShrink;
    } cases[] = {
        {"page committed again after the records", true, false},
        {"records saved over bytes a page gave back unsaved", false, true},
    };
    for (const auto& c : cases) {
        // Each case begins with an empty image, so nothing saved by the case before it can load.
        fs.RemoveFile(kPath);
        Restart();
        for (u32 entry = 0; entry < 5; ++entry) {
            ASSERT_EQ(L().SetEntry(0, entry, tString("Page"), 1, 2, 3), kLayoutDone);
            for (u32 item = 0; item < 3; ++item) ASSERT_EQ(AddItem(0, entry, 10 * entry + item), kLayoutDone);
            ASSERT_EQ(L().CommitEntry(0, entry), kLayoutDone);
        }
        if (c.unsavedShrink) {
            // Index 0 works twice because the last item moves into the freed place. Nothing
            // commits the removal, so the image keeps all three items while the budget already
            // counts one.
            ASSERT_EQ(L().RemoveEntryItem(0, 4, 0), kLayoutDone);
            ASSERT_EQ(L().RemoveEntryItem(0, 4, 0), kLayoutDone);
        }
        // Records until the budget is exactly full.
        std::vector<u8> content(4084, 7);
        u32 record = 0;
        // When the loop ends, record is the first id that was refused, and every id below it is
        // saved at full size.
        while (store->WriteItem(record, 0, content.data(), 4084) == 0) {
            ASSERT_EQ(store->SaveItem(record++, 0), 0u);
        }
        const i32 left = tDataStore::kBudgetBytes - store->AccountedBytes();
        // A new record costs 56 bytes besides its content. With 1000 bytes left the next write
        // takes 944 and fills the budget exactly; with 56 or fewer, the subtraction would leave no
        // content or wrap around as u32.
        ASSERT_GT(left, 56);
        ASSERT_EQ(store->WriteItem(record, 0, content.data(), static_cast<u32>(left - 56)), 0u);
        ASSERT_EQ(store->SaveItem(record, 0), 0u);
        ASSERT_EQ(store->WriteItem(record + 1, 0, content.data(), 1), kWriteItemOverBudget);
        // Page 2 shrinks to two items and is written after all the records, so it is the last
        // thing in the log although it was the third page made.
        if (c.recommitPage) {
            ASSERT_EQ(L().RemoveEntryItem(0, 2, 0), kLayoutDone);
            ASSERT_EQ(L().CommitEntry(0, 2), kLayoutDone);
        }

        Restart();
        for (u32 r = 0; r <= record; ++r) {
            u8 buffer[tDataStore::kMaxContent];
            u32 n = 0;
            ASSERT_EQ(store->ReadItem(r, 0, buffer, sizeof buffer, &n), 0u) << c.name << ": record " << r;
            EXPECT_EQ(n, r < record ? 4084u : static_cast<u32>(left - 56)) << c.name;
        }
        for (u32 entry = 0; entry < 5; ++entry) {
            tString name;
            u16 word = 0;
            u8 a = 0, b = 0;
            ASSERT_EQ(L().GetEntryDescription(0, entry, &name, &word, &a, &b), kLayoutDone)
                << c.name << ": page " << entry;
            EXPECT_EQ(word, 1) << c.name;
            u16 items = 0;
            L().GetGroupEntryExtra(0, entry, &items);
            // In the second case page 4 is back at three items, because its removals were never
            // committed. The loaded total may then exceed the budget, and everything must load all
            // the same.
            const u16 expectedItems = entry == 2 && c.recommitPage ? 2 : 3;
            EXPECT_EQ(items, expectedItems) << c.name << ": page " << entry;
            EXPECT_TRUE(L().IsEntrySaved(0, entry)) << c.name << ": page " << entry;
        }
        // Limits apply to new changes: nothing grows now, a change that does not grow
        // is taken.
        EXPECT_EQ(store->WriteItem(record + 1, 0, content.data(), 1), kWriteItemOverBudget) << c.name;
        // The layout budget refuses the extra item, again as kLayoutMissing.
        EXPECT_EQ(AddItem(0, 0, 99), kLayoutMissing) << c.name;
        // A changed first byte makes this a real change of the same size. Likewise the shorter
        // name below does not grow page 1, so both are taken with the budget full.
        content[0] = 8;
        EXPECT_EQ(store->WriteItem(0, 0, content.data(), 4084), 0u) << c.name;
        EXPECT_EQ(L().SetEntry(0, 1, tString("Pag"), 1, 2, 3), kLayoutDone) << c.name;
    }
}

} // namespace

} // namespace group_layout_test
