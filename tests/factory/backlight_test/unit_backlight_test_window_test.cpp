// The backlight and sound test on a whole unit, reached by walking the factory test page:
// the level steps both ways with a flutter at each end, each level saved, Enter's
// inversion, and leaving with the display put back.
#include "controls/slider/slider.h"
#include "graphics/interface/interface_graphics.h"
#include "host/display/screen_buffer.h"
#include "factory/backlight_test/backlight_test_window.h"
#include "factory/backlight_test/sound_level_steps.h"
#include "services/audio/audio_package.h"
#include "tests/support/factory_test_walk.h"
#include "tests/support/stored_display_options.h"

namespace {

// Each row gives a level, a direction and the level after one step. Inside the range a step adds
// or takes 102 (918 becomes 1020), and a step that would pass an end lands on it: 1020 + 102 =
// 1122 gives 1024, 4 - 102 = -98 gives 0.
TEST(SoundLevelSteps, StepsOf102ClampedTo0And1024) {
    const struct {
        i16 level;
        i32 direction;
        i16 after;
    } cases[] = {{0, 1, 102}, {918, 1, 1020}, {1020, 1, 1024}, {1024, 1, 1024}, {1024, -1, 922},
                 {106, -1, 4},  {4, -1, 0},      {0, -1, 0},       {500, -1, 398}};
    for (const auto& c : cases) EXPECT_EQ(StepSoundLevel(c.level, c.direction), c.after) << c.level << " " << c.direction;
}

class BacklightTestTest : public FactoryTestWalk {
protected:
    tWndBacklightTest* Open() { return WalkTo<tWndBacklightTest>(kBacklightTestWindow); }
    static tWndBacklightTest* Window() { return Find<tWndBacklightTest>(kBacklightTestWindow); }
    // Reads the options through RunOnTask. The check is an EXPECT because an ASSERT cannot be used
    // in a function that returns a value.
    tSoundOptions StoredOptions() {
        tSoundOptions options;
        EXPECT_TRUE(unit.RunOnTask([&] { tPackageAudio::GetSoundOptions(&options); }));
        return options;
    }
    // A failed ASSERT here returns from this helper only; the calling test runs on.
    void StoreOptions(const tSoundOptions& options) {
        ASSERT_TRUE(unit.RunOnTask([&] { tPackageAudio::SetSoundOptions(options); }));
    }
};

TEST_F(BacklightTestTest, OpeningSwitchesTheSoundOnAndShowsTheStoredLevel) {
    ASSERT_TRUE(Boot());
    SetLcdBrightness(3);
    // The page sets the level to 1024 when it opens; the key test's time lets us change it.
    ASSERT_TRUE(OpenTestPage());
    ASSERT_TRUE(LeaveStep());
    // All four values differ from what the page and the window set, so the checks below can tell
    // which of them opening changes: the first three become 1, 1, 0 while the level stays 510.
    StoreOptions({0, 0, 2, 510});
    ASSERT_TRUE(LeaveStep());
    tWndBacklightTest* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Level(), 510);
    EXPECT_EQ(static_cast<tSlider*>(w->Control(0))->GetValue(), 510);
    EXPECT_EQ(StoredOptions(), (tSoundOptions{1, 1, 0, 510}));
    EXPECT_EQ(GetLcdSettings().brightness, 10);
}

TEST_F(BacklightTestTest, LevelsStepBothWaysWithOneFlutterPerPressAtEachEnd) {
    ASSERT_TRUE(Boot());
    ASSERT_NE(Open(), nullptr);
    tWndBacklightTest* w = Window();
    ASSERT_EQ(w->Level(), 1024);
    // The flutter count is shared by the walk, so the test compares differences from this start,
    // not absolute counts.
    const int start = gWalkFlutters;
    ASSERT_TRUE(Tap("RIGHT"));
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(gWalkFlutters - start, 2);
    EXPECT_EQ(w->Level(), 1024);

    // Down to 0 in eleven steps: 922, 820, ..., 106, 4, 0.
    for (i16 want = 922; want >= 4; want = i16(want - 102)) {
        ASSERT_TRUE(Tap("LEFT"));
        ASSERT_EQ(w->Level(), want);
        ASSERT_EQ(StoredOptions().level, want);
    }
    // The step from 4 is cut short at 0 but still changes the level, so it adds no flutter; only
    // the next press, which finds the level already at 0, does.
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(w->Level(), 0);
    EXPECT_EQ(gWalkFlutters - start, 2);
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(w->Level(), 0);
    EXPECT_EQ(gWalkFlutters - start, 3);
    EXPECT_EQ(static_cast<tSlider*>(w->Control(0))->GetValue(), 0);

    // Up again: 102 ... 1020, then 1024 (clamped), then a flutter.
    for (i16 want = 102; want <= 1020; want = i16(want + 102)) {
        ASSERT_TRUE(Tap("RIGHT"));
        ASSERT_EQ(w->Level(), want);
    }
    // The way up meets other levels than the way down (1020, not 922, next to the top), because
    // each end restarts the count of 102s. This shortened step of 4 is again a change without a
    // flutter.
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(w->Level(), 1024);
    EXPECT_EQ(gWalkFlutters - start, 3);
}

TEST_F(BacklightTestTest, EachLevelIsSavedAndSurvivesARestart) {
    ASSERT_TRUE(Boot());
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_EQ(Window()->Level(), 820);
    // Two steps down from 1024 gave 820; after the restart the value is read from the stored
    // options, with no window open.
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(StoredOptions().level, 820);
}

TEST_F(BacklightTestTest, EnterFlipsTheInversionAndLeavingAlwaysEndsNotInverted) {
    for (int flips : {0, 1, 2, 3}) {
        SCOPED_TRACE(flips);
        ASSERT_TRUE(Boot());
        ASSERT_NE(Open(), nullptr);
        for (int i = 0; i < flips; ++i) {
            ASSERT_TRUE(Tap("ENTER"));
            // 9 is neither state, so a GetInvert that wrote nothing would fail the comparison.
            u8 inverted = 9;
            ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().GetInvert(&inverted); }));
            EXPECT_EQ(inverted, (i + 1) % 2);
        }
        // Another brightness in record 1, which leaving puts back to 10.
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kBrightness, 6));
        // The page must be fetched while the window still exists, since Window() is null after
        // leaving.
        tWndTestPage* page = static_cast<tWndTestPage*>(Window()->Parent());
        ASSERT_NE(page, nullptr);
        // Odd counts leave by PAGES with the screen inverted, even counts by EXIT with it upright.
        ASSERT_TRUE(LeaveStep(flips % 2 ? "PAGES" : "EXIT"));
        EXPECT_EQ(Window(), nullptr);
        u8 inverted = 9;
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGraphics().GetInvert(&inverted); }));
        EXPECT_EQ(inverted, 0);
        EXPECT_EQ(GetLcdSettings().inverted, 0);
        EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness], 10);
        // The page went on: the sonar step on this model.
        EXPECT_EQ(page->StepIndex(), kTestStepSonar + 1);
        // Each pass boots its own unit, so this one is shut down before the next Boot.
        unit.ShutDown();
    }
}

} // namespace
