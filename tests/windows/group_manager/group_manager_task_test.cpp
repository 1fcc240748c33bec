// The GroupManager task: its window stack, key routing, key repeat, POWER, standby and
// redraw requests, on the virtual clock with test windows made through the factory.
#include "group_manager_task_fixture.h"

#include "storage/settings/interface_data_storage.h"
#include "tests/support/golden.h"
#include "windows/group_manager/timer_ids.h"
#include "windows/window/window_hooks.h"

namespace group_manager_task_test {

namespace {

// These are the KeyServer's key numbers, not the event numbers that windows get: kEnter is 6, but
// its press arrives as event 9 and its release as 10. Key 7 has no row in kKeyTable.
constexpr u32 kUp = 0, kDown = 1, kEnter = 6, kPower = 11, kNoRowKey = 7;
constexpr tWindowIdentity kPaneA{0, 10}, kPaneB{0, 11};
constexpr tWindowIdentity kDialog{1, 100};

// A page of panes (identities and rectangles) stored as group `group`, page 0.
void StorePage(u32 group, const char* name, u8 hidden, u8 disabled, std::vector<tWindowIdentity> panes,
               u16 selected = 0) {
    tInterfaceDataStorage store;
    u32 id = group;
    store.CreateGroup(&id, tString(name), 0, hidden, disabled);
    store.SetEntry(group, 0, tString("page"), 0, 0, 0);
    u16 x = 0;
    for (const tWindowIdentity& pane : panes) {
        // Items are numbered in the order they are added, and `selected` refers to that number:
        // with {kPaneA, kPaneB} and selected 1, kPaneB has the focus when the page opens.
        u16 index = 0;
        store.AddEntryItem(group, 0, pane.group, pane.type, tLayoutPoint{x, 0}, tLayoutPoint{240, 480}, tDeviceDataIdent{},
                           &index);
        x = u16(x + 240);
    }
    store.SetGroupEntryValue(group, 0, selected);
}

int Count(const std::vector<tSeenEvent>& events, u32 event) {
    int n = 0;
    for (const tSeenEvent& e : events) n += e.event == event;
    return n;
}

} // namespace

TEST(GroupManagerTimerIds, CountOnFrom65534BackTo0AndNeverGive65535) {
    tTimerIdCounter counter;
    EXPECT_EQ(counter.Next(), 0);
    EXPECT_EQ(counter.Next(), 1);
    // After 65534 the counter goes to 0 and so steps over 65535. Setting it to kNoTimerId directly
    // must not let that value out either, as it could not be told from having no timer.
    counter.SetNext(65534);
    EXPECT_EQ(counter.Next(), 65534);
    EXPECT_EQ(counter.Next(), 0);
    counter.SetNext(kNoTimerId);
    EXPECT_EQ(counter.Next(), 0);
}

TEST(GroupManagerKeyTable, RowsOfTheSkinKeysAndNoneForKey7) {
    // The rows are found by key, not by position, and in each the release event is the press event
    // plus one. Key 14 lies just past the last key, 13.
    struct {
        u32 key, press, release;
    } rows[] = {{0, 1, 2}, {1, 3, 4}, {2, 5, 6}, {3, 7, 8},    {4, 17, 18}, {5, 11, 12}, {6, 9, 10},
                {9, 23, 24}, {10, 21, 22}, {8, 15, 16}, {12, 19, 20}, {11, 27, 28}, {13, 29, 30}};
    for (const auto& r : rows) {
        const u32 row = FindKeyRow(r.key);
        // A fatal check, because kNoKeyRow is no index into kKeyTable.
        ASSERT_NE(row, kNoKeyRow) << r.key;
        EXPECT_EQ(kKeyTable[row].pressEvent, r.press) << r.key;
        EXPECT_EQ(kKeyTable[row].releaseEvent, r.release) << r.key;
    }
    EXPECT_EQ(FindKeyRow(7), kNoKeyRow);
    EXPECT_EQ(FindKeyRow(14), kNoKeyRow);
}

TEST_F(GroupManagerTaskTest, BecomesTheKeyListenerAndDrawsTheEmptyScreen) {
    StartGroupManager();
    EXPECT_EQ(KeyServer().ListenerCount(), 1);
    // The background fills the whole screen in colour id 6: grey 11 in scheme 0, two
    // pixels a byte.
    static tLcdPicture frame;
    // Each pixel takes four bits, so a byte of two pixels of grey 11 is 0xBB. The samples are from
    // the middle row, the first byte and the last one, which a background that stops short would
    // miss.
    ReadLcdFrame(frame);
    EXPECT_EQ(frame.pixels[240 * kLcdBytesPerRow + 120], 0xBB);
    EXPECT_EQ(frame.pixels[0], 0xBB);
    EXPECT_EQ(frame.pixels[kLcdFrameBytes - 1], 0xBB);
    EXPECT_TRUE(LcdMatchesGolden("empty_screen"));
}

TEST_F(GroupManagerTaskTest, Codes4And32AndAboveChangeNothing) {
    StartGroupManager();
    OpenWindow(kDialog);
    Events();
    // Taken after the dialog has been drawn, so any later change of the picture would come from
    // the codes sent below.
    const u64 frames = LcdChangeCount();
    for (u16 code : {u16(4), u16(32), u16(33), u16(255), u16(9999)}) {
        AsInterrupt([&] {
            tMessageRef<> m;
            if (NewMessage(m, kGroupManagerPackageId, code))
                tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
        });
        ASSERT_TRUE(RunUntilIdle());
    }
    // Gives a timer that one of the codes might have started the time to show itself.
    RunFor(3000);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(LcdChangeCount(), frames);
    EXPECT_EQ(Core()->OverlaidCount(), 1);
}

TEST_F(GroupManagerTaskTest, KeysAreDroppedWithoutAGroupWindowAndKey7ReachesNone) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    // The dialog alone does not make keys welcome: without a group window they are dropped, though
    // a window is there to take them. Once the page is open, the same dialog gets them.
    OpenWindow(kDialog);
    Press(kDown);
    Release(kDown);
    EXPECT_TRUE(KeyEvents().empty());

