// The unit's window factory on a whole unit (unit harness): the start on the default
// pages, the pages in the layout store (and that a restart does not add to them), record
// 26, the ready gate, and CallWindow from two tasks while a window opens another.
#include "tests/support/unit_harness.h"

#include "tests/support/empty_first_page.h"
#include "kernel/scheduler.h"
#include "kernel/task.h"
#include "lib/settings/packed_options.h"
#include "storage/settings/group_layout.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/group_manager/page_registry_loader.h"
#include "windows/mode_server/page_registry.h"
#include "windows/window/window.h"
#include "windows/window_factory/default_pages.h"
#include "windows/window_factory/placeholder_window.h"
#include "windows/window_factory/window_factory_servers.h"
#include "windows/window_factory/window_factory_settings.h"

#include <atomic>
#include <string>
#include <vector>

namespace unit_window_factory_test {

namespace {

// Asked for anew at each use and not kept, since the tests restart the unit in between.
tGroupManagerCore* Core() { return GroupManager().Core(); }

std::string Utf8(const tString& s) {
    char text[128];
    s.ToUtf8(text, sizeof text);
    return text;
}

// One stored page as the store gives it back.
struct tStoredItem {
    // The two halves of the pane's window identity, group first: 0 and 1001 for the sonar chart.
    u32 ident1, ident2;
    u16 x, y, w, h;
    bool blankParams;
    // Lets whole vectors of panes be compared at once, so a surplus pane fails as surely as a
    // wrong one.
    bool operator==(const tStoredItem&) const = default;
};
// Holds a group together with its first page. The defaults stand for whatever could not be read,
// so a missing group differs from the expected values without a separate error path.
struct tStoredPage {
    bool groupExists = false;
    std::string groupName;
    u16 groupWord = 0;
    u8 groupHidden = 0, groupDisabled = 0;
    u16 entryCount = 0;
    // The number of the group's first page, which need not equal the group's own: group 1 holds
    // page 2.
    u32 entry = 0;
    std::string pageName;
    u16 pageWord = 0;
    std::vector<tStoredItem> items;
};

// Reads from the group down to its first page and then that page's panes. It uses the layout store
// directly, so the tests call it inside RunOnTask.
tStoredPage ReadStoredPage(u32 group) {
    tInterfaceDataStorage store;
    tStoredPage p;
    tString name;
    p.groupExists = store.GetGroupInfo(group, &name, &p.groupWord, &p.groupHidden, &p.groupDisabled) == kLayoutDone;
    p.groupName = Utf8(name);
    store.GetGroupEntryCount(group, &p.entryCount);
    // A group without a page ends here with its own fields filled and no panes.
    if (store.GetGroupEntryAt(group, 0, &p.entry) != kLayoutDone) return p;
    u8 b1 = 0, b2 = 0;
    store.GetEntryDescription(group, p.entry, &name, &p.pageWord, &b1, &b2);
    p.pageName = Utf8(name);
    // Starts at 0, so a failed count leaves the list of panes empty.
    u16 count = 0;
    store.GetGroupEntryExtra(group, p.entry, &count);
    for (u16 i = 0; i < count; ++i) {
        tStoredItem item{};
        tLayoutPoint at, size;
        tDeviceDataIdent params;
        store.GetEntryItem(group, p.entry, i, &item.ident1, &item.ident2, &at, &size, &params);
        item.x = at.x;
        item.y = at.y;
        item.w = size.x;
        item.h = size.y;
        item.blankParams = params == tDeviceDataIdent{};
        p.items.push_back(item);
    }
    return p;
}

// Gives the number of panes on the first page of each default group, a short fingerprint for
// comparing the store before and after a restart. It uses EXPECT because a googletest ASSERT
// cannot stand in a function that returns a value.
std::vector<u16> ItemCounts(tUnitHarness& unit) {
    std::vector<u16> counts;
    EXPECT_TRUE(unit.RunOnTask([&] {
        for (u32 g = 0; g < kDefaultPageCount; ++g) counts.push_back(u16(ReadStoredPage(g).items.size()));
    }));
    return counts;
}

class UnitWindowFactoryTest : public UnitHarnessTest {};

} // namespace

TEST_F(UnitWindowFactoryTest, TheUnitStartsOnTheFullSonarChartAndOpensWindowsThroughTheFactory) {
    // Stops the test here, since the lines below go through this pointer.
    ASSERT_NE(Core(), nullptr);
    ASSERT_EQ(Core()->GroupWindowCount(), 1);
    const tWindow* pane = Core()->FocusedWindow();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->Identity(), (tWindowIdentity{0, 1001}));
    EXPECT_TRUE(pane->title.IsEmpty()); // the sonar chart, which has no title bar
    EXPECT_TRUE(pane->FullScreen());

