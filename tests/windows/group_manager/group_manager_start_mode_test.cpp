// What the GroupManager does for the factory start modes, with the hooks a test installs:
// the mode in force settled and traced once at the first OpenFirstGroup, a start mode's
// window alone in place of the first page, the burn-in page first in burn-in mode though
// stored hidden and disabled, and POWER while the key test takes it.
#include "group_manager_task_fixture.h"

#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/page_registry_loader.h"
#include "windows/mode_server/page_registry.h"

#include <string>

namespace {

constexpr u32 kPower = 11;
// The first number is the window's own group, not the page group it is stored in: the burn-in pane
// is 0/5 although its page belongs to kBurnInGroup, which is 3.
constexpr tWindowIdentity kMainPane{0, 10}, kSecondPane{0, 11}, kBurnInPane{0, 5}, kStartWindow{0, 1};

void StorePage(u32 group, u32 page, u8 hidden, u8 disabled, std::vector<tWindowIdentity> panes) {
    tInterfaceDataStorage store;
    u32 id = group;
    store.CreateGroup(&id, tString(group == kBurnInGroup ? "Burn-In" : "Main"), u16(group * 10), hidden, disabled);
    store.SetEntry(group, page, tString("page"), 10, 0, 0);
    // Panes stand side by side, each 240 wide: the first at x 0, the second at 240.
    u16 x = 0;
    for (const tWindowIdentity& pane : panes) {
        u16 index = 0;
        store.AddEntryItem(group, page, pane.group, pane.type, tLayoutPoint{x, 0}, tLayoutPoint{240, 480},
                           tDeviceDataIdent{}, &index);
        x = u16(x + 240);
    }
}

// The stored pages of a unit: the main page first, the burn-in page hidden and disabled.
void StoreUnitPages() {
    StorePage(0, 0, 0, 0, {kMainPane, kSecondPane});
    // With both flags set, this page can open only where burn-in mode overrides them, so its
    // opening is proof of that mode.
    StorePage(kBurnInGroup, kBurnInPage, 1, 1, {kBurnInPane});
}

// What the installed hooks answer.
struct tHookAnswers {
    // Non-zero puts mode 1 in force whatever the start words say.
    u32 record154 = 0;
    bool burnIn = false;
    bool windowForMode1 = true;
};
// Global, and read by the hooks at the time of the call, so a test can change an answer after the
// hooks are installed.
tHookAnswers gAnswers;

void InstallStartHooks(bool burnInHook = true) {
    // Starts from the hooks in place and replaces only its own, so the others stay as they were.
    tGroupManagerHooks hooks = GroupManagerHooks();
    // With words 2 the answer is 2 while record154 is 0, and 1 once it is set.
    hooks.startModeInForce = [](u32 words) { return gAnswers.record154 ? 1u : words; };
    hooks.startModeWindow = [](u32 mode, tWindowIdentity* window) {
        // Only mode 1 has a window of its own. On false, *window is left unwritten.
        if (mode != 1 || !gAnswers.windowForMode1) return false;
        *window = kStartWindow;
        return true;
    };
    if (burnInHook) hooks.burnInMode = [] { return gAnswers.burnIn; };
    SetGroupManagerHooks(hooks);
}

class GroupManagerStartModeTest : public GroupManagerTaskTest {
protected:
    void SetUp() override {
        GroupManagerTaskTest::SetUp();
        // The answers outlive a test, so each one starts again from the defaults.
        gAnswers = {};
    }
};

struct tModeCase {
    u32 words;
    u32 record154;
    u32 inForce;
};

class GroupManagerModeInForceTest : public GroupManagerStartModeTest,
                                    public ::testing::WithParamInterface<tModeCase> {};

TEST_P(GroupManagerModeInForceTest, IsSettledAndTracedOnceAtTheFirstPage) {
    const tModeCase& c = GetParam();
    gAnswers.record154 = c.record154;
    // Mode 1 gets no window here, so its cases differ from the others only in the number settled.
    gAnswers.windowForMode1 = false;
    InstallStartHooks();
    // The words are set before the task exists, and the mode is settled from them later, at the
    // first page.
    GroupManager().SetTestMode(c.words);
    StartGroupManager(&StoreUnitPages);
    EXPECT_EQ(TraceCount("start mode"), 0u) << "nothing is settled before the first page";
    Send<tMsgGMOpenFirstGroup>();
    Send<tMsgGMOpenFirstGroup>(); // a later one (Restore defaults) settles nothing
    EXPECT_EQ(TraceCount("start mode"), 1u);
    // Together with the count above, this shows a single line with the right number; a second line
    // with another mode would make the total 2.
    EXPECT_EQ(TraceCount("start mode " + std::to_string(c.inForce)), 1u);
    EXPECT_EQ(GroupManager().StartMode(), c.inForce);
}

// The case with words 2 and record154 1 is the one where both have a say, and the record wins.
INSTANTIATE_TEST_SUITE_P(WordsAndRecord154, GroupManagerModeInForceTest,
                         ::testing::Values(tModeCase{0, 0, 0}, tModeCase{2, 0, 2}, tModeCase{3, 0, 3},
                                           tModeCase{0, 1, 1}, tModeCase{2, 1, 1}),
                         [](const ::testing::TestParamInfo<tModeCase>& info) {
                             return "Words" + std::to_string(info.param.words) + "Record154_" +
                                    std::to_string(info.param.record154);
                         });

TEST_F(GroupManagerStartModeTest, WithoutHooksTheStartWordsAreTheMode) {
    GroupManager().SetTestMode(2);
    StartGroupManager(&StoreUnitPages);
    Send<tMsgGMOpenFirstGroup>();
    EXPECT_EQ(TraceCount("start mode 2"), 1u);
    // SetUp has cleared the hooks and none are installed here, so no start window steps in and
    // both panes of the main page open.
    EXPECT_EQ(Core()->GroupWindowCount(), 2u);
}

TEST_F(GroupManagerStartModeTest, AStartModesWindowIsTheOnlyGroupWindowAndTakesTheKeys) {
    InstallStartHooks();
    GroupManager().SetTestMode(1);
    StartGroupManager(&StoreUnitPages);
    Send<tMsgGMOpenFirstGroup>();
    ASSERT_EQ(Core()->GroupWindowCount(), 1u);
    ASSERT_NE(Core()->FocusedWindow(), nullptr);
    EXPECT_EQ(Core()->FocusedWindow()->Identity(), kStartWindow);
    EXPECT_EQ(factory.LastMade(kMainPane), nullptr) << "the stored first page stays closed";
    EXPECT_EQ(TraceCount("page opened"), 0u);
    EXPECT_EQ(TraceCount("start window 0/1"), 1u);
    // Drops the events of opening, so that what follows is the key's press and release alone.
    log.Take();
    Press(0);
    Release(0);
    const std::vector<tSeenEvent> keys = KeyEvents();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].type, kStartWindow.type);
}

