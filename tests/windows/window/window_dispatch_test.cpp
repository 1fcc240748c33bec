// The dispatcher, code by code, on a window without controls; activation's order; the
// requests and their once-only forms; adjust mode; the locked forms.
#include "tests/windows/window_fixture.h"

#include <string>
#include <vector>

namespace {

using tLines = std::vector<std::string>;

// What one event did: the window's hooks, then its requests.
tLines Effects(tTestWindow& w, tRecordingRequests& r) {
    // Both logs are emptied by the read, so a second call reports just what came after. Window
    // lines go first whatever the real order: a hook line ahead of a request line here does not
    // prove that the hook ran earlier.
    tLines out = w.Take();
    for (const std::string& line : r.Take()) out.push_back(line);
    return out;
}

// Expected effects for a window of group 3 that has had no other event. A key's press has the code
// key * 2 + 1 and its release the next one: key 10 gives 21 and 22. A close belongs to a release
// code, 12, while the flutters belong to presses.
tLines Expected(u32 code) {
    const tLines none;
    if (code == 0) return {"create", "open", "activated", "group"};
    if (code == 21) return {"zoom in 1", "flutter"};
    if (code == 22) return {"zoom in 0"};
    if (code == 23) return {"zoom out 1", "flutter"};
    if (code == 24) return {"zoom out 0"};
    if (code == 12) return {"close 3/7"};
    if (code == 50) return {"context menu"};
    if (code == 51) return {"group"};
    // Presses of the arrows, Enter (no navigation), PAGES and MENU (group 3), waypoint and
    // AUX: a key flutter each.
    for (u32 press : {1u, 3u, 5u, 7u, 9u, 15u, 17u, 19u, 25u})
        if (code == press) return {"flutter"};
    // An unlisted code must leave both logs empty. Codes that just change a flag, such as the hide
    // event, end here and are checked through the window's getters.
    return none;
}

} // namespace

TEST_F(WindowTest, DispatcherCodesZeroToSixty) {
    for (u32 code = 0; code <= 60; ++code) {
        SCOPED_TRACE("event " + std::to_string(code));
        // Opened anew for each code, because flags such as Closing, and the once-only flutter,
        // would otherwise carry over from one code to the next.
        tTestWindow& w = Open({3, 7}, 10, 10, 100, 60);
        w.HandleEvent(code, 0, 0);
        EXPECT_EQ(Effects(w, requests), Expected(code));
        EXPECT_EQ(w.PaintPending(), code == kEventPaintPending);
        EXPECT_EQ(w.Activated(), code == kEventActivate);
        EXPECT_EQ(w.Closing(), code == 12);
        EXPECT_EQ(w.Visible(), code != kEventHide);
    }
}

TEST_F(WindowTest, ZoomKeysReachTheirOwnOperations) {
    tTestWindow& w = Open({0, 1}, 0, 0, 100, 60);
    w.Click(kWindowKeyZoomIn);
    w.Click(kWindowKeyZoomOut);
    // The number in each line tells press from release: 1 while the key goes down, 0 when it comes
    // up.
    EXPECT_EQ(w.Take(), (tLines{"zoom in 1", "zoom in 0", "zoom out 1", "zoom out 0"}));
    // Ties the key constants to the literal codes used in Expected: 10 * 2 + 1 = 21 and 11 * 2 + 1
    // = 23. Renumbering a key breaks this check first.
    EXPECT_EQ(kWindowKeyZoomIn * 2 + 1, 21u);
    EXPECT_EQ(kWindowKeyZoomOut * 2 + 1, 23u);
}

TEST_F(WindowTest, ActivationRunsOnceAndPaintPendingClears) {
    tTestWindow& w = Open({0, 1}, 0, 0, 100, 60);
    w.HandleEvent(kEventPaintPending, 0, 0);
    EXPECT_TRUE(w.PaintPending());
    w.HandleEvent(kEventActivate, 0, 0);
    w.HandleEvent(kEventActivate, 0, 0);
    EXPECT_FALSE(w.PaintPending());
    // The create and open hooks run at activation, in this order, and the second activate event
    // adds no line.
    EXPECT_EQ(w.Take(), (tLines{"create", "open", "activated", "group"}));
}

