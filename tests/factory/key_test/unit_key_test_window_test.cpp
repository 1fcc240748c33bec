// The key test on a whole unit, reached by walking the factory test page: each held key
// lights its own indicator, the MODE label, the key echo flag refusing to leave, and
// leaving with Exit or Pages.
#include "factory/key_test/key_indicators.h"
#include "factory/key_test/key_test_window.h"
#include "tests/support/factory_test_walk.h"
#include "windows/group_manager/group_manager.h"
#include "windows/key_server/key_server.h"

#include <set>

namespace {

// Checks the key test step from two sides: the indicator layout as a plain calculation, and the
// window itself on a booted unit. The window tests boot, walk to the step with Open, then press
// keys and compare the set of lit indicators, the labels or the step index of the parent page.
// Window looks the window up afresh, so null means it has gone, and equality with the pointer from
// Open means the step was not left. The group manager's key test flag is followed too: 1 while the
// window stands, 0 once it is left.
class KeyTestTest : public FactoryTestWalk {
protected:
    tWndKeyTest* Open() { return WalkTo<tWndKeyTest>(kKeyTestWindow); }
    static tWndKeyTest* Window() { return Find<tWndKeyTest>(kKeyTestWindow); }
    // Gathers the lit slots into a set, so that one comparison proves both that the expected
    // indicator is lit and that no other slot is.
    static std::set<i32> LitIndicators(const tWndKeyTest& w) {
        std::set<i32> lit;
        for (i32 i = 0; i < kIndicatorSlots; ++i)
            if (w.Lit(i)) lit.insert(i);
        return lit;
    }
    // An indicator without a control gives an empty string, so a missing one shows up as a failed
    // comparison instead of a null access.
    static std::string Label(const tWndKeyTest& w, i32 indicator) {
        char text[64] = {};
        if (const tControl* c = w.Indicator(indicator)) c->text.ToUtf8(text, sizeof text);
        return text;
    }
};

TEST(KeyIndicators, StandAsTheKeysOnTheSkinInsideTheAreaWithoutTouching) {
    const tRect area{10, 10, 469, 469};
    std::vector<tRect> rects;
    for (const tKeyIndicatorRow& row : kKeyIndicatorRows) {
        const tRect r = KeyIndicatorRect(row.skinKey, area);
        ASSERT_TRUE(r.IsValid()) << row.skinKey;
        EXPECT_GE(r.left, area.left) << row.skinKey;
        EXPECT_GE(r.top, area.top) << row.skinKey;
        EXPECT_LE(r.right, area.right) << row.skinKey;
        EXPECT_LE(r.bottom, area.bottom) << row.skinKey;
        // Each rectangle is compared with those placed before it, which covers every pair once.
        // The corner check adds the case of a rectangle starting inside an earlier one.
        for (const tRect& other : rects) EXPECT_FALSE(r.Intersects(other) || other.Contains(r.left, r.top)) << row.skinKey;
        rects.push_back(r);
    }
    // The skin's order: PAGES, ZOUT, ZIN left to right on top; UP above LEFT and RIGHT
    // above DOWN; MENU left of ENTER; POWER at the bottom right.
    auto at = [&](const char* key) { return KeyIndicatorRect(key, area); };
    // The layout reaches the area's left and top edges exactly: LEFTARROW starts at x 10 and PAGES
    // at y 10.
    EXPECT_EQ(at("LEFTARROW").left, area.left);
    EXPECT_EQ(at("PAGES").top, area.top);
    EXPECT_LT(at("PAGES").right, at("ZOUT").left);
    EXPECT_LT(at("ZOUT").right, at("ZIN").left);
    EXPECT_LT(at("UPARROW").bottom, at("LEFTARROW").top);
    EXPECT_LT(at("LEFTARROW").right, at("RIGHTARROW").left);
    EXPECT_LT(at("RIGHTARROW").bottom, at("DOWNARROW").top);
    EXPECT_LT(at("MENU").right, at("ENTER").left);
    EXPECT_LT(at("ENTER").bottom, at("POWER").top);
    // The bottom edge may fall short by up to two pixels: with area.bottom 469, POWER has to end
    // between 467 and 469, the upper limit coming from the loop above.
    EXPECT_GE(at("POWER").bottom, area.bottom - 2);
    // A key without a place in the layout gives an invalid rectangle, just as an unknown name
    // does, so the validity check in the loop also proves that each row's skin key was found.
    EXPECT_FALSE(KeyIndicatorRect("EXIT", area).IsValid());
    EXPECT_FALSE(KeyIndicatorRect("nothing", area).IsValid());
}

TEST_F(KeyTestTest, AHeldKeyLightsExactlyItsIndicatorAndItsReleaseClearsIt) {
    ASSERT_TRUE(Boot());
    tWndKeyTest* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->FocusedIndex(), -1);
    EXPECT_TRUE(LitIndicators(*w).empty());
    EXPECT_EQ(GroupManager().KeyTestFlag(), 1);
    const struct {
        const char* key;
        i32 indicator; // -1: none
    } keys[] = {{"UP", kIndicatorUp},       {"DOWN", kIndicatorDown},   {"LEFT", kIndicatorLeft},
                {"RIGHT", kIndicatorRight}, {"ZOUT", kIndicatorZoomOut}, {"ZIN", kIndicatorZoomIn},
                {"MENU", kIndicatorMenu},   {"ENTER", kIndicatorEnter}, {"POWER", kIndicatorPower},
                {"WAYPOINT", -1}};
    // Each pass ends with nothing lit, so an indicator left on by one key cannot be mistaken for
    // the next key's.
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        unit.Press(k.key);
        ASSERT_TRUE(unit.RunFor(50));
        // A negative indicator expects the empty set: WAYPOINT is pressed like the others but must
        // light nothing.
        EXPECT_EQ(LitIndicators(*w), k.indicator < 0 ? std::set<i32>{} : std::set<i32>{k.indicator});
        unit.Release(k.key);
        ASSERT_TRUE(unit.RunFor(50));
        EXPECT_TRUE(LitIndicators(*w).empty());
        // The same window must still be there after the release, which also keeps w usable for the
        // next pass.
        EXPECT_EQ(Window(), w);
    }
    // Pages lights its own while held; its release leaves the step.
    unit.Press("PAGES");
    // The key is still down when the indicators are read, because w must not be used once a
    // release has left the step.
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_EQ(LitIndicators(*w), std::set<i32>{kIndicatorPages});
}