struct tBurnInCase {
    bool hook;
    bool burnIn;
    u32 words;
    u32 firstGroup;
};

// The burn-in page comes first only when three things meet: the hook is there, it answers yes, and
// the start words are 0. Each other row breaks at least one of them.
class GroupManagerBurnInFirstTest : public GroupManagerStartModeTest,
                                    public ::testing::WithParamInterface<tBurnInCase> {};

TEST_P(GroupManagerBurnInFirstTest, OpensTheHiddenDisabledBurnInPageFirstOnlyOnANormalStart) {
    const tBurnInCase& c = GetParam();
    gAnswers.burnIn = c.burnIn;
    if (c.hook) InstallStartHooks();
    GroupManager().SetTestMode(c.words);
    StartGroupManager(&StoreUnitPages);
    Send<tMsgGMOpenFirstGroup>();
    EXPECT_EQ(TraceCount("page opened: group " + std::to_string(c.firstGroup) + " page 0"), 1u);
    // The total of 1 rules out that the main page was opened as well, before or after the expected
    // one.
    EXPECT_EQ(TraceCount("page opened"), 1u);
    EXPECT_EQ(TraceCount("Group is disabled"), 0u);
    EXPECT_EQ(factory.LastMade(kBurnInPane) != nullptr, c.firstGroup == kBurnInGroup);
    // The page chooser offers the burn-in group only in burn-in mode.
    const tModeGroupRef burnIn = PageRegistry().FindGroup(kBurnInGroup);
    ASSERT_TRUE(burnIn);
    // This follows the hook alone, not the start words: with words 2 or 3 the group can be chosen
    // although it did not open first.
    EXPECT_EQ(burnIn->Choosable(), c.burnIn);
    // Only the start's first page: a later first group (Restore defaults) is the main one.
    Send<tMsgGMOpenFirstGroup>();
    // The count covers both requests. If the main page was first, it has now opened twice; after
    // the burn-in page, this is its first time.
    EXPECT_EQ(TraceCount("page opened: group 0 page 0"), c.firstGroup == 0 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupManagerBurnInFirstTest,
                         ::testing::Values(tBurnInCase{true, true, 0, kBurnInGroup}, tBurnInCase{true, false, 0, 0},
                                           tBurnInCase{false, false, 0, 0}, // no Tests package
                                           tBurnInCase{true, true, 2, 0},   // LCDTEST: the first page
                                           tBurnInCase{true, true, 3, 0}),
                         [](const ::testing::TestParamInfo<tBurnInCase>& info) {
                             // Gives names such as BurnInWords2 and NoHookNormalWords0, which must
                             // differ between the rows.
                             const tBurnInCase& c = info.param;
                             return std::string(c.hook ? "" : "NoHook") + (c.burnIn ? "BurnIn" : "Normal") + "Words" +
                                    std::to_string(c.words);
                         });

TEST_F(GroupManagerStartModeTest, InBurnInModeTheBurnInGroupOpensWhenChosen) {
    gAnswers.burnIn = true;
    InstallStartHooks();
    StartGroupManager(&StoreUnitPages);
    Send<tMsgGMOpenGroup>(0u, 0u);
    Send<tMsgGMOpenGroup>(kBurnInGroup, 0u);
    EXPECT_EQ(TraceCount("page opened: group 3 page 0"), 1u);
    // The hook's answer changes while the task runs, and the next request follows it. Group 0 is
    // opened in between so that the burn-in page is not already the open one.
    gAnswers.burnIn = false;
    Send<tMsgGMOpenGroup>(0u, 0u);
    Send<tMsgGMOpenGroup>(kBurnInGroup, 0u);
    // Counts run over the whole test, so an unchanged 1 means that the second request opened
    // nothing.
    EXPECT_EQ(TraceCount("page opened: group 3 page 0"), 1u);
    EXPECT_EQ(TraceCount("Burn-In Group is disabled"), 1u);
}

TEST_F(GroupManagerStartModeTest, WhileTheKeyTestTakesPowerATapOpensNothingAndTheHoldStillPowersOff) {
    StartGroupManager(&StoreUnitPages);
    Send<tMsgGMOpenFirstGroup>();
    log.Take();
    // The flag sends POWER to the focused window as events 27 and 28 in place of asking for the
    // power window. The 300 ms are far too short for the hold.
    GroupManager().SetKeyTestFlag(1);
    Press(kPower);
    RunFor(300);
    Release(kPower);
    RunFor(300);
    EXPECT_EQ(TraceCount("no window 1/58"), 0u);
    EXPECT_EQ(Core()->OverlaidCount(), 0u);
    const std::vector<tSeenEvent> keys = KeyEvents();
    ASSERT_EQ(keys.size(), 2u) << "press and release reach the focused window";
    EXPECT_EQ(keys[0].event, 27u);
    EXPECT_EQ(keys[1].event, 28u);

    Press(kPower);
    // Long enough for the hold to run out. The power-off is counted before the release, so it
    // comes from the time held and not from letting go.
    RunFor(2100);
    EXPECT_EQ(PowerOffs(), 1);
    Release(kPower);

    GroupManager().SetKeyTestFlag(0);
    Press(kPower);
    Release(kPower);
    // The request is seen by its trace. As the count spans the test, 1 also shows that the release
    // after the long hold asked for no window.
    EXPECT_EQ(TraceCount("no window 1/58"), 1u) << "without the flag a tap asks for the power window";
}

} // namespace