    struct tCase {
        tWindowIdentity identity;
        i32 result;
    };
    // The type counts together with its group: 1001 is a pane in group 0, but 1/1001 has no class.
    for (const tCase& c : {tCase{{1, 22}, kHarnessWindowOpened}, tCase{{2, 77}, kHarnessWindowOpened},
                           tCase{{1, 1001}, kHarnessNoWindowClass}, tCase{{3, 0}, kHarnessNoWindowClass}}) {
        tWindowHandleId id;
        EXPECT_EQ(unit.OpenWindow(c.identity.group, c.identity.type, &id), c.result)
            << c.identity.group << "/" << c.identity.type;
        // A refused identity must leave the handle id at -1, so a caller cannot take it for a
        // window.
        EXPECT_EQ(id.slot != -1, c.result == kHarnessWindowOpened);
    }
    // Two of the four identities were opened; the refused ones leave no overlay behind.
    EXPECT_EQ(Core()->OverlaidCount(), 2);
    // The title bar of the centred alarm placeholder (on top) is drawn.
    ASSERT_TRUE(unit.RunFor(300));
    // Compares two pixels of one column, 2 and 40 rows below the top of the dialog centred on the
    // 480-pixel screen; they differ only if the title bar has been drawn over the face.
    const int top = (480 - tWndPlaceholder::kDialogHeight) / 2;
    EXPECT_NE(unit.LcdPixel(240, top + 2), unit.LcdPixel(240, top + 40));
}

TEST_F(UnitWindowFactoryTest, TheDefaultPagesAreInTheLayoutStore) {
    struct tExpected {
        u32 page;
        const char* name;
        u16 position;
        // One value for both flags, as the default groups have them either both set or both clear.
        u8 hiddenAndDisabled;
        std::vector<tStoredItem> items;
    };
    // The place in this array is the group number, while the first field is the page stored in it.
    // The positions do not follow the group numbers: group 3 has 60 and group 4 has 40. On the
    // Flasher page the panes lie side by side, 320 + 160 = 480.
    const tExpected expected[kDefaultPageCount] = {
        {0, "Full Sonar Chart", 10, 0, {{0, 1001, 0, 0, 480, 480, true}}},
        {2, "Split Frequency Sonar Chart", 20, 0, {{0, 1004, 0, 0, 480, 480, true}}},
        {1, "Split Zoom Sonar Chart", 30, 0, {{0, 1003, 0, 0, 480, 480, true}}},
        {8, "Burn-In", 60, 1, {{0, 5, 0, 0, 480, 480, true}}},
        {5, "Flasher", 40, 0, {{0, 1005, 0, 0, 320, 480, true}, {0, 1000, 320, 0, 160, 480, true}}},
    };
    std::vector<tStoredPage> stored;
    // The store is read on a task of the unit; the comparisons follow outside it, on the copies.
    ASSERT_TRUE(unit.RunOnTask([&] {
        for (u32 g = 0; g < kDefaultPageCount; ++g) stored.push_back(ReadStoredPage(g));
    }));
    ASSERT_EQ(stored.size(), kDefaultPageCount);
    for (u32 g = 0; g < kDefaultPageCount; ++g) {
        SCOPED_TRACE(g);
        const tStoredPage& s = stored[g];
        const tExpected& e = expected[g];
        ASSERT_TRUE(s.groupExists);
        EXPECT_EQ(s.groupName, e.name);
        EXPECT_EQ(s.groupWord, e.position);
        EXPECT_EQ(s.groupHidden, e.hiddenAndDisabled);
        EXPECT_EQ(s.groupDisabled, e.hiddenAndDisabled);
        EXPECT_EQ(s.entryCount, 1);
        EXPECT_EQ(s.entry, e.page);
        EXPECT_EQ(s.pageName, e.name);
        EXPECT_EQ(s.pageWord, e.position);
        EXPECT_EQ(s.items, e.items);
    }
}

