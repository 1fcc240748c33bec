// The menu state: the ordered entry lists, the stack of open menus and what it posts to
// the GroupManager, and the plain stored values.
#include "tests/windows/group_manager_fixture.h"

#include "windows/menu_server/interface_menu_server.h"
#include "windows/menu_server/menu_state.h"

#include <vector>

namespace {

// The cases drive a fresh tMenuState directly and check two effects: the entry lists and menu
// levels it holds, and the messages it leaves in the base fixture's GroupManager mailbox.
// Entries() and PostedCodes() turn these into plain vectors that can be compared whole.
// PostedCodes() empties the mailbox, so a second call in one case sees only what was posted after
// the first. One case works through tInterfaceMenuServer on the shared MenuState() instead of the
// fixture's own object.
class MenuStateTest : public GroupManagerMailboxTest {
protected:
    void SetUp() override {
        GroupManagerMailboxTest::SetUp();
        // Built after the base SetUp and destroyed before the base TearDown, so the state never
        // outlives the mailbox it posts to.
        state_.emplace();
    }
    void TearDown() override {
        state_.reset();
        GroupManagerMailboxTest::TearDown();
    }
    tMenuState& State() { return *state_; }

    std::vector<tMenuEntry> Entries() {
        // Room for 64 entries; no case adds more than three.
        tMenuEntry out[64];
        const u32 n = State().SnapshotEntries(out, 64);
        return {out, out + n};
    }
    // The posted messages' codes, each checked to name the menu window.
    std::vector<u16> PostedCodes() {
        std::vector<u16> codes;
        while (tMessageRef<> m = Next()) {
            codes.push_back(m->messageId);
            // The code decides which message type the cast below may assume, so it is tested
            // first.
            if (m->messageId == kMsgGMOpenWindow) {
                EXPECT_EQ(static_cast<const tMsgGMOpenWindow*>(m.Get())->window, kMenuWindowIdentity);
                EXPECT_FALSE(static_cast<const tMsgGMOpenWindow*>(m.Get())->params);
            } else if (m->messageId == kMsgGMCloseWindow) {
                EXPECT_EQ(static_cast<const tMsgGMCloseWindow*>(m.Get())->window, kMenuWindowIdentity);
            }
        }
        return codes;
    }

private:
    std::optional<tMenuState> state_;
};

constexpr tWindowIdentity kItem3{4, 5003};
// Type 35 is the separator, which the insert treats differently from an item such as 5003.
constexpr tWindowIdentity kLine{4, 35};

TEST_F(MenuStateTest, ConstructionDefaults) {
    EXPECT_EQ(State().GetCurrentMenuId(), kNoMenuId);
    EXPECT_EQ(State().GetDepth(), 0);
    EXPECT_EQ(State().GetSelectedItem(), 0);
    EXPECT_EQ(State().GetEditLock(), 0);
    EXPECT_EQ(State().GetMenuArgument(), 0u);
    EXPECT_FALSE(State().MenuOwner());
    u8 flag = 0;
    // Both variables start with values other than the defaults, so the checks for 1 and empty text
    // show that the call wrote them.
    tString text("x");
    State().GetFlagAndText(flag, text);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(text.IsEmpty());
    State().SetFlagAndText(0, tString("menu"));
    State().GetFlagAndText(flag, text);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(Utf8(text), "menu");
}

TEST_F(MenuStateTest, OrderedInsertKeepsOneNodePerIdentityButSeparatorsAtOtherKeys) {
    struct Case {
        const char* name;
        std::vector<std::pair<tWindowIdentity, u16>> added;
        std::vector<std::pair<u32, i16>> expected; // (type, key)
    };
    // The insert walks from the front and stops at the first key not below the new one. In "item
    // twice" it passes 5003 at key 2 on the way to 5, so the second add is dropped and the first
    // key stays. In "item behind its place" the add at key 1 stops before 5002 at 3, never reaches
    // 5001 at 5, and so puts in a second 5001.
    const Case cases[] = {
        {"item twice", {{kItem3, 2}, {kItem3, 5}}, {{5003, 2}}},
        {"separator at two keys", {{kLine, 2}, {kLine, 5}}, {{35, 2}, {35, 5}}},
        {"separator twice at one key", {{kLine, 2}, {kLine, 2}}, {{35, 2}}},
        {"keys sorted", {{{4, 5001}, 5}, {{4, 5002}, 1}, {{4, 5003}, 3}}, {{5002, 1}, {5003, 3}, {5001, 5}}},
        // An item standing in front of its place is not added again; one standing only
        // behind another node at its place is.
        {"item in front of its place", {{{4, 5001}, 1}, {kItem3, 2}, {{4, 5001}, 3}}, {{5001, 1}, {5003, 2}}},
        {"item behind its place", {{{4, 5002}, 3}, {{4, 5001}, 5}, {{4, 5001}, 1}},
         {{5001, 1}, {5002, 3}, {5001, 5}}},
        {"equal keys go in front", {{{4, 5001}, 4}, {{4, 5002}, 4}}, {{5002, 4}, {5001, 4}}},
        {"separator beside an item at its key", {{kItem3, 2}, {kLine, 2}}, {{35, 2}, {5003, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one state, so entries left from the previous row would show up in this
        // one's result.
        State().ClearMenuEntries();
        for (const auto& [identity, key] : c.added) State().AddMenuEntry(identity, key);
        std::vector<std::pair<u32, i16>> got;
        for (const tMenuEntry& e : Entries()) got.push_back({e.identity.type, e.key});
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(State().MenuEntryCount(), i32(c.expected.size()));
    }
}

TEST_F(MenuStateTest, RemoveTakesTheFirstFullMatchOnly) {
    State().AddMenuItemEntry(kLine, 1);
    State().AddMenuItemEntry(kItem3, 2);
    State().AddMenuItemEntry(kLine, 3);
    State().RemoveMenuItemEntry(kLine, 2); // key differs: nothing
    State().RemoveMenuItemEntry({1, 5003}, 2); // group differs: nothing
    EXPECT_EQ(State().MenuItemEntryCount(), 3);
    // The separator with key 1 comes first but differs in key, so it stays; the one with key 3
    // goes, which leaves the separator and then kItem3.
    State().RemoveMenuItemEntry(kLine, 3);
    ASSERT_EQ(Entries().size(), 2u);
    EXPECT_EQ(Entries()[1].identity, kItem3);
    // The last node gone, a new one lands at the tail again.
    State().AddMenuItemEntry({4, 5040}, 9);
    EXPECT_EQ(Entries().back().identity.type, 5040u);
}

TEST_F(MenuStateTest, SnapshotIsListBThenListA) {
    // AddMenuEntry fills list A and AddMenuItemEntry list B, so 5040 leads; 5036 and 5038 follow
    // in key order, 360 before 380, though added the other way round.
    State().AddMenuEntry({4, 5038}, 380);
    State().AddMenuItemEntry({4, 5040}, 10);
    State().AddMenuEntry({4, 5036}, 360);
    std::vector<u32> types;
    for (const tMenuEntry& e : Entries()) types.push_back(e.identity.type);
    EXPECT_EQ(types, (std::vector<u32>{5040, 5036, 5038}));
}

// The client object reaches the one menu state.
TEST_F(MenuStateTest, InterfaceForwardsToTheMenuState) {
    BuildMenuState();
    tInterfaceMenuServer menus;
    menus.AddMenuEntry({4, 5036}, 360);
    menus.AddMenuItemEntry({4, 5040}, 10);
    menus.PushMenu(1200);
    // The client works on MenuState(), not on State(), so the results are read from there.
    EXPECT_EQ(MenuState().GetCurrentMenuId(), 1200u);
    EXPECT_EQ(MenuState().MenuEntryCount(), 1);
    EXPECT_EQ(menus.PopMenu(), 0);
    EXPECT_EQ(MenuState().MenuEntryCount() + MenuState().MenuItemEntryCount(), 0);
    EXPECT_EQ(PostedCodes(), (std::vector<u16>{kMsgGMOpenWindow, kMsgGMCloseWindow}));
}

TEST_F(MenuStateTest, PushingTwentyOneMenusStopsAtTwenty) {
    // The ids run from 1100 to 1120. The last push finds 20 levels, so 1119 stays on top and no
    // 21st open message is posted.
    for (u32 i = 0; i < 21; ++i) State().PushMenu(1100 + i);
    EXPECT_EQ(State().GetDepth(), kMaxMenuDepth);
    EXPECT_EQ(State().GetCurrentMenuId(), 1119u);
    const std::vector<u16> codes = PostedCodes();
    EXPECT_EQ(codes, std::vector<u16>(20, u16(kMsgGMOpenWindow)));
}

TEST_F(MenuStateTest, PopReturnsToTheLevelBelowWithItsSelection) {
    State().PushMenu(1200);
    // This selection belongs to the first level; the next push has to keep it so that the pop can
    // bring back 4 in place of 2.
    State().SetSelectedItem(4);
    State().PushMenu(1300);
    State().SetSelectedItem(2);
    EXPECT_EQ(State().GetSelectedItem(), 2);
    State().SetMenuOwner(7, nullptr);
    State().AddMenuEntry(kItem3, 1);
    State().AddMenuItemEntry(kItem3, 1);
    EXPECT_EQ(State().PopMenu(), 0);
    EXPECT_EQ(State().GetCurrentMenuId(), 1200u);
    EXPECT_EQ(State().GetSelectedItem(), 4);
    // Levels count from 0, the one opened first.
    EXPECT_EQ(State().SelectedItemOfLevel(0), 4);
    EXPECT_EQ(State().MenuEntryCount(), 0);
    EXPECT_EQ(State().MenuItemEntryCount(), 0);
    EXPECT_EQ(PostedCodes(), (std::vector<u16>{kMsgGMOpenWindow, kMsgGMOpenWindow, kMsgGMCloseWindow}));
    State().PopMenu();
    // Popping the last level leaves no stored selection to return to, so it falls back to 0.
    EXPECT_EQ(State().GetSelectedItem(), 0);
    EXPECT_EQ(State().GetCurrentMenuId(), kNoMenuId);
}

TEST_F(MenuStateTest, WithNoMenuOpenPopOnlyClearsAndTopLevelCallsChangeNothing) {
    State().AddMenuEntry(kItem3, 1);
    // The id belongs to the top level; at depth 0 there is none to take it.
    State().SetCurrentMenuId(1500);
    EXPECT_EQ(State().GetCurrentMenuId(), kNoMenuId);
    State().SetSelectedItem(3); // the current selection only
    EXPECT_EQ(State().PopMenu(), 0);
    EXPECT_EQ(State().CloseAllMenus(), 0);
    EXPECT_EQ(State().MenuEntryCount(), 0);
    EXPECT_EQ(State().GetDepth(), 0);
    // No level was open, so neither the pop nor the close has a window to ask the GroupManager to
    // close.
    EXPECT_EQ(Queued(), 0);
}

TEST_F(MenuStateTest, CloseAllPostsOneCloseAPerLevelAndKeepsTheLists) {
    for (u32 i = 0; i < 3; ++i) State().PushMenu(1200 + i);
    State().SetSelectedItem(2);
    State().AddMenuEntry(kItem3, 1);
    (void)PostedCodes();
    EXPECT_EQ(State().CloseAllMenus(), 0);
    EXPECT_EQ(PostedCodes(), std::vector<u16>(3, u16(kMsgGMCloseWindow)));
    EXPECT_EQ(State().GetDepth(), 0);
    // Unlike PopMenu, closing all levels clears neither the entries nor the current selection, so
    // the entry and the 2 survive.
    EXPECT_EQ(State().MenuEntryCount(), 1);
    EXPECT_EQ(State().GetSelectedItem(), 2);
}

TEST_F(MenuStateTest, SetCurrentMenuIdAndResetDepth) {
    State().PushMenu(1200);
    // Replaces the top level's id in place: no level is added and no message is posted.
    State().SetCurrentMenuId(1250);
    EXPECT_EQ(State().GetCurrentMenuId(), 1250u);
    State().ResetDepth();
    EXPECT_EQ(State().GetDepth(), 0);
    EXPECT_EQ(State().GetCurrentMenuId(), kNoMenuId);
    EXPECT_EQ(PostedCodes(), std::vector<u16>{kMsgGMOpenWindow}); // no close for the reset
}

} // namespace
