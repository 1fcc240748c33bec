// The Light window opened by a short POWER press as a user opens it: where it stands, its
// focus order, its help texts at the sliders' ends, POWER stepping the brightness while it
// is open (and opening no second window), the sliders and night mode written to display
// option record 1 at once, OptionsChanged only when the applied colour mode changes, and
// its buttons.
#include "controls/buttons/check_box.h"
#include "controls/slider/slider.h"
#include "lib/settings/packed_options.h"
#include "systemui/power/power_window.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/service_window_fixture.h"
#include "tests/support/stored_display_options.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window/window_layer.h"

#include <string>
#include <vector>

namespace {

class LightWindow : public ServiceWindowTest {
protected:
    static tWndPower* Light() { return Find<tWndPower>(kLightWindow); }
    bool OpenByPower() { return unit.Click("POWER") && Light() != nullptr; }
    bool Keys(const char* key, int n = 1) {
        for (int i = 0; i < n; ++i)
            if (!Tap(key)) return false;
        return true;
    }
    std::string Help(i32 index) { return Utf8Of(Light()->HelpText(index)); }
    i32 Focus() { return Light() ? Light()->FocusedIndex() : -1; }
    // The language record written as a settings window would, without telling the
    // GroupManager: the windows take it up only when OptionsChanged is announced.
    void StoreLanguageQuietly(u16 language) {
        ASSERT_TRUE(unit.RunOnTask([=] {
            tPackedOptions content;
            content << language;
            u32 record = kLanguageRecord;
            tInterfaceDataStorage().WriteItem(&record, 0, content);
        }));
    }
    bool RecordOneSaved() {
        bool saved = false;
        EXPECT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(1, 0); }));
        return saved;
    }
    void StoreColourMode(u16 mode) { ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kScheme, mode)); }
};

using W = tWndPower;

TEST_F(LightWindow, StandsOnTheBottomEdgeWithTheRecordsValuesAndStandbyFocused) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kBrightness, 7));
    ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, 20));
    ASSERT_TRUE(OpenByPower());
    tWndPower* w = Light();
    // Title 25 + margin 5 + button row 49 + three wide rows of 37 + two rows of 29 +
    // spacing 5 + two margins: 263 high, from row 217 to the bottom.
    EXPECT_EQ(w->x, 120);
    EXPECT_EQ(w->y, 217);
    EXPECT_EQ(w->w, 240);
    EXPECT_EQ(w->h, 263);
    EXPECT_EQ(Utf8Of(w->title), "Light");
    ASSERT_EQ(w->ControlCount(), W::kControlTotal);
    EXPECT_EQ(Focus(), W::kStandbyButton);
    EXPECT_EQ(w->Slider(W::kBrightnessSlider)->GetValue(), 7);
    EXPECT_EQ(Utf8Of(w->Slider(W::kBrightnessSlider)->text), "7");
    EXPECT_EQ(w->Slider(W::kContrastSlider)->GetValue(), 20);
    EXPECT_EQ(Utf8Of(w->Slider(W::kContrastSlider)->text), "20");
    EXPECT_EQ(w->Slider(W::kContrastSlider)->maximum, 20);
    EXPECT_EQ(w->Slider(W::kBrightnessSlider)->maximum, 10);
    EXPECT_EQ(Help(W::kStandbyButton), "Press ENTER to enter power conservation mode.");
    EXPECT_EQ(Help(W::kPowerOffButton), "Press ENTER to power off system.");
    EXPECT_EQ(Help(W::kCloseButton), "Press ENTER to close this dialog.");
    EXPECT_EQ(Help(W::kNightModeBox), "Press ENTER to enable night mode.");
}

TEST_F(LightWindow, UpAndDownWrapThroughTheControlsAndLeftOrRightLeaveAButton) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    // The focus after each of six taps of a key.
    auto walk = [&](const char* key) {
        std::vector<i32> seen;
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(Tap(key));
            seen.push_back(Focus());
        }
        return seen;
    };
    EXPECT_EQ(walk("DOWN"), (std::vector<i32>{W::kPowerOffButton, W::kCloseButton, W::kBrightnessSlider,
                                              W::kContrastSlider, W::kNightModeBox, W::kStandbyButton}));
    EXPECT_EQ(walk("UP"), (std::vector<i32>{W::kNightModeBox, W::kContrastSlider, W::kBrightnessSlider,
                                            W::kCloseButton, W::kPowerOffButton, W::kStandbyButton}));
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(Focus(), W::kStandbyButton);
}