TEST_F(UnitWindowFactoryTest, StartingAgainDoesNotAddPanesAndEraseRebuildsThePages) {
    const std::vector<u16> first = ItemCounts(unit);
    ASSERT_EQ(first, (std::vector<u16>{1, 1, 1, 1, 2}));
    // Two restarts, each compared with the first counts, so a start that added its panes again
    // would show at once.
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(ItemCounts(unit), first);
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(ItemCounts(unit), first);
    ASSERT_EQ(Core()->GroupWindowCount(), 1);

    // Another run without erasing keeps a page the user changed and other groups; with
    // the erase flag the store holds the default pages alone again.
    u32 without = 1, with = 1;
    u16 groups = 0;
    std::vector<u16> counts;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tInterfaceDataStorage store;
        u32 extra = 7;
        store.CreateGroup(&extra, tString("Mine"), 5, 0, 0);
        u16 index = 0;
        // Adds a third pane to the Flasher page (group 4, page 5), the user's change that a run
        // without erasing must keep.
        store.AddEntryItem(4, 5, 0, 2001, tLayoutPoint{0, 0}, tLayoutPoint{100, 100}, tDeviceDataIdent{}, &index);
        without = RestoreDefaultPages(false);
        store.GetGroupCount(&groups);
        // Counted before the erasing run in the same task, otherwise the user's pane would already
        // be gone.
        for (u32 g = 0; g < kDefaultPageCount; ++g) counts.push_back(u16(ReadStoredPage(g).items.size()));
        with = RestoreDefaultPages(true);
    }));
    EXPECT_EQ(without, 0u);
    // The five default groups and the added one.
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(counts, (std::vector<u16>{1, 1, 1, 1, 3}));
    EXPECT_EQ(with, 0u);
    ASSERT_TRUE(unit.RunOnTask([&] {
        tInterfaceDataStorage().GetGroupCount(&groups);
        counts.clear();
        for (u32 g = 0; g < kDefaultPageCount; ++g) counts.push_back(u16(ReadStoredPage(g).items.size()));
    }));
    // Erasing removes the user's group too, not only the changed pane.
    EXPECT_EQ(groups, 5);
    EXPECT_EQ(counts, first);
}

// A language change rewrites the names in two places, the layout store and the page registry, and
// must leave the user's position and panes as they are.
TEST_F(UnitWindowFactoryTest, AnotherLanguageRenamesTheStoredPagesAndThePageRegistry) {
    // Names written in another language: the Flasher's group moved and renamed, its page
    // renamed.
    ASSERT_TRUE(unit.RunOnTask([] {
        tInterfaceDataStorage store;
        u32 group = 4;
        // Group 4 already exists, so this replaces its name and moves it from 40 to 45.
        store.CreateGroup(&group, tString("Blinker"), 45, 0, 0);
        store.SetEntry(4, 5, tString("Blinker"), 40, 0, 0);
        // Brings the foreign names into the registry as well; without this it would still hold the
        // default name and the check after the language change would prove nothing.
        LoadPageRegistry();
    }));
    ASSERT_EQ(Utf8(PageRegistry().FindGroup(4)->name), "Blinker");
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().SetLanguage(1); }));
    // Gives the unit time to act on the language change before the store is read.
    ASSERT_TRUE(unit.RunFor(100));
    tStoredPage stored;
    ASSERT_TRUE(unit.RunOnTask([&] { stored = ReadStoredPage(4); }));
    EXPECT_EQ(stored.groupName, "Flasher");
    EXPECT_EQ(stored.pageName, "Flasher");
    // The user's place and the panes stay.
    EXPECT_EQ(stored.groupWord, 45);
    EXPECT_EQ(stored.items.size(), 2u);
    const tModeGroupRef group = PageRegistry().FindGroup(4);
    ASSERT_TRUE(group);
    EXPECT_EQ(Utf8(group->name), "Flasher");
    EXPECT_EQ(group->position, 45);
    // An empty reference asks for the group's first page.
    const tModePageRef page = tModePageRegistry::NextPage(group, {});
    ASSERT_TRUE(page);
    EXPECT_EQ(Utf8(page->name), "Flasher");
}