    Send<tMsgGMOpenFirstGroup>();
    ASSERT_EQ(Core()->GroupWindowCount(), 1);
    Press(kNoRowKey);
    Release(kNoRowKey);
    EXPECT_TRUE(KeyEvents().empty());
    // The dialog on top takes the keys.
    Press(kDown);
    Release(kDown);
    std::vector<tSeenEvent> seen = KeyEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, kDialog.type);
    EXPECT_EQ(seen[0].event, 3u);
    EXPECT_EQ(seen[1].event, 4u);
}

TEST_F(GroupManagerTaskTest, StandbyDropsThePressAndItsReleaseWakesWithoutReachingAWindow) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    KeyEvents();
    Send<tMsgGMEnterStandby>();
    EXPECT_TRUE(Core()->InStandby());
    EXPECT_EQ(GetLcdSettings().backlight, 0);
    // The press is dropped and the release wakes the unit, so the whole keystroke is used up. Only
    // the second one gives the pane its two events.
    Press(kEnter);
    Release(kEnter);
    EXPECT_FALSE(Core()->InStandby());
    EXPECT_TRUE(KeyEvents().empty());
    EXPECT_EQ(GetLcdSettings().backlight, 1);
    Press(kEnter);
    Release(kEnter);
    EXPECT_EQ(KeyEvents().size(), 2u);
}

TEST_F(GroupManagerTaskTest, AReleaseGoesToTheWindowThatTookThePressAndToNoneOnceItClosed) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    // The pane takes this press and stays its owner, so the release reaches the pane even though
    // the dialog has opened on top in the meantime.
    Press(kEnter);
    OpenWindow(kDialog);
    Release(kEnter);
    std::vector<tSeenEvent> seen = KeyEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].type, kPaneA.type);
    EXPECT_EQ(seen[1].event, 10u);

    Press(kEnter);
    // Now the window that took the press is gone. The release is not passed on to the pane below,
    // which never saw the press, but the key must still end up not held.
    CloseWindow(kDialog);
    Release(kEnter);
    seen = KeyEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, kDialog.type);
    EXPECT_EQ(seen[0].event, 9u);
    EXPECT_FALSE(Core()->KeyHeld(kEnter));
}

