// The display test on a whole unit: the patterns the keys walk, the contrast trim by Left
// and Right, the inversion by Enter, the sonar held quiet, the pulse and leaving.
#include "display_test_fixture.h"

#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "kernel/mutex.h"
#include "factory/test_page/test_page.h"
#include "services/demo_mode/demo_mode.h"
#include "sonar/server/sonar_server.h"
#include "tests/support/stored_display_options.h"

namespace {

TEST_F(DisplayTestTest, UpDownAndMenuWalkThePatternsRoundTheEnds) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    EXPECT_EQ(Window()->Pattern(), 3);
    EXPECT_FALSE(Window()->Advances());
    const struct {
        const char* key;
        i32 pattern;
    } walk[] = {{"UP", 2}, {"UP", 1}, {"UP", 13}, {"DOWN", 1}, {"DOWN", 2}, {"MENU", 1},
                {"UP", 13}, {"UP", 12}, {"MENU", 1}};
    for (const auto& step : walk) {
        ASSERT_TRUE(Tap(step.key));
        EXPECT_EQ(Window()->Pattern(), step.pattern) << step.key;
    }
}

TEST_F(DisplayTestTest, DownAndMenuActOnlyOnAReleaseWhosePressTheWindowSaw) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    tWndDisplayTest* w = Window();
    // The GroupManager hands a release to the window that took the press; a release alone
    // is given here as the window's own event.
    for (u32 key : {u32(kWindowKeyDown), u32(kWindowKeyMenu)}) {
        ASSERT_TRUE(unit.RunOnTask([&] { w->HandleEvent(KeyReleaseEvent(key), 0, 0); }));
        EXPECT_EQ(w->Pattern(), 3) << key;
    }
    // A press, then the release: the pattern moves once.
    ASSERT_TRUE(unit.RunOnTask([&] {
        w->HandleEvent(KeyPressEvent(kWindowKeyDown), 0, 0);
        w->HandleEvent(KeyReleaseEvent(kWindowKeyDown), 0, 0);
        w->HandleEvent(KeyReleaseEvent(kWindowKeyDown), 0, 0);
    }));
    EXPECT_EQ(w->Pattern(), 4);
}

TEST_F(DisplayTestTest, HeldRightStepsTheTrimByGrowingStepsAndStopsShortOf300) {
    SetLcdTestValue(292);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    // Another contrast in record 1, which the trim puts back to 10.
    ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, 14));
    tSlider* slider = static_cast<tSlider*>(Window()->Control(0));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->GetValue(), 292);

    // The press steps by 3 (295); the repeat 200 ms later would step by 6 (301): refused.
    unit.Press("RIGHT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(i16(GetLcdTestValue()), 295);
    EXPECT_EQ(tWndDisplayTest::SharedTrim().step, 3);
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(tWndDisplayTest::SharedTrim().step, 6);
    EXPECT_EQ(i16(GetLcdTestValue()), 295);
    unit.Release("RIGHT");
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(tWndDisplayTest::SharedTrim().step, 0);
    EXPECT_EQ(slider->GetValue(), 295);
    EXPECT_EQ(slider->text.Length(), 3);

    // Held Left: 3, 6, 9 and 12 down from there.
    unit.Press("LEFT");
    ASSERT_TRUE(unit.RunFor(100 + 3 * 200));
    unit.Release("LEFT");
    ASSERT_TRUE(unit.Idle());
    EXPECT_EQ(i16(GetLcdTestValue()), 295 - 3 - 6 - 9 - 12);
    EXPECT_EQ(slider->GetValue(), 265);
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kContrast], 10);
}

TEST_F(DisplayTestTest, OpeningSetsTheLcdContrastAndHoldsTheSonarQuiet) {
    ASSERT_TRUE(Boot());
    SetLcdContrast(4);
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetLcdSettings().contrast, 10);
    tSonarPingParameters p;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tMutexGuard hold(SonarServer().Mutex());
        p = SonarServer().pingParameters;
    }));
    EXPECT_EQ(p.mode, 0);
    EXPECT_EQ(p.frequency, 0u); // no down-looking sonar on this model
    EXPECT_EQ(p.ping[0], 0u);
    EXPECT_EQ(p.ping[2], 12u);
    EXPECT_EQ(p.secondHistoryWord, 20);
    EXPECT_EQ(p.sensitivity, 100);
    unit.ShutDown();

    // A model with the down-looking sonar holds that frequency.
    ASSERT_TRUE(Boot("FF190"));
    ASSERT_TRUE(Open());
    ASSERT_TRUE(unit.RunOnTask([&] {
        tMutexGuard hold(SonarServer().Mutex());
        p = SonarServer().pingParameters;
    }));
    EXPECT_EQ(p.frequency, 3u);
}

TEST_F(DisplayTestTest, EnterFlipsTheInversionOnEachRelease) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    // The stripes' two greys swap places: the pixels stay, the colours shown change.
    const tGoldenPicture plain = unit.Lcd();
    const size_t dark = 3 * (300 * 480 + 0);   // (0, 300): (0 + 300) mod 32 = 12: light
    const size_t light = 3 * (300 * 480 + 20); // (20, 300): 320 mod 32 = 0: dark
    ASSERT_NE(plain.rgb[dark], plain.rgb[light]);
    for (u8 expected : {1, 0, 1}) {
        ASSERT_TRUE(Tap("ENTER"));
        u8 inverted = 9;
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().GetInvert(&inverted); }));
        EXPECT_EQ(inverted, expected);
        const tGoldenPicture shown = unit.Lcd();
        EXPECT_EQ(shown.rgb[dark], expected ? plain.rgb[light] : plain.rgb[dark]);
        EXPECT_EQ(shown.rgb == plain.rgb, expected == 0);
    }
}