namespace {

using Bytes = std::vector<u8>;

// Returns a copy of the record's raw bytes. A failed read gives the single byte 0xEE, which
// matches none of the expected contents, so it cannot be mistaken for a stored record.
Bytes StoredRecord26() {
    tPackedOptions p;
    u32 id = kWindowFactorySettingsRecord;
    if (tInterfaceDataStorage().ReadItem(&id, 0, p) != 0) return {0xEE};
    return Bytes(p.Content(), p.Content() + p.ContentLength());
}

void StoreRecord26(const Bytes& bytes) {
    u32 id = kWindowFactorySettingsRecord;
    // An empty list stands for no record at all, which is how the "missing" case is made.
    if (bytes.empty()) {
        tInterfaceDataStorage().DeleteRecord(&id);
        return;
    }
    tPackedOptions p;
    p.Write(bytes.data(), i32(bytes.size()));
    tInterfaceDataStorage().WriteItem(&id, 0, p);
}

} // namespace

// A record is used only if it is exactly 8 bytes long. Otherwise the settings read are all zero
// and the default record is written in its place, so the next load finds a valid one.
TEST_F(UnitWindowFactoryTest, Record26DefaultsAreWrittenBackAndItsFieldsRoundTrip) {
    const Bytes defaults(8, 0);
    struct tCase {
        const char* what;
        Bytes stored;
        bool used;
        tWindowFactorySettings read;
        // The record's bytes after loading: the defaults where it was refused, unchanged where it
        // was used.
        Bytes after;
    };
    // In the last case the four bytes 0x78, 0x56, 0x34, 0x12 are read lowest first as 0x12345678;
    // the other fields take one byte each. The 3-byte and 9-byte records stand for either side of
    // the right length.
    const tCase cases[] = {
        {"missing", {}, false, {}, defaults},
        {"short", {1, 2, 3}, false, {}, defaults},
        {"long", {1, 0, 0, 0, 0, 0, 1, 0, 9}, false, {}, defaults},
        {"stored", {1, 2, 0x78, 0x56, 0x34, 0x12, 1, 4}, true, {1, 2, 0x12345678u, 1, 4},
         {1, 2, 0x78, 0x56, 0x34, 0x12, 1, 4}},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as the opposite of the expected answer, and the settings below start as nines, so
        // a load that leaves either untouched fails.
        bool used = !c.used;
        tWindowFactorySettings read{9, 9, 9, 9, 9};
        Bytes after;
        ASSERT_TRUE(unit.RunOnTask([&] {
            StoreRecord26(c.stored);
            used = LoadWindowFactorySettings(read);
            after = StoredRecord26();
        }));
        EXPECT_EQ(used, c.used);
        EXPECT_EQ(read, c.read);
        EXPECT_EQ(after, c.after);
    }

    // Saving stores the record and the active copy, which every window the factory made
    // reads through its factory; setting changes the copy alone.
    const tWindowFactorySettings saved{1, 0, 7, 1, 0};
    tWindowFactorySettings seenByPane, copyAfterSet, loaded;
    Bytes after;
    ASSERT_TRUE(unit.RunOnTask([&] {
        SaveWindowFactorySettings(saved);
        // Goes through the open pane's own factory, the way a window gets at the settings, and not
        // through the global copy.
        Core()->FocusedWindow()->Factory()->ActiveSettings(seenByPane);
        SetWindowFactorySettings(tWindowFactorySettings{0, 0, 0, 0, 3});
        // Taken before the load that follows, so it shows what the setting call alone did.
        copyAfterSet = WindowFactorySettings();
        LoadWindowFactorySettings(loaded);
        after = StoredRecord26();
    }));
    EXPECT_EQ(seenByPane, saved);
    EXPECT_EQ(seenByPane.iceFishing, 1);
    EXPECT_EQ(copyAfterSet, (tWindowFactorySettings{0, 0, 0, 0, 3}));
    // The load still finds the saved values, which shows that setting the copy did not reach the
    // store.
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(after, (Bytes{1, 0, 7, 0, 0, 0, 1, 0}));
}

// The fourth value, 1, differs from the default 0, so a start that skipped the record and used the
// defaults would fail.
TEST_F(UnitWindowFactoryTest, TheSavedRecord26IsTheActiveCopyAfterAStart) {
    ASSERT_TRUE(unit.RunOnTask([] { SaveWindowFactorySettings({0, 0, 0, 1, 0}); }));
    ASSERT_TRUE(unit.Restart());
    tWindowFactorySettings active;
    ASSERT_TRUE(unit.RunOnTask([&] { active = WindowFactorySettings(); }));
    EXPECT_EQ(active.iceFishing, 1);
}