TEST_F(GroupManagerTaskTest, AHeldDownRepeatsEvery200MsUntilItsRelease) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    // The repeat belongs to one window and one key: here kPaneA and its Down key, switched on with
    // a period of 200 ms.
    Send<tMsgGMSetKeyRepeat>(kPaneA, u32(kWindowKeyDown), u8(1), u32(200));
    KeyEvents();
    Press(kDown);
    RunFor(1050);
    std::vector<tSeenEvent> seen = KeyEvents();
    // The first repeat may come up to 300 ms after the press, the rest 200 ms apart. Even at the
    // latest, that puts repeats at about 300, 500, 700 and 900 ms, which with the press makes five
    // events within 1050 ms.
    ASSERT_GE(seen.size(), 5u);
    for (const tSeenEvent& e : seen) EXPECT_EQ(e.event, 3u);
    EXPECT_GE(seen[1].ms - seen[0].ms, 200u);
    EXPECT_LT(seen[1].ms - seen[0].ms, 300u);
    for (size_t i = 2; i < seen.size(); ++i) EXPECT_EQ(seen[i].ms - seen[i - 1].ms, 200u);
    Release(kDown);
    RunFor(1000);
    seen = KeyEvents();
    // One event in the whole second after letting go: the release, with no repeat behind it.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].event, 4u);
    EXPECT_FALSE(Core()->KeyHeld(kDown));
}

// A release that is dropped (the unit in standby, or no group window left) still ends
// the hold: the repeat stops.
TEST_F(GroupManagerTaskTest, ADroppedReleaseStopsTheRepeat) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    Send<tMsgGMSetKeyRepeat>(kPaneA, u32(kWindowKeyDown), u8(1), u32(200));
    Press(kDown);
    RunFor(500);
    Send<tMsgGMEnterStandby>();
    Release(kDown); // wakes the unit, reaches no window
    EXPECT_FALSE(Core()->KeyHeld(kDown));
    // Throws away the press and the repeats from before standby. The next 1000 ms would have room
    // for about five more if the hold were still running.
    KeyEvents();
    RunFor(1000);
    EXPECT_TRUE(KeyEvents().empty());

    Press(kUp);
    // The second way to lose a release: the last group window closes while the key is down.
    CloseWindow(kPaneA);
    ASSERT_EQ(Core()->GroupWindowCount(), 0);
    Release(kUp);
    EXPECT_FALSE(Core()->KeyHeld(kUp));
}

// The press still waits in the key queue when standby begins (or the last pane closes)
// and its release comes: the release follows the press, so the key ends up not held.
TEST_F(GroupManagerTaskTest, ADroppedReleaseEndsAPressStillQueued) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    Send<tMsgGMSetKeyRepeat>(kPaneA, u32(kWindowKeyDown), u8(1), u32(200));
    auto post = [](auto make) {
        tMessageRef<> m = make();
        if (m) tMailboxRegistry::Post(GroupManager().Mailbox(), m, kPostTimeoutMs);
    };
    // Everything arrives before the task runs.
    AsInterrupt([&] {
        KeyServer().OnFrontEndKeyDown(kDown);
        post([] { tMessageRef<tMsgGMEnterStandby> m; NewMessage(m); return tMessageRef<>(m.Get()); });
        KeyServer().OnFrontEndKeyUp(kDown);
    });
    ASSERT_TRUE(RunUntilIdle());
    // Standby was entered and left again within the one run: the release has woken the unit,
    // although its press was still queued when standby began.
    EXPECT_FALSE(Core()->InStandby());
    EXPECT_FALSE(Core()->KeyHeld(kDown));
    KeyEvents();
    RunFor(1000);
    EXPECT_TRUE(KeyEvents().empty()) << "the key repeats";

    // The same order of arrival, with the close of the only pane in the place of standby.
    AsInterrupt([&] {
        KeyServer().OnFrontEndKeyDown(kUp);
        post([] {
            tMessageRef<tMsgGMCloseWindow> m;
            NewMessage(m, kPaneA);
            return tMessageRef<>(m.Get());
        });
        KeyServer().OnFrontEndKeyUp(kUp);
    });
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(Core()->GroupWindowCount(), 0);
    EXPECT_FALSE(Core()->KeyHeld(kUp));
}