TEST_F(DisplayTestTest, LeavingPutsTheDisplayBackAsTheOpeningFoundIt) {
    // The user's contrast 14 (the LCD shows it), the inversion as given; inside the test
    // ENTER flips the inversion, RIGHT trims (the options' contrast becomes 10).
    const struct {
        const char* name;
        u8 invertedBefore;
        int enters;
        bool trim;
        const char* leaveKey;
        bool testPage; // the first step of the test page rather than the factory's window
    } cases[] = {
        {"enter, exit", 0, 1, false, "EXIT", false},
        {"enter, trim, pages", 0, 1, true, "PAGES", false},
        {"inverted before, enter, exit", 1, 1, false, "EXIT", false},
        {"enter twice, trim, exit", 0, 2, true, "EXIT", false},
        {"test page step: enter, trim, exit", 0, 1, true, "EXIT", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Boot());
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, 14));
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().SetInvert(&c.invertedBefore); }));
        ASSERT_EQ(GetLcdSettings().contrast, 14);
        if (c.testPage) {
            ASSERT_EQ(unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type), kHarnessWindowOpened);
            ASSERT_TRUE(unit.RunFor(200));
        } else {
            ASSERT_TRUE(Open());
        }
        tWndDisplayTest* w = Window();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Advances(), c.testPage);
        EXPECT_EQ(GetLcdSettings().contrast, 10);
        for (int i = 0; i < c.enters; ++i) ASSERT_TRUE(Tap("ENTER"));
        if (c.trim) {
            ASSERT_TRUE(Tap("RIGHT"));
            EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kContrast], 10);
        }
        EXPECT_EQ(GetLcdSettings().inverted, c.enters % 2 ? !c.invertedBefore : c.invertedBefore);

        ASSERT_TRUE(Tap(c.leaveKey));
        ASSERT_TRUE(unit.RunFor(200));
        EXPECT_EQ(Window(), nullptr);
        u8 inverted = 9;
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().GetInvert(&inverted); }));
        EXPECT_EQ(inverted, c.invertedBefore);
        EXPECT_EQ(GetLcdSettings().inverted, c.invertedBefore);
        EXPECT_EQ(GetLcdSettings().contrast, 14);
        EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kContrast], 14);
        unit.ShutDown();
    }
}

TEST_F(DisplayTestTest, ThePulseMovesTheAnimationWhileTheWindowIsOpen) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    const u16 start = Window()->AnimationCounter();
    ASSERT_TRUE(unit.RunFor(1000));
    // One a 100 ms, give or take the EventGenerator's 20 ms intervals.
    EXPECT_GE(Window()->AnimationCounter() - start, 9);
    EXPECT_LE(Window()->AnimationCounter() - start, 11);
}

TEST_F(DisplayTestTest, TheFactorysWindowClosesOnExitOrPagesWithoutOpeningAStep) {
    for (const char* key : {"EXIT", "PAGES"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(Boot());
        // The test page behind it, its first step taken and left.
        ASSERT_EQ(unit.OpenWindow(kTestPageWindow.group, kTestPageWindow.type), kHarnessWindowOpened);
        ASSERT_TRUE(unit.RunFor(200));
        tWndDisplayTest* step = Window();
        ASSERT_NE(step, nullptr);
        EXPECT_TRUE(step->Advances());
        tWndTestPage* page = static_cast<tWndTestPage*>(step->Parent());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->StepIndex(), 1);

        ASSERT_TRUE(Open());
        ASSERT_NE(Window(), step);
        ASSERT_TRUE(Tap(key));
        ASSERT_TRUE(unit.RunFor(200));
        EXPECT_EQ(Window(), step);
        EXPECT_EQ(page->StepIndex(), 1);
        unit.ShutDown();
    }
}

TEST_F(DisplayTestTest, PopUpResultOneStartsDemoModeAndPowersOffOthersDoNothing) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open());
    tWndDisplayTest* w = Window();
    for (u32 button : {0u, 2u, 3u, 4u}) {
        ASSERT_TRUE(unit.RunOnTask([&] { w->OnPopupResultLocked(button); }));
        ASSERT_TRUE(unit.RunFor(2500));
        EXPECT_FALSE(unit.PoweredOff()) << button;
    }
    EXPECT_EQ(DemoModeFlag.load(), 0);
    ASSERT_TRUE(unit.RunOnTask([&] { w->OnPopupResultLocked(1); }));
    ASSERT_TRUE(unit.RunFor(2500)); // the blink before the power-off
    EXPECT_TRUE(unit.PoweredOff());
    EXPECT_EQ(unit.TraceCount("power off"), 1u);
    ASSERT_TRUE(unit.Restart({.model = "FF140"}));
    EXPECT_EQ(DemoModeFlag.load(), 1);
}

} // namespace