TEST_F(WindowTest, RedrawStatesSetTheFlagsAndCallTheRedrawEventOfHiddenGroupOneWindows) {
    const struct {
        u32 event;
        bool visible, paneFocused, covered, whole;
    } cases[] = {
        {kEventHide, false, false, false, true},         {kEventShow, true, false, false, true},
        {kEventPaneFocused, true, true, false, true},    {kEventPaneUnfocused, true, false, false, true},
        {kEventCovered, true, false, true, true},        {kEventUncovered, true, false, false, true},
        {kEventRedrawChanged, true, false, false, false}, {kEventRedrawWhole, true, false, false, true},
    };
    // One window takes all the rows in turn, so their order matters: a row shows that its event
    // sets its own flag and that the flag of the row before has been cleared, as Uncovered does
    // after Covered.
    tTestWindow& w = Open({1, 40}, 0, 0, 100, 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.event);
        w.HandleEvent(c.event, 0, 0);
        EXPECT_EQ(w.Visible(), c.visible);
        EXPECT_EQ(w.PaneFocused(), c.paneFocused);
        EXPECT_EQ(w.Covered(), c.covered);
        EXPECT_EQ(w.RedrawWhole(), c.whole);
        EXPECT_EQ(w.LastRedrawState(), c.event);
    }
    // Only the Show after the Hide found the group-1 window hidden.
    EXPECT_EQ(w.Take(), (tLines{"redraw event"}));

    // The same Hide and Show on a group-0 window call no redraw event, so the group makes the
    // difference, not the hidden state alone.
    tTestWindow& other = Open({0, 40}, 0, 0, 100, 60);
    other.HandleEvent(kEventHide, 0, 0);
    other.HandleEvent(kEventShow, 0, 0);
    EXPECT_TRUE(other.Take().empty());
}

TEST_F(WindowTest, RequestsAndTheirOnceOnlyForms) {
    tTestWindow& w = Open({3, 7}, 0, 0, 100, 60);
    // The redraw request carries the first number of this handle id, hence "redraw window 4",
    // while the close request names the window by its identity, 3/7.
    w.SetHandleId({4, 1, 99});
    w.RedrawWindow();
    w.RequestRedrawAll();
    w.Close();
    w.Close();
    // The locked form shares the once-only state with Close: three calls leave a single close
    // request.
    w.CloseLocked();
    w.KeyFlutterOnce();
    w.KeyFlutterOnce();
    EXPECT_EQ(requests.Take(), (tLines{"redraw window 4", "redraw all", "close 3/7", "flutter"}));

    // Key repeat only with a navigation table.
    w.SetupKeyRepeat();
    EXPECT_TRUE(requests.Take().empty());
    w.EnableNavigation();
    w.SetupKeyRepeat();
    // One request for each of the keys 0 to 3, the four arrows.
    EXPECT_EQ(requests.Take(), (tLines{"repeat 3/7 key 0 on 200", "repeat 3/7 key 1 on 200", "repeat 3/7 key 2 on 200",
                                       "repeat 3/7 key 3 on 200"}));
}

TEST_F(WindowTest, HeldKeyTheWindowDoesNotTakeFluttersOnceUntilItsRelease) {
    tTestWindow& w = Open({0, 1}, 0, 0, 100, 60);
    for (u32 key : {kWindowKeyUp, kWindowKeyEnter, kWindowKeyZoomIn}) {
        SCOPED_TRACE(key);
        for (int i = 0; i < 4; ++i) w.Press(key); // the press and its repeats
        w.Release(key);
        w.Press(key);
        // Four presses without a release count as one hold and give one flutter. The release ends
        // that hold, so the fifth press gives the second.
        EXPECT_EQ(requests.Count("flutter"), 2);
        w.Release(key);
        // Count leaves the log as it is, so it is emptied here for the next key to start from
        // zero.
        requests.Take();
    }
    // AUX flutters on every press.
    for (int i = 0; i < 3; ++i) w.Press(kWindowKeyAux);
    EXPECT_EQ(requests.Count("flutter"), 3);
}

TEST_F(WindowTest, ExitPagesMenuAndWaypointByGroup) {
    const struct {
        tWindowIdentity id;
        u32 key;
        tLines effects;
    } cases[] = {
        {{0, 1}, kWindowKeyExit, {"flutter"}},
        {{3, 1}, kWindowKeyExit, {"close 3/1"}},
        {{2, 1}, kWindowKeyExit, {"alarm acknowledged"}},
        {{0, 1}, kWindowKeyPages, {"open 1/1"}},
        {{1, 5}, kWindowKeyPages, {"flutter"}},
        {{0, 1}, kWindowKeyWaypoint, {"open 1/1001"}},
        {{2, 1}, kWindowKeyWaypoint, {"flutter"}},
        {{0, 1}, kWindowKeyMenu, {"context menu", "menu opened"}},
        {{1, 1}, kWindowKeyMenu, {"context menu", "close 1/1", "menu opened"}},
        {{4, 1}, kWindowKeyMenu, {"flutter"}},
    };
    static tRecordingRequests* sRequests = nullptr;
    // The hook lambdas capture nothing and reach the recorder through this static. It is assigned
    // separately because a static's initialiser runs once, whereas each run of the test has a new
    // fixture.
    sRequests = &requests;
    tWindowHooks hooks;
    hooks.acknowledgeTopAlarm = [] { sRequests->Add("alarm acknowledged"); };
    hooks.openWindowMenu = [](tWindow&) { sRequests->Add("menu opened"); };
    SetWindowHooks(hooks);
    for (const auto& c : cases) {
        SCOPED_TRACE(tRecordingRequests::Id(c.id) + " key " + std::to_string(c.key));
        tTestWindow& w = Open(c.id, 0, 0, 100, 60);
        w.Click(c.key);
        // Both "close 1/1" and "menu opened" go to the requests log, so their order is real: a
        // group-1 window asks for its close before the menu opens. "context menu" comes from the
        // window's own log and is listed first by Effects.
        EXPECT_EQ(Effects(w, requests), c.effects);
    }
}