TEST_F(LightWindow, HelpTextsFollowTheSlidersToTheirEnds) {
    ASSERT_TRUE(Boot());
    struct tCase {
        u16 brightness, contrast;
        const char* brightnessHelp;
        const char* contrastHelp;
    };
    for (const tCase& c : {
             tCase{0, 0, "Press RIGHT to adjust brightness.", "Press RIGHT to adjust contrast."},
             tCase{5, 10, "Press LEFT or RIGHT to adjust brightness.", "Press LEFT or RIGHT to adjust contrast."},
             tCase{10, 20, "Press LEFT to adjust brightness.", "Press LEFT to adjust contrast."},
             // Past the sliders' ends (a record written elsewhere).
             tCase{12, 25, "Press LEFT to adjust brightness.", "Press LEFT to adjust contrast."},
         }) {
        SCOPED_TRACE(c.brightnessHelp);
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kBrightness, c.brightness));
        ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, c.contrast));
        ASSERT_TRUE(OpenByPower());
        EXPECT_EQ(Help(W::kBrightnessSlider), c.brightnessHelp);
        EXPECT_EQ(Help(W::kContrastSlider), c.contrastHelp);
        ASSERT_TRUE(Tap("EXIT"));
        ASSERT_EQ(Light(), nullptr);
    }
    // Moved to an end by keys, the text follows: contrast 19 to 20.
    ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, 19));
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Keys("UP", 2));
    ASSERT_EQ(Focus(), W::kContrastSlider);
    EXPECT_EQ(Help(W::kContrastSlider), "Press LEFT or RIGHT to adjust contrast.");
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(Help(W::kContrastSlider), "Press LEFT to adjust contrast.");
}

TEST_F(LightWindow, PowerPressesStepTheBrightnessInTheOneOpenWindow) {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness], 10);
    ASSERT_TRUE(OpenByPower());
    EXPECT_EQ(GroupManager().KeyTestFlag(), 1);
    for (u16 expected : {6, 3, 0, 10, 6}) {
        SCOPED_TRACE(expected);
        ASSERT_TRUE(unit.Click("POWER"));
        ASSERT_NE(Light(), nullptr) << "POWER opened another window over it";
        EXPECT_EQ(Light()->Brightness(), expected);
        EXPECT_EQ(Light()->Slider(W::kBrightnessSlider)->GetValue(), expected);
        EXPECT_EQ(Utf8Of(Light()->Slider(W::kBrightnessSlider)->text), std::to_string(expected));
        EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness], expected);
    }
    // Written at once, kept in the flash image when the dialog closes.
    EXPECT_FALSE(RecordOneSaved());
    // One Exit leaves the page as it was: no second Light window under the first.
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_TRUE(RecordOneSaved());
    ASSERT_NE(Focused(), nullptr);
    EXPECT_NE(Focused()->Identity(), kLightWindow);
    EXPECT_EQ(GroupManager().KeyTestFlag(), 0);
    // POWER opens it again afterwards, with the brightness it left.
    ASSERT_TRUE(OpenByPower());
    EXPECT_EQ(Light()->Brightness(), 6);
    EXPECT_FALSE(unit.PoweredOff());
}

TEST_F(LightWindow, HoldingPowerInTheOpenWindowStillSwitchesOff) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(unit.Click("POWER", 2500));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_TRUE(unit.PoweredOff());
}

TEST_F(LightWindow, PowerSteppingTable) {
    struct tCase {
        u16 from, to;
    };
    for (const tCase& c : {tCase{0, 10}, tCase{1, 0}, tCase{3, 0}, tCase{4, 3}, tCase{6, 3}, tCase{7, 6},
                           tCase{10, 6}, tCase{11, 10}, tCase{65535, 10}})
        EXPECT_EQ(tWndPower::NextBrightness(c.from), c.to) << c.from;
}

