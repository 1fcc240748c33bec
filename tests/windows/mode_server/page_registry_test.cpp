// The page registry: groups and pages kept in position order, updates in place, the widths
// the chooser is sized by (counting only what is shown), and the walking operations.
#include "windows/mode_server/interface_mode_server.h"
#include "windows/mode_server/page_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace page_registry_test {

namespace {

std::string Utf8(const tString& s) {
    char text[256];
    s.ToUtf8(text, sizeof text);
    return text;
}

class PageRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { modes.ClearPages(); }
    void TearDown() override { modes.ClearPages(); }

    // The group ids in walking order.
    std::vector<u32> GroupIds() const {
        std::vector<u32> ids;
        for (tModeGroupRef g = modes.NextGroup({}); g; g = modes.NextGroup(g)) ids.push_back(g->groupId);
        return ids;
    }
    std::vector<u32> PageIds(u32 group) const {
        std::vector<u32> ids;
        tModeGroupRef g = Registry().FindGroup(group);
        for (tModePageRef p = modes.NextPage(g, {}); p; p = modes.NextPage(g, p)) ids.push_back(p->pageId);
        return ids;
    }
    tModeGroupRef Group(u32 id) const { return Registry().FindGroup(id); }
    static tModePageRegistry& Registry() { return PageRegistry(); }
    static i32 GroupWidth(const char* name) { return MeasureName(kGroupNameFont, tString(name)) + 20; }
    static i32 PageWidth(const char* name) { return MeasureName(kPageNameFont, tString(name)) + 16 + 2 * 5; }

    tInterfaceModeServer modes;
};

TEST_F(PageRegistryTest, GroupsAndPagesKeepPositionOrderTheLaterOfEqualPositionsInFront) {
    modes.AddGroup(1, tString("B"), 20, 0, 0);
    modes.AddGroup(2, tString("A"), 10, 0, 0);
    modes.AddGroup(3, tString("C"), 30, 0, 0);
    modes.AddGroup(4, tString("B2"), 20, 0, 0); // same position as group 1: in front of it
    EXPECT_EQ(GroupIds(), (std::vector<u32>{2, 4, 1, 3}));
    EXPECT_EQ(Registry().GroupCount(), 4);

    modes.AddPage(1, 7, tString("p7"), 50, 0, 0);
    modes.AddPage(1, 5, tString("p5"), 10, 0, 0);
    modes.AddPage(1, 6, tString("p6"), 50, 0, 0);
    EXPECT_EQ(PageIds(1), (std::vector<u32>{5, 6, 7}));
    EXPECT_EQ(Group(1)->pageCount, 3);
    // Both directions are linked.
    EXPECT_EQ(Group(1)->lastPage->pageId, 7u);
    EXPECT_EQ(Group(1)->lastPage->previous->pageId, 6u);
    EXPECT_EQ(Group(3)->previous->groupId, 1u);
}

TEST_F(PageRegistryTest, AddingAnIdAgainUpdatesTheNodeAndKeepsTheOrder) {
    modes.AddGroup(1, tString("One"), 10, 0, 0);
    modes.AddGroup(2, tString("Two"), 20, 0, 0);
    modes.AddGroup(1, tString("First group"), 30, 0, 1);
    EXPECT_EQ(Registry().GroupCount(), 2);
    EXPECT_EQ(GroupIds(), (std::vector<u32>{2, 1})); // moved to its new position
    EXPECT_EQ(Utf8(Group(1)->name), "First group");
    EXPECT_EQ(Group(1)->width, GroupWidth("First group"));
    EXPECT_EQ(Group(1)->disabled, 1);

    modes.AddPage(2, 3, tString("x"), 5, 0, 0);
    modes.AddPage(2, 4, tString("y"), 6, 0, 0);
    modes.AddPage(2, 3, tString("Renamed"), 9, 1, 0);
    EXPECT_EQ(PageIds(2), (std::vector<u32>{4, 3}));
    EXPECT_EQ(Group(2)->pageCount, 2);
    EXPECT_EQ(Utf8(Group(2)->lastPage->name), "Renamed");
    EXPECT_EQ(Group(2)->lastPage->hidden, 1);
}

TEST_F(PageRegistryTest, APageOfAnUnknownGroupChangesNothing) {
    modes.AddGroup(1, tString("One"), 10, 0, 0);
    modes.AddPage(1, 0, tString("Full Sonar Chart"), 10, 0, 0);
    const i16 width = Registry().ChooserWidth();
    modes.AddPage(9, 0, tString("Lost"), 10, 0, 0);
    EXPECT_EQ(GroupIds(), (std::vector<u32>{1}));
    EXPECT_EQ(PageIds(1), (std::vector<u32>{0}));
    EXPECT_EQ(Registry().ChooserWidth(), width);
}