TEST_F(UnitWindowFactoryTest, TheReadyGateWaitsForAllThreeAndEveryGroupManagerNoticeRunsItAgain) {
    // Group 0 holds an empty page, shown: the gate's run stores the default panes there
    // again and opens the first group, which then has its pane.
    auto emptyFirstPage = [&] {
        ASSERT_TRUE(unit.RunOnTask(&StoreEmptyFirstPage));
        // The open group has to be opened again for the emptied page to show; the wait for idle
        // lets the message be handled before the windows are counted.
        ASSERT_EQ(unit.Post<tMsgGMOpenFirstGroup>(kGroupManagerPackageId), 0);
        ASSERT_TRUE(unit.Idle());
        ASSERT_EQ(Core()->GroupWindowCount(), 0);
    };
    struct tCase {
        std::vector<u32> notices;
        // With 0 the server takes the notices but never runs the gate, as the last case shows.
        u8 active;
        bool runs;
    };
    // Notices 6, 9 and 10 are all needed, in any order. Repeats do not stand in for a missing one,
    // and other types such as 11 and 12 do not count.
    const tCase cases[] = {
        {{6, 9, 10}, 1, true},  {{10, 9, 6}, 1, true},  {{9, 10, 6}, 1, true}, {{6, 9}, 1, false},
        {{6, 10}, 1, false},    {{9, 10}, 1, false},    {{6, 6, 9, 9}, 1, false}, {{6, 9, 11, 12}, 1, false},
        {{6, 9, 10}, 0, false},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << int(c.active) << ", " << c.notices.size() << " notices, first "
                                        << c.notices[0]);
        emptyFirstPage();
        tWindowFactoryServer* server = nullptr;
        ASSERT_TRUE(unit.RunOnTask([&] {
            // The server outlives this task call because its flags are needed for the later
            // notices; it is deleted on a task at the end of the case.
            server = new tWindowFactoryServer(c.active);
            for (u32 type : c.notices) server->OnComponentReady(type);
        }));
        EXPECT_EQ(Core()->GroupWindowCount(), c.runs ? 1 : 0);
        if (c.runs) {
            bool groupManagerFlag = true;
            // The run clears the GroupManager's flag and leaves the other two set. That is why a
            // new 10 is enough for another run, while a new 9 is not.
            ASSERT_TRUE(unit.RunOnTask([&] { groupManagerFlag = server->GroupManagerReady(); }));
            EXPECT_FALSE(groupManagerFlag);
            // Another GroupManager notice runs it again; another of the others does not.
            emptyFirstPage();
            ASSERT_TRUE(unit.RunOnTask([&] { server->OnComponentReady(9); }));
            EXPECT_EQ(Core()->GroupWindowCount(), 0);
            ASSERT_TRUE(unit.RunOnTask([&] { server->OnComponentReady(10); }));
            EXPECT_EQ(Core()->GroupWindowCount(), 1);
        }
        ASSERT_TRUE(unit.RunOnTask([&] { delete server; }));
    }
}

namespace {

// A window whose Enter press, under the owner lock, waits a while and then opens another
// window that registers through the factory (as a window opening a dialog does).
std::atomic<int> gCalls{0};
// Atomic because the window sets it on the GroupManager task while the test reads it from outside.
std::atomic<bool> gOpened{false};
std::atomic<bool> gWaiting{false};

// The size is packed into one word, width 100 in the low half and height 60 in the high half. It
// is made directly and not through a class table, so 1/77 needs no row below.
class tOpenedWindow : public tWindow {
public:
    tOpenedWindow(tWindow& parent, const tWindowIdentity& id) : tWindow(parent, id, 0, 100u | 60u << 16, 1, 1) {}
};

class tOpeningWindow : public tWndPlaceholder {
public:
    using tWndPlaceholder::tWndPlaceholder;
    // Two ticks of the kernel's 100 ms delay.
    static constexpr u32 kWaitMs = 200;
    void OnEnterKey(u8 pressed) override {
        // The key's release comes here as well; without this it would open a second window.
        if (!pressed) return;
        // Set before the delay, so the test knows the window is now waiting with the owner lock
        // held.
        gWaiting = true;
        TaskDelay(kWaitMs);
        // The flag is set after the constructor has returned, so it also shows that the new window
        // got through its registration while others were waiting.
        gOpened = new tOpenedWindow(*this, {1, 77}) != nullptr;
    }
    // Counts the group events that reach the window, which is what the caller tasks send.
    void OnGroupEvent() override { gCalls.fetch_add(1); }
};

tWindow* MakeOpeningWindow(const tWindowMaking& m) { return new tOpeningWindow(m); }

// Covers the one identity the test opens through the factory, 1/76.
constexpr tWindowClassRow kOpeningRows[] = {{1, 76, 76, "tOpening", &MakeOpeningWindow}};
constexpr tWindowClassTable kOpeningClasses{kOpeningRows, 1};

// Handed to a task by pointer, so it must live until the task has set done.
struct tCaller {
    tWindowFactoryServer* server = nullptr;
    tWindowHandleId id;
    std::atomic<bool> done{false};
};

void CallerTask(void* arg) {
    auto* c = static_cast<tCaller*>(arg);
    c->server->CallWindow(c->id, kEventGroupEvent, 0, 0);
    // Set once CallWindow has returned, so a false value means the task is still held up in the
    // call.
    c->done = true;
}

} // namespace