TEST_F(GroupManagerTaskTest, TheSixteenthOverlaidWindowIsRefusedAndReleased) {
    StartGroupManager();
    // Types 100 to 114 take serials 1 to 15 and fill the stack. The next window, type 200, is made
    // as number 16 and so appears in the log as 200.16.
    for (u32 i = 0; i < 15; ++i) OpenWindow({1, 100 + i});
    EXPECT_EQ(Core()->OverlaidCount(), 15);
    Events();
    OpenWindow({1, 200});
    EXPECT_EQ(Core()->OverlaidCount(), 15);
    EXPECT_EQ(TraceCount("Too many overlaid windows"), 1u);
    // Made, never activated, and released at once.
    EXPECT_EQ(Events(), (std::vector<std::string>{"200.16:1000"}));
}

TEST_F(GroupManagerTaskTest, CloseWindowClosesTheTopmostOfThatIdentity) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    // The pane of the page has serial 1, so the dialogs are 2 and 4, and the log can tell the two
    // windows of type 100 apart.
    Send<tMsgGMOpenFirstGroup>();
    OpenWindow(kDialog); // serial 2
    OpenWindow({1, 101});
    OpenWindow(kDialog); // serial 4
    Events();
    CloseWindow(kDialog);
    EXPECT_EQ(Core()->OverlaidCount(), 2);
    std::vector<std::string> seen = Events();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "100.4:1000");
    // The window opened between them is on top now; closing the identity again takes
    // the first dialog.
    CloseWindow(kDialog);
    seen = Events();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0], "100.2:1000");
    // With both dialogs closed, the window of type 101 is the top one and takes the key.
    Press(kEnter);
    EXPECT_EQ(KeyEvents().at(0).type, 101u);
    Release(kEnter);
}

TEST_F(GroupManagerTaskTest, CloseAllWindowsSparesTheNamedWindowAndTellsOfEachAlarmWindowItCloses) {
    static std::vector<u32> told;
    // The list is static because the hook has no capture to reach it with, so it has to be emptied
    // before use.
    told.clear();
    // The window hooks are shared by the whole program; the saved set goes back at the end.
    const tWindowHooks saved = WindowHooks();
    tWindowHooks hooks = saved;
    hooks.alarmWindowClosed = [](u32 alarmId) { told.push_back(alarmId); };
    SetWindowHooks(hooks);
    StartGroupManager();
    OpenWindow({2, 9});
    OpenWindow(kDialog);
    OpenWindow({2, 3});
    OpenWindow({1, 101});
    ASSERT_EQ(Core()->OverlaidCount(), 4);
    // Overlaid windows count from the bottom, so index 1 is the second one opened, kDialog. Its
    // handle names this one window, which its identity would not do if the same dialog were open
    // twice.
    const tWindowHandleId spared = Core()->OverlaidAt(1)->HandleId();
    Send<tMsgGMCloseAllWindows>(spared);
    ASSERT_EQ(Core()->OverlaidCount(), 1);
    EXPECT_EQ(Core()->OverlaidAt(0)->HandleId(), spared);
    EXPECT_EQ(Core()->FocusedWindow(), Core()->OverlaidAt(0));
    // Top first, as one by one.
    EXPECT_EQ(told, (std::vector<u32>{3, 9}));
    // A spared alarm window is not told of; the plain form spares none.
    OpenWindow({2, 5});
    // This time the spared window is the alarm window itself, at index 1 above the dialog. Only
    // the dialog closes, so the list keeps its two entries until the plain form adds 5.
    Send<tMsgGMCloseAllWindows>(Core()->OverlaidAt(1)->HandleId());
    EXPECT_EQ(Core()->OverlaidCount(), 1);
    EXPECT_EQ(told.size(), 2u);
    Send<tMsgGMCloseAllWindows>();
    EXPECT_EQ(Core()->OverlaidCount(), 0);
    EXPECT_EQ(told, (std::vector<u32>{3, 9, 5}));
    SetWindowHooks(saved);
}

