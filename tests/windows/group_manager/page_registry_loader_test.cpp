// The GroupManager's layout loader on a booted unit: the registry follows the stored
// layout each time the first group is opened, with the burn-in rule, disabled entries
// cleared and logged, and unlisted groups and pages left out.
#include "tests/windows/written_page_layouts.h"
#include "tests/windows/unit_windows_fixture.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/page_registry_loader.h"
#include "windows/mode_server/interface_mode_server.h"
#include "windows/mode_server/page_registry.h"

#include <string>
#include <vector>

namespace {

// One group as the walk met it. pages and flags run in step: flags[i] belongs to pages[i] and
// holds hidden first, then disabled.
struct tSeenGroup {
    u32 id;
    u8 hidden, disabled;
    std::vector<u32> pages;
    std::vector<std::pair<u8, u8>> flags;
};

class PageRegistryLoaderTest : public UnitWindowsTest {
protected:
    void SetUp() override {
        UnitWindowsTest::SetUp();
        // Copied after the base SetUp, so the copy holds whatever hooks the booted unit has at
        // that point. TearDown puts it back before the base tears down, so a hook set by one test
        // does not reach the next.
        kept_ = GroupManagerHooks();
    }
    void TearDown() override {
        SetGroupManagerHooks(kept_);
        UnitWindowsTest::TearDown();
    }

    // The rows are written on a task of the unit. A failed ASSERT here leaves only this helper, so
    // the calling test still runs on with its failure recorded.
    void Store(const std::vector<tStoredPageRow>& rows) {
        bool stored = false;
        ASSERT_TRUE(unit.RunOnTask([&] { stored = StorePageRows(rows); }));
        ASSERT_TRUE(stored);
    }
    void OpenFirstGroup() { Send<tMsgGMOpenFirstGroup>(); }

    // The registry as walked (read while the unit is idle).
    static std::vector<tSeenGroup> Walk() {
        std::vector<tSeenGroup> seen;
        tInterfaceModeServer modes;
        // An empty reference asks for the first entry and a null result ends the loop; the page
        // loop inside works the same way within group g.
        for (tModeGroupRef g = modes.NextGroup({}); g; g = modes.NextGroup(g)) {
            tSeenGroup s{g->groupId, g->hidden, g->disabled, {}, {}};
            for (tModePageRef p = modes.NextPage(g, {}); p; p = modes.NextPage(g, p)) {
                s.pages.push_back(p->pageId);
                s.flags.push_back({p->hidden, p->disabled});
            }
            seen.push_back(s);
        }
        return seen;
    }

    tGroupManagerHooks kept_;
};

TEST_F(PageRegistryLoaderTest, TheDefaultPagesFillTheRegistryInPositionOrderWithTheBurnInPageShut) {
    Store(DefaultPageRows());
    OpenFirstGroup();
    const std::vector<tSeenGroup> seen = Walk();
    ASSERT_EQ(seen.size(), 5u);
    // Order follows position, not id: group 4 at 40 comes before group 3 at 60.
    const u32 groups[] = {0, 1, 2, 4, 3}; // positions 10, 20, 30, 40, 60
    const u32 pages[] = {0, 2, 1, 5, 8};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(seen[i].id, groups[i]) << i;
        ASSERT_EQ(seen[i].pages.size(), 1u) << i;
        EXPECT_EQ(seen[i].pages[0], pages[i]) << i;
    }
    EXPECT_EQ(seen[4].hidden, 1);
    EXPECT_EQ(seen[4].disabled, 1);
    EXPECT_EQ(seen[4].flags[0], (std::pair<u8, u8>{1, 1})); // burn-in mode is off
    EXPECT_EQ(seen[0].flags[0], (std::pair<u8, u8>{0, 0}));
    // The first group's page was opened as well.
    EXPECT_EQ(Core()->GroupWindowCount(), 1);
}