// Registering a window needs the server while the opener holds the owner lock, and the callers
// come through the server wanting that same lock. If CallWindow kept the server to itself while it
// waited, both sides would stop for good.
TEST_F(UnitWindowFactoryTest, TwoTasksCallAWindowWhileItOpensAnotherWithoutDeadlock) {
    // These are globals and keep their values when the test is repeated in one process.
    gCalls = 0;
    gOpened = gWaiting = false;
    // Inactive, so its ready gate stays out of the test; it serves here only to make and number
    // windows.
    tWindowFactoryServer server(0, kOpeningClasses);
    tWindowFactoryPort* unitFactory = WindowFactory();
    // Must come before the window is opened, so that this server numbers it and the callers can
    // find it by its id.
    SetWindowFactory(&server);
    tWindowHandleId id;
    ASSERT_EQ(unit.OpenWindow(1, 76, &id), kHarnessWindowOpened);
    ASSERT_TRUE(unit.RunFor(300));
    // Opening the window may already have brought group events, so the two calls are counted from
    // here.
    const int callsBefore = gCalls.load();

    // The GroupManager task is in the window's Enter press, waiting under the owner lock.
    unit.Press("ENTER");
    // Moves on in steps of 5 ms, at most 100 ms in all, and stops as soon as the window waits.
    // That leaves most of its 200 ms for starting the callers.
    for (int step = 0; step < 20 && !gWaiting; ++step) ASSERT_TRUE(unit.RunFor(5));
    ASSERT_TRUE(gWaiting.load());
    tCaller callers[2];
    for (tCaller& c : callers) {
        c.server = &server;
        c.id = id;
        tTask* task = new tTask(120, &CallerTask, &c, 8192, "Window caller");
        ASSERT_TRUE(task && task->hasThread);
        unit.AsInterrupt([&] { MakeTaskReady(task); });
        // Lets the new task run until it blocks; only then does an unset done show that it is
        // waiting.
        ASSERT_TRUE(unit.Idle());
        // It waits for the window, whose owner lock the GroupManager task holds.
        EXPECT_FALSE(c.done.load());
    }
    // Confirms that both callers were started inside the wait, before the second window was made.
    EXPECT_FALSE(gOpened.load());
    // The window goes on: it opens the other window while both callers wait for it.
    ASSERT_TRUE(unit.RunFor(2 * tOpeningWindow::kWaitMs));
    unit.Release("ENTER");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_TRUE(gOpened.load());
    EXPECT_TRUE(callers[0].done.load());
    EXPECT_TRUE(callers[1].done.load());
    // Each caller's event arrived exactly once: none was lost or repeated by the waiting.
    EXPECT_EQ(gCalls.load() - callsBefore, 2);
    // The opening window and the one it opened.
    EXPECT_EQ(Core()->OverlaidCount(), 2);

    // The windows go before the server that numbered them.
    ASSERT_EQ(unit.Post<tMsgGMCloseAllWindows>(kGroupManagerPackageId), 0);
    // Starts at 1 so that a query that never ran cannot pass for an empty server.
    u32 numbered = 1;
    ASSERT_TRUE(unit.RunOnTask([&] { numbered = server.NumberedWindowCount(); }));
    EXPECT_EQ(numbered, 0u);
    // The server is a local object, so the unit's own factory has to be back in place before it
    // goes out of scope.
    SetWindowFactory(unitFactory);
}

} // namespace unit_window_factory_test