TEST_F(GroupManagerTaskTest, PowerHeldShutsDownAndATapOpensThePowerWindow) {
    StartGroupManager();
    // No group window: the hold still works.
    Press(kPower);
    RunFor(500);
    Release(kPower);
    RunFor(3000);
    EXPECT_EQ(PowerOffs(), 0);
    EXPECT_EQ(TraceCount("no window 1/58"), 1u);

    Press(kPower);
    // The checks at 1900 and 2100 ms enclose the moment when the hold runs out. Keeping the key
    // down until then is enough; no release is needed.
    RunFor(1900);
    EXPECT_EQ(PowerOffs(), 0);
    RunFor(200);
    EXPECT_EQ(PowerOffs(), 1);
    EXPECT_EQ(TraceCount("shut down"), 1u);
    Release(kPower);
    // Neither the release nor the time after it may run the power-off a second time.
    RunFor(3000);
    EXPECT_EQ(PowerOffs(), 1);
}

// The close box, SIGTERM or a script's quit may come while the unit still starts, before
// the task has its mailbox: the request waits for it and the unit then powers off once.
TEST_F(GroupManagerTaskTest, AShutDownAskedBeforeTheTaskRunsPowersOffOnceItDoes) {
    // The premise of the test: with no mailbox yet, the requests below cannot simply be posted.
    ASSERT_EQ(GroupManager().Mailbox(), kNoMailbox);
    StartGroupManager([] {
        // The prepare step runs on a task of its own before the GroupManager task is made, so both
        // requests have to be kept until that task starts.
        PostGroupManagerShutDown();
        PostGroupManagerShutDown(); // twice: still one power-off
    });
    EXPECT_EQ(PowerOffs(), 1);
    EXPECT_EQ(TraceCount("shut down"), 1u);
    // Once running, a request goes straight to the mailbox (and is not kept for later).
    RunFor(1000);
    EXPECT_EQ(PowerOffs(), 1);
}

TEST_F(GroupManagerTaskTest, ThreeDeferredRequestsMakeOneRedrawAndScope1WithFourOverlaidIsDeferred) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA}); });
    Send<tMsgGMOpenFirstGroup>();
    // Lets the redraws from opening the page run out, so that they are not counted with the
    // requests below.
    RunFor(300);
    Events();
    for (int i = 0; i < 3; ++i) {
        Send<tMsgGMRequestRedraw>(kRedrawDeferred);
        RunFor(50);
    }
    RunFor(300);
    std::vector<tSeenEvent> seen = log.Take();
    // The page has a single pane, so one focus event stands for one redraw. Three would mean that
    // each request had been served by itself.
    EXPECT_EQ(Count(seen, kEventPaneFocused), 1);

    for (u32 i = 0; i < 4; ++i) OpenWindow({1, 100 + i});
    RunFor(300);
    log.Take();
    Send<tMsgGMRequestRedraw>(kRedrawChanged);
    // With four overlaid windows the request is put off: nothing is shown at once, and within 250
    // ms each of the four is shown once.
    EXPECT_EQ(Count(log.Take(), kEventShow), 0);
    RunFor(250);
    EXPECT_EQ(Count(log.Take(), kEventShow), 4);
}