TEST_F(PageRegistryTest, WidthsCountShownGroupsAndGroupsOfTwoOrMoreChoosablePages) {
    modes.AddGroup(1, tString("Sonar"), 10, 0, 0);
    modes.AddGroup(2, tString("Hidden"), 20, 1, 0);
    modes.AddGroup(3, tString("Off"), 30, 0, 1); // disabled groups still take their row place
    EXPECT_EQ(Registry().GroupRowWidth(), GroupWidth("Sonar") + GroupWidth("Off"));

    // One page does not count toward the widest page.
    modes.AddPage(1, 0, tString("A rather long page name"), 10, 0, 0);
    EXPECT_EQ(Group(1)->widestPage, PageWidth("A rather long page name"));
    EXPECT_EQ(Registry().WidestPage(), 0);
    // Two do; a hidden or disabled page is no candidate for the group's widest.
    modes.AddPage(1, 1, tString("Short"), 20, 0, 0);
    modes.AddPage(1, 2, tString("An even longer page name than that"), 30, 0, 1);
    EXPECT_EQ(Registry().WidestPage(), PageWidth("A rather long page name"));
    // Pages of a hidden group never count.
    modes.AddPage(2, 0, tString("A page of a hidden group, the widest of all"), 10, 0, 0);
    modes.AddPage(2, 1, tString("x"), 20, 0, 0);
    EXPECT_EQ(Registry().WidestPage(), PageWidth("A rather long page name"));
    EXPECT_EQ(Registry().ChooserWidth(), std::max<i32>(Registry().WidestPage(), Registry().GroupRowWidth()));

    // A very long name caps the chooser at 480.
    modes.AddGroup(4, tString("A group whose name is far too long to fit on the screen of the unit"), 40, 0, 0);
    EXPECT_GT(Registry().GroupRowWidth(), 480);
    EXPECT_EQ(Registry().ChooserWidth(), 480);
}

// Updating a group changes the row width by what it now counts: a group that is (or
// becomes) hidden counts nothing, however its name changed.
TEST_F(PageRegistryTest, UpdatingAGroupCountsItsWidthOnlyWhileShown) {
    modes.AddGroup(1, tString("Shown"), 10, 0, 0);
    modes.AddGroup(2, tString("Hid"), 20, 1, 0);
    const i32 shown = GroupWidth("Shown");
    EXPECT_EQ(Registry().GroupRowWidth(), shown);

    modes.AddGroup(2, tString("Hidden with a longer name"), 20, 1, 0);
    EXPECT_EQ(Registry().GroupRowWidth(), shown);
    modes.AddGroup(1, tString("Now hidden"), 10, 1, 0);
    EXPECT_EQ(Registry().GroupRowWidth(), 0);
    EXPECT_EQ(Registry().ChooserWidth(), 0);
    modes.AddGroup(2, tString("Shown again"), 20, 0, 0);
    EXPECT_EQ(Registry().GroupRowWidth(), GroupWidth("Shown again"));
}

// A group's list height is 32 for each page that is not hidden, however often a page was
// added.
TEST_F(PageRegistryTest, UpdatingAPageDoesNotGrowTheListHeight) {
    modes.AddGroup(1, tString("G"), 10, 0, 0);
    modes.AddPage(1, 0, tString("a"), 10, 0, 0);
    modes.AddPage(1, 1, tString("b"), 20, 1, 0);
    EXPECT_EQ(Group(1)->listHeight, 32);
    modes.AddPage(1, 0, tString("a again"), 10, 0, 0);
    EXPECT_EQ(Group(1)->listHeight, 32);
    modes.AddPage(1, 0, tString("a hidden"), 10, 1, 0);
    EXPECT_EQ(Group(1)->listHeight, 0);
    modes.AddPage(1, 1, tString("b shown"), 20, 0, 0);
    EXPECT_EQ(Group(1)->listHeight, 32);
}

TEST_F(PageRegistryTest, ClearPagesEmptiesEverythingAndWalkingYieldsNothing) {
    modes.AddGroup(1, tString("One"), 10, 0, 0);
    modes.AddGroup(2, tString("Two"), 20, 0, 0);
    modes.AddPage(1, 0, tString("a"), 10, 0, 0);
    modes.AddPage(1, 1, tString("b"), 20, 0, 0);
    tModeGroupRef held = Group(1); // a reader's reference outlives the clearing
    modes.ClearPages();
    EXPECT_EQ(Registry().GroupCount(), 0);
    EXPECT_EQ(Registry().ChooserWidth(), 0);
    EXPECT_EQ(Registry().GroupRowWidth(), 0);
    EXPECT_FALSE(modes.NextGroup({}));
    EXPECT_FALSE(modes.NextPage({}, {}));
    EXPECT_FALSE(held->next);
    EXPECT_FALSE(held->firstPage);
    EXPECT_EQ(Utf8(held->name), "One");
}

} // namespace

} // namespace page_registry_test