TEST_F(LightWindow, SliderStepsAreWrittenAndAppliedAtOnce) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Keys("DOWN", 3));
    ASSERT_EQ(Focus(), W::kBrightnessSlider);
    ASSERT_TRUE(Tap("RIGHT")); // already at 10
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness], 10);
    ASSERT_TRUE(Keys("LEFT", 2));
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness], 8);
    EXPECT_EQ(Utf8Of(Light()->Slider(W::kBrightnessSlider)->text), "8");
    ASSERT_TRUE(Tap("DOWN"));
    ASSERT_EQ(Focus(), W::kContrastSlider);
    ASSERT_TRUE(Keys("RIGHT", 3));
    const tDisplayOptions stored = StoredDisplayOptions(unit);
    EXPECT_EQ(stored.words[tDisplayOptions::kContrast], 13);
    EXPECT_EQ(stored.words[tDisplayOptions::kBrightness], 8);
    EXPECT_EQ(Utf8Of(Light()->Slider(W::kContrastSlider)->text), "13");
    // A record changed elsewhere shows at the next redraw.
    ASSERT_TRUE(StoreDisplayOptionWord(unit, tDisplayOptions::kContrast, 4));
    ASSERT_TRUE(unit.RunOnTask([] { Light()->RequestRedrawAll(); }));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Light()->Slider(W::kContrastSlider)->GetValue(), 4);
}

TEST_F(LightWindow, NightModeAnnouncesOptionsChangedOnlyWhenTheAppliedModeChanges) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Tap("UP"));
    ASSERT_EQ(Focus(), W::kNightModeBox);

    // Checked: night mode written, and the windows re-read their settings.
    StoreLanguageQuietly(1);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(50));
    ASSERT_NE(Light(), nullptr);
    EXPECT_EQ(Light()->ColourMode(), tWndPower::kNightMode);
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kScheme], 2);
    EXPECT_EQ(WindowLanguage(), 1u);
    EXPECT_EQ(Help(W::kNightModeBox), "Press ENTER to disable night mode.");

    // Cleared: announced again.
    StoreLanguageQuietly(0);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kScheme], 0);
    EXPECT_EQ(WindowLanguage(), 0u);
    EXPECT_EQ(Help(W::kNightModeBox), "Press ENTER to enable night mode.");
    ASSERT_TRUE(Tap("EXIT"));

    // Night mode set elsewhere, then cleared here: 0 was the mode last applied, so
    // nothing is announced, though the record is written.
    StoreColourMode(2);
    StoreLanguageQuietly(1);
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(static_cast<tCheckBox*>(Light()->Control(W::kNightModeBox))->ticked, 1);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_EQ(StoredDisplayOptions(unit).words[tDisplayOptions::kScheme], 0);
    EXPECT_EQ(WindowLanguage(), 0u);
}

TEST_F(LightWindow, StandbyPowerOffAndCloseButtons) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_TRUE(GroupManager().Core()->InStandby());
    // A key wakes the unit; the dialog is still there.
    ASSERT_TRUE(Tap("UP"));
    ASSERT_TRUE(unit.RunFor(50));
    EXPECT_FALSE(GroupManager().Core()->InStandby());
    ASSERT_NE(Light(), nullptr);
    ASSERT_EQ(Focus(), W::kStandbyButton);

    ASSERT_TRUE(Keys("DOWN", 2));
    ASSERT_EQ(Focus(), W::kCloseButton);
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(Light(), nullptr);
    EXPECT_EQ(GroupManager().KeyTestFlag(), 0);

    ASSERT_TRUE(OpenByPower());
    ASSERT_TRUE(Tap("DOWN"));
    ASSERT_EQ(Focus(), W::kPowerOffButton);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_TRUE(unit.PoweredOff());
}

TEST_F(LightWindow, ALanguageChosenWhileItIsOpenRedrawsItsTextsInIt) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByPower());
    tWndPower* w = Light();
    tRect16 r;
    w->Control(W::kCloseButton)->GetRect(r);
    auto ink = [&] {
        int sum = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) sum += unit.LcdPixel(x, y);
        return sum;
    };
    const int englishInk = ink();
    ASSERT_EQ(Utf8Of(w->Control(W::kCloseButton)->text), "Close");
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().SetLanguage(4); }));
    ASSERT_TRUE(unit.RunFor(200));
    ASSERT_EQ(Light(), w);
    EXPECT_EQ(w->language, 4u);
    EXPECT_EQ(Utf8Of(w->Control(W::kCloseButton)->text), "Schließen");
    EXPECT_NE(ink(), englishInk);
    // Texts the table holds in English only stay English, made again all the same.
    EXPECT_EQ(Utf8Of(w->title), "Light");
    EXPECT_EQ(Utf8Of(w->Slider(W::kBrightnessSlider)->caption), "Brightness");
    EXPECT_EQ(Help(W::kCloseButton), "Press ENTER to close this dialog.");
    EXPECT_EQ(Help(W::kBrightnessSlider), "Press LEFT to adjust brightness.");
}

} // namespace