TEST_F(WindowTest, AdjustModeMovesTheLayoutItemOrFluttersAndEndsOnEnterExitPagesMenu) {
    static std::vector<std::string> sMoves;
    static bool sAllow = false;
    // Statics outlive the test body, so moves left by an earlier run in the same process are
    // dropped.
    sMoves.clear();
    tWindowHooks hooks;
    hooks.adjustMove = [](tWindow&, u32 axis, i32 step, i32 bound) {
        sMoves.push_back(std::to_string(axis) + " " + std::to_string(step) + " " + std::to_string(bound));
        return sAllow;
    };
    tTestWindow& w = Open({0, 1}, 0, 0, 100, 60);

    // No move routine installed: refused, one flutter per hold.
    SetAdjustMode(true);
    w.Press(kWindowKeyUp);
    w.Press(kWindowKeyUp);
    EXPECT_EQ(requests.Take(), (tLines{"flutter"}));
    w.Release(kWindowKeyUp);

    SetWindowHooks(hooks);
    sAllow = true;
    for (u32 key : {kWindowKeyUp, kWindowKeyDown, kWindowKeyLeft, kWindowKeyRight}) w.Click(key);
    // Each line is axis, step and bound. Up and Down move along axis 0 by -5 and 5, Left and Right
    // along axis 1. An accepted move makes no flutter and reaches no window hook.
    EXPECT_EQ(sMoves, (std::vector<std::string>{"0 -5 120", "0 5 120", "1 -5 120", "1 5 120"}));
    EXPECT_TRUE(requests.Take().empty());
    EXPECT_TRUE(w.Take().empty());

    // Enter's press keeps adjust mode, its release ends it.
    w.Press(kWindowKeyEnter);
    EXPECT_TRUE(AdjustMode());
    w.Release(kWindowKeyEnter);
    EXPECT_FALSE(AdjustMode());

    SetAdjustMode(true);
    // Outside adjust mode Exit makes a group-0 window flutter; here the key is used up by leaving
    // the mode.
    w.Click(kWindowKeyExit);
    EXPECT_FALSE(AdjustMode());
    EXPECT_TRUE(requests.Take().empty()); // the release only ended adjust mode

    SetAdjustMode(true);
    // Unlike Enter and Exit, PAGES ends the mode on its press and still does its usual work,
    // opening 1/1.
    w.Press(kWindowKeyPages);
    EXPECT_FALSE(AdjustMode());
    EXPECT_EQ(requests.Take(), (tLines{"open 1/1"}));
}

TEST_F(WindowTest, CommandsReachOnlyAnActiveListeningWindowAndDestroyLeavesTheList) {
    static std::vector<std::string> sListeners;
    sListeners.clear();
    tWindowHooks hooks;
    hooks.addListener = [](tWindow& w) {
        sListeners.push_back("add " + tRecordingRequests::Id(w.Identity()));
        return true;
    };
    hooks.removeListener = [](tWindow& w) { sListeners.push_back("remove " + tRecordingRequests::Id(w.Identity())); };
    SetWindowHooks(hooks);

    tTestWindow& quiet = Open({0, 2}, 0, 0, 100, 60);
    quiet.HandleEvent(kEventActivate, 0, 0);
    // Activation alone does not make a window active: without an event id it is not added to the
    // listeners.
    EXPECT_FALSE(quiet.Active());
    EXPECT_TRUE(sListeners.empty());

    tTestWindow& w = Open({0, 3}, 0, 0, 100, 60);
    EXPECT_TRUE(w.ListenTo(8));
    w.HandleCommandLocked(8, 0); // not active before its activation
    w.HandleEvent(kEventActivate, 0, 0);
    EXPECT_TRUE(w.Active());
    EXPECT_EQ(w.PulseRegistration(), 1);
    // Drops the lines logged up to activation, so the comparison below starts at the first command
    // after it.
    w.Take();
    w.HandleCommandLocked(8, 0);
    w.Destroy();
    w.HandleCommandLocked(8, 0);
    // One "command 8" for two calls: the command sent after Destroy did not reach the window.
    EXPECT_EQ(w.Take(), (tLines{"command 8", "destroy"}));
    EXPECT_FALSE(w.Active());
    EXPECT_EQ(w.PulseRegistration(), 0);
    EXPECT_EQ(sListeners, (std::vector<std::string>{"add 0/3", "remove 0/3"}));

    // The event list holds eight ids.
    tTestWindow& full = Open({0, 4}, 0, 0, 100, 60);
    for (u32 id = 0; id < tWindow::kMaxEventIds; ++id) EXPECT_TRUE(full.ListenTo(id + 100));
    EXPECT_FALSE(full.ListenTo(7));
    // The ids 100 to 107 fill the list, so the new id 7 is refused, yet 100 succeeds again because
    // it is already there and needs no further slot.
    EXPECT_TRUE(full.ListenTo(100));
    EXPECT_TRUE(full.ListensTo(107));
    EXPECT_FALSE(full.ListensTo(7));
}