TEST_F(PageRegistryLoaderTest, BurnInModeOpensTheBurnInPage) {
    // Starts from the hooks in force and replaces just burnInMode, so the others stay as they
    // were.
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.burnInMode = [] { return true; };
    SetGroupManagerHooks(hooks);
    std::vector<tStoredPageRow> rows = DefaultPageRows();
    // The burn-in row is fourth as stored but is walked last, as seen[4], because its position of
    // 60 is the highest.
    rows[3].pageFlagA = rows[3].pageFlagB = 1; // stored shut: burn-in mode still opens it
    Store(rows);
    OpenFirstGroup();
    const std::vector<tSeenGroup> seen = Walk();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].pages[0], 8u);
    EXPECT_EQ(seen[4].flags[0], (std::pair<u8, u8>{0, 0}));
    EXPECT_EQ(unit.TraceCount("Burn-In Group is disabled"), 0u);
}

TEST_F(PageRegistryLoaderTest, DisabledEntriesAreLoggedAndClearedUnlistedOnesLeftOut) {
    // The last two numbers of a row are the page's hidden and disabled flags, and a position of
    // 0xFFFF marks a group or page as unlisted. Group 1 is left out whole, although its page has
    // an ordinary position of 10.
    Store({
        {0, "Sonar", 10, 0, 0, 0, "Plain", 10, 0, 0, {}},
        {0, "Sonar", 10, 0, 0, 1, "Switched off", 20, 1, 1, {}},
        {0, "Sonar", 10, 0, 0, 2, "Hidden only", 30, 1, 0, {}},
        {0, "Sonar", 10, 0, 0, 3, "Unlisted", 0xFFFF, 0, 0, {}},
        {1, "Unlisted group", 0xFFFF, 0, 0, 0, "Lost", 10, 0, 0, {}},
        {3, "Not the burn-in group", 30, 0, 0, 7, "Other", 10, 0, 0, {}},
        {3, "Not the burn-in group", 30, 0, 0, 8, "Burn-In", 20, 0, 0, {}},
    });
    OpenFirstGroup();
    const std::vector<tSeenGroup> seen = Walk();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, 0u);
    EXPECT_EQ(seen[0].pages, (std::vector<u32>{0, 1, 2}));
    // Page 1 was stored as 1, 1: being disabled, it is logged and both flags are cleared, yet it
    // stays in the list. Page 2, hidden but not disabled, keeps its 1, 0.
    EXPECT_EQ(seen[0].flags[1], (std::pair<u8, u8>{0, 0}));
    EXPECT_EQ(seen[0].flags[2], (std::pair<u8, u8>{1, 0}));
    EXPECT_EQ(unit.TraceCount("Switched off Group is disabled"), 1u);
    EXPECT_EQ(unit.TraceCount("Hidden only Group is disabled"), 0u);
    // Page 8 of group 3 is the burn-in page whatever the group is called.
    EXPECT_EQ(seen[1].id, 3u);
    EXPECT_EQ(seen[1].pages, (std::vector<u32>{7, 8}));
    // Stored as 0, 0 but shut on loading, since burn-in mode is off.
    EXPECT_EQ(seen[1].flags[1], (std::pair<u8, u8>{1, 1}));
}

TEST_F(PageRegistryLoaderTest, EachLoadStartsFromAnEmptyRegistry) {
    Store(DefaultPageRows());
    OpenFirstGroup();
    ASSERT_EQ(Walk().size(), 5u);
    // Deleting from the store does not touch the registry by itself; the next opening of the first
    // group loads it afresh. Groups 0, 1 and 3 remain, so index 2 is now group 3.
    ASSERT_TRUE(unit.RunOnTask([] {
        tInterfaceDataStorage store;
        store.DeleteGroup(2);
        store.DeleteGroup(4);
    }));
    OpenFirstGroup();
    const std::vector<tSeenGroup> seen = Walk();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].id, 3u);

    // An empty store leaves an empty registry.
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceDataStorage().DeleteAllGroups(); }));
    OpenFirstGroup();
    EXPECT_TRUE(Walk().empty());
    EXPECT_EQ(PageRegistry().GroupCount(), 0);
    EXPECT_EQ(PageRegistry().ChooserWidth(), 0);
}

} // namespace