TEST_F(GroupManagerTaskTest, PagesFromTheLayoutStoreFocusAndTheGroupEvent) {
    StartGroupManager([] {
        // Groups 0 and 1 are passed over, one hidden and one disabled. They hold kDialog, so
        // opening either would give one group window where two are expected.
        StorePage(0, "Hidden", 1, 0, {kDialog});
        StorePage(1, "Off", 0, 1, {kDialog});
        StorePage(2, "Two", 0, 0, {kPaneA, kPaneB}, 1);
    });
    Send<tMsgGMOpenFirstGroup>();
    ASSERT_EQ(Core()->GroupWindowCount(), 2);
    EXPECT_EQ(GroupManager().GetFocusedWindowIndex(), 1);
    Events();
    Press(kEnter);
    Release(kEnter);
    EXPECT_EQ(KeyEvents().at(0).type, kPaneB.type);
    // The focus steps through the panes, and every window hears of it.
    Send<tMsgGMCycleFocusedWindow>();
    EXPECT_EQ(GroupManager().GetFocusedWindowIndex(), 0);
    EXPECT_EQ(Count(log.Take(), kEventGroupEvent), 2);
    Send<tMsgGMOptionsChanged>();
    EXPECT_EQ(Count(log.Take(), kEventGroupEvent), 2);
    // One command stands for a whole keystroke: the focused pane gets the press, 9, and the
    // release, 10.
    Send<tMsgGMProcessKeyCommand>(u32(kEnter));
    std::vector<tSeenEvent> seen = KeyEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].type, kPaneA.type);
    EXPECT_EQ(seen[0].event, 9u);
    EXPECT_EQ(seen[1].event, 10u);

    Send<tMsgGMOpenGroup>(1u, 0u);
    EXPECT_EQ(TraceCount("Off Group is disabled"), 1u);
    // A refused group leaves the open page alone, with both of its panes.
    EXPECT_EQ(Core()->GroupWindowCount(), 2);
}

// Windows opened and closed by messages while keys reach them from interrupts.
TEST_F(GroupManagerTaskTest, StressWindowsOpenAndCloseWhileKeysArrive) {
    StartGroupManager([] { StorePage(0, "Main", 0, 0, {kPaneA, kPaneB}); });
    Send<tMsgGMOpenFirstGroup>();
    Send<tMsgGMSetKeyRepeat>(kPaneA, u32(kWindowKeyDown), u8(1), u32(200));
    // Each round opens a window of type 100 to 102, and odd rounds also close the type opened two
    // rounds before. That makes 200 opens against 100 closes, so the stack of 15 fills up and
    // later opens are refused while keys still arrive.
    for (int round = 0; round < 200; ++round) {
        AsInterrupt([&] {
            KeyServer().OnFrontEndKeyDown(u32(round % 5));
            tMessageRef<tMsgGMOpenWindow> open;
            if (NewMessage(open, tWindowIdentity{1, u32(100 + round % 3)}, tWindowParamsRef()))
                tMailboxRegistry::Post(GroupManager().Mailbox(), open, kPostTimeoutMs);
            if (round % 2) {
                tMessageRef<tMsgGMCloseWindow> close;
                if (NewMessage(close, tWindowIdentity{1, u32(100 + (round + 1) % 3)}))
                    tMailboxRegistry::Post(GroupManager().Mailbox(), close, kPostTimeoutMs);
            }
            if (round % 7 == 0) {
                tMessageRef<tMsgGMCycleFocusedWindow> cycle;
                if (NewMessage(cycle)) tMailboxRegistry::Post(GroupManager().Mailbox(), cycle, kPostTimeoutMs);
            }
        });
        RunFor(25);
        // The release comes from an interrupt of its own after the task has run, so the window
        // that took the press may be gone or covered by then.
        AsInterrupt([&] { KeyServer().OnFrontEndKeyUp(u32(round % 5)); });
        RunFor(5);
        // The events are thrown away each round; this test looks only at the state left at the
        // end.
        log.Take();
    }
    Send<tMsgGMCloseAllWindows>();
    RunFor(500);
    EXPECT_EQ(Core()->OverlaidCount(), 0);
    // Keys 0 to 4 are the ones used above. One still held here would mean that a release was lost
    // along with its window.
    for (u32 key = 0; key < 5; ++key) EXPECT_FALSE(Core()->KeyHeld(key));
}

} // namespace group_manager_task_test