TEST_F(KeyTestTest, TheLabelsAndModeOnModelsWhoseModeByteIsZero) {
    ASSERT_TRUE(Boot());
    tWndKeyTest* w = Open();
    ASSERT_NE(w, nullptr);
    const struct {
        i32 indicator;
        const char* label;
    } labels[] = {{kIndicatorUp, "Up"},      {kIndicatorDown, "Down"},  {kIndicatorLeft, "Left"},
                  {kIndicatorRight, "Right"}, {kIndicatorZoomOut, "ZOUT"}, {kIndicatorZoomIn, "ZIN"},
                  {kIndicatorPages, "Pages"}, {kIndicatorMenu, "MENU"},  {kIndicatorEnter, "ENT"},
                  {kIndicatorPower, "PWR"}};
    for (const auto& l : labels) EXPECT_EQ(Label(*w, l.indicator), l.label);
    // Waypoint and Exit have indicator numbers but no control, so callers of Indicator have to
    // expect null.
    EXPECT_EQ(w->Indicator(kIndicatorWaypoint), nullptr);
    EXPECT_EQ(w->Indicator(kIndicatorExit), nullptr);
    EXPECT_EQ(w->ControlCount(), kKeyIndicatorCount);
    // The second model needs a new boot, and w belongs to the first one, so the window is opened
    // again before its labels are read.
    unit.ShutDown();

    ASSERT_TRUE(Boot("FF115"));
    w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Label(*w, kIndicatorPages), "MODE");
    EXPECT_EQ(Label(*w, kIndicatorZoomIn), "ZIN");
}

TEST_F(KeyTestTest, TheKeyEchoFlagRefusesExitPagesAndClosing) {
    ASSERT_TRUE(Boot());
    tWndKeyTest* w = Open();
    ASSERT_NE(w, nullptr);
    // The page is kept apart from w because it outlasts the window: its step index is still read
    // after the step has been left.
    tWndTestPage* page = static_cast<tWndTestPage*>(w->Parent());
    ASSERT_NE(page, nullptr);
    const i16 step = page->StepIndex();
    KeyServer().SetKeyEcho(true);
    for (const char* key : {"EXIT", "PAGES"}) {
        // Success here says only that the key sequence ran. Whether the step was left is decided
        // by the window and the step index below.
        ASSERT_TRUE(LeaveStep(key));
        EXPECT_EQ(Window(), w) << key;
        EXPECT_EQ(page->StepIndex(), step) << key;
    }
    // Close is called directly, on a task of the unit and under the window's owner lock, to show
    // that the refusal does not depend on a key.
    ASSERT_TRUE(unit.RunOnTask([&] { tOwnerLockGuard lock(w->OwnerLock()); w->Close(); }));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Window(), w);
    // Finding the window is not enough, as a close could still be pending; this shows that none
    // was begun.
    EXPECT_FALSE(w->Closing());
    EXPECT_EQ(GroupManager().KeyTestFlag(), 1);

    // With the flag cleared the same Exit key works, so the flag alone caused the refusals above.
    KeyServer().SetKeyEcho(false);
    ASSERT_TRUE(LeaveStep("EXIT"));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(page->StepIndex(), step + 1);
    EXPECT_EQ(GroupManager().KeyTestFlag(), 0);
}

TEST_F(KeyTestTest, PagesLeavesTheStepToo) {
    ASSERT_TRUE(Boot());
    tWndKeyTest* w = Open();
    ASSERT_NE(w, nullptr);
    // The step is read before leaving, while w still exists; afterwards only page is used.
    const i16 step = static_cast<tWndTestPage*>(w->Parent())->StepIndex();
    tWndTestPage* page = static_cast<tWndTestPage*>(w->Parent());
    ASSERT_TRUE(LeaveStep("PAGES"));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(page->StepIndex(), step + 1);
    EXPECT_EQ(GroupManager().KeyTestFlag(), 0);
}

} // namespace
