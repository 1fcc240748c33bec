// The adjust dialog on a booted unit: its controls for each combination of record 26's
// first byte, automatic sensitivity and the contrast feature; the values it shows; the
// offset's limits; the steps on the flasher page; the pane variant per page and focused
// pane; the split frequency page's question; the items flushed when it closes; odd
// stored values.
#include "tests/sonarui/adjust/adjust_fixture.h"
#include "sonarui/adjust/adjust_layout.h"
#include "sonarui/menus/frequency_list.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"

namespace {

// Every control inside the window below its title, none over another.
::testing::AssertionResult ControlsInside(const tWindow& w) {
    const i32 top = w.y + LayoutMetrics().titleRowHeight;
    for (u16 i = 0; i < w.ControlCount(); ++i) {
        const tControl* c = w.Control(i);
        if (c->left <= w.x || c->right >= w.Right() || c->top < top || c->bottom >= w.Bottom())
            return ::testing::AssertionFailure()
                   << "control " << i << " (" << c->left << ", " << c->top << ")-(" << c->right
                   << ", " << c->bottom << ") outside the window";
        for (u16 j = 0; j < i; ++j) {
            const tControl* d = w.Control(j);
            if (c->left <= d->right && d->left <= c->right && c->top <= d->bottom &&
                d->top <= c->bottom)
                return ::testing::AssertionFailure()
                       << "controls " << j << " and " << i << " overlap";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(AdjustSonarTest, ControlsStayInsideTheWindowForEveryCombination) {
    for (const char* model : {"Fishfinder", "FF180"}) {
        Boot(model);
        const bool contrast = std::string(model) == "FF180";
        for (bool advanced : {false, true}) {
            for (bool automatic : {false, true}) {
                SCOPED_TRACE(std::string(model) + (advanced ? " advanced" : "") +
                             (automatic ? " auto" : ""));
                SetFactorySettings(advanced, false);
                SetAutoSensitivity(automatic);
                OpenAdjust();
                tWndSonarAdjustSonar* w = Adjust();
                ASSERT_NE(w, nullptr);
                const u32 sliders = advanced || contrast ? 2 : 1;
                EXPECT_EQ(w->h, AdjustWindowHeight(sliders));
                EXPECT_EQ(w->y, (480 - w->h) / 2);
                EXPECT_EQ(w->ControlCount(), sliders + 1);
                EXPECT_TRUE(ControlsInside(*w));
                ASSERT_EQ(w->ColourSlider() != nullptr, sliders == 2);
                EXPECT_EQ(Text(w->SensitivitySlider()->caption),
                          automatic ? "Auto sensitivity" : "Sensitivity");
                if (w->ColourSlider()) {
                    EXPECT_EQ(Text(w->ColourSlider()->caption),
                              contrast ? "Contrast" : "Colorline");
                }
                // The contrast model focuses its colour slider first.
                EXPECT_EQ(w->FocusedControl(),
                          contrast ? static_cast<tControl*>(w->ColourSlider())
                                   : static_cast<tControl*>(w->SensitivitySlider()));
                Key("EXIT");
                ASSERT_EQ(Adjust(), nullptr);
            }
        }
        unit.ShutDown();
    }
}

// A manual sensitivity shows as "n%" with the slot's current sensitivity (also on a model
// whose sonar makes no columns until asked: no sensitivity notice has come yet); an offset
// as a signed per cent; the colour value in per cent of its range.
TEST_F(AdjustSonarTest, ShowsSensitivityOffsetAndColourValues) {
    Boot("FF180");
    SetFactorySettings(true, false);
    SetAutoSensitivity(false);
    tSonarRecord94 colours;
    colours.value[0] = 25;
    SetRecord94(0, colours);
    OpenAdjust();
    ASSERT_NE(Adjust(), nullptr);
    const i32 current = Sensitivities()[0];
    EXPECT_EQ(Adjust()->SensitivitySlider()->GetValue(), current);
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), std::to_string(current) + "%");
    EXPECT_EQ(Text(Adjust()->ColourSlider()->text), "50%");
    Key("EXIT");

    SetAutoSensitivity(true);
    for (auto [stored, shown] : {std::pair{-5, "-5%"}, {0, "+0%"}, {12, "+12%"}}) {
        SetOffset(0, 0, i16(stored));
        OpenAdjust();
        ASSERT_NE(Adjust(), nullptr);
        EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), shown);
        Key("EXIT");
    }
}

// Opening shows a stored offset beyond the limits clamped without a flutter; a key past
// either limit flutters and changes nothing; the offset steps reach record 77.
TEST_F(AdjustSonarTest, OffsetStopsAtFortyEitherSide) {
    Boot();
    SetAutoSensitivity(true);
    SetOffset(0, 0, 55);
    gAdjustFlutters = 0;
    OpenAdjust();
    ASSERT_NE(Adjust(), nullptr);
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "+40%");
    EXPECT_EQ(gAdjustFlutters.load(), 0) << "opening never flutters";
    Key("RIGHT");
    EXPECT_EQ(gAdjustFlutters.load(), 1);
    EXPECT_EQ(Adjust()->AutoOffset(), 40);
    Key("LEFT");
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "+39%");
    EXPECT_EQ(Offsets()[0], 39);
    Key("EXIT");

    SetOffset(0, 0, -39);
    gAdjustFlutters = 0;
    OpenAdjust();
    Key("LEFT");
    EXPECT_EQ(gAdjustFlutters.load(), 0);
    Key("LEFT");
    EXPECT_EQ(gAdjustFlutters.load(), 1);
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "-40%");
    // The flasher's two variants of the channel take the offset too (the slot's own is
    // applied again at once, which holds it against the measured sensitivity).
    const auto offsets = Offsets();
    EXPECT_EQ(offsets[1], -40);
    EXPECT_EQ(offsets[2], -40);
}

// The offset set is the offset kept: a fresh unit opens at +0%; LEFT to -40% and Close,
// then the dialog opens at -40% after the scene has gone on (the measured sensitivity
// holds the column above the recommendation less 40, which must not move the offset) and
// again after a restart.
TEST_F(AdjustSonarTest, TheOffsetShownAtCloseIsShownAtReopeningAndAfterARestart) {
    Boot();
    OpenAdjust();
    ASSERT_NE(Adjust(), nullptr);
    ASSERT_TRUE(Adjust()->AutoSensitivity());
    // A fresh unit's offset (95) shows at the dialog's limit.
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "+40%") << "a fresh unit";
    for (int i = 0; i < 45; ++i) Key("LEFT");
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "-5%");
    for (int i = 0; i < 40; ++i) Key("LEFT");
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "-40%");
    Key("DOWN");
    Key("ENTER");
    ASSERT_EQ(Adjust(), nullptr) << "Close";
    ASSERT_TRUE(unit.RunFor(3000));
    EXPECT_EQ(Offsets()[0], -40);
    OpenAdjust();
    ASSERT_NE(Adjust(), nullptr);
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "-40%") << "reopened";
    Key("EXIT");

    ASSERT_TRUE(unit.Restart());
    ASSERT_TRUE(unit.RunFor(3000));
    OpenAdjust();
    ASSERT_NE(Adjust(), nullptr);
    EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), "-40%") << "after a restart";
}

// On the flasher page a manual +3 reaches the chart's variant and the flasher's (1, or 2
// with the ice-fishing look) once each, whichever pane is focused.
TEST_F(AdjustSonarTest, FlasherPageStepsReachTheChartAndTheFlasherOnce) {
    Boot();
    SetAutoSensitivity(false);
    // Room for +3 in every slot.
    ASSERT_TRUE(unit.RunOnTask([] {
        u8 refused = 0;
        for (u32 c = 0; c < 2; ++c)
            for (u32 v = 0; v < 3; ++v)
                tInterfaceSonar().StepSensitivity(v, c, -40, 0, &refused);
    }));
    struct tCase {
        bool ice;
        bool chartFocused;
        u32 slot;
        u32 flasher;
    } cases[] = {
        {false, false, 1, 1}, {false, true, 0, 1}, {true, false, 2, 2}, {true, true, 0, 2}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(std::string(c.ice ? "ice " : "") +
                     (c.chartFocused ? "chart focused" : "flasher focused"));
        SetFactorySettings(false, c.ice);
        ShowGroup(kFlasherGroup);
        if (c.chartFocused) {
            ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().CycleFocusedWindow(); }));
        }
        ASSERT_TRUE(unit.RunFor(100));
        const auto before = Sensitivities();
        OpenAdjust();
        ASSERT_NE(Adjust(), nullptr);
        EXPECT_EQ(Adjust()->Variant(), c.slot);
        for (int i = 0; i < 3; ++i)
            Key("RIGHT");
        const auto after = Sensitivities();
        for (u32 v = 0; v < 6; ++v) {
            const i32 expected = before[v] + (v == 0 || v == c.flasher ? 3 : 0);
            EXPECT_EQ(after[v], expected) << "variant " << v;
        }
        Key("EXIT");
    }
}

// The pane variant: 0 on the chart pages and for the chart pane of the flasher page; the
// flasher's 1, or 2 with the ice-fishing look; 4 once the shown page is gone.
TEST_F(AdjustSonarTest, PaneKindPerPageAndFocusedPane) {
    Boot();
    EXPECT_EQ(PaneKind(), 0u) << "full chart";
    ShowGroup(kSplitFrequencyGroup);
    EXPECT_EQ(PaneKind(), 0u) << "split frequency";
    ShowGroup(kFlasherGroup);
    EXPECT_EQ(PaneKind(), 1u) << "flasher";
    SetFactorySettings(false, true);
    EXPECT_EQ(PaneKind(), 2u) << "flasher, ice fishing";
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().CycleFocusedWindow(); }));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(PaneKind(), 0u) << "the flasher page's chart";
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceDataStorage().DeleteGroup(kFlasherGroup); }));
    EXPECT_EQ(PaneKind(), 4u) << "no layout";
}

// The split frequency page asks which frequency first; the answer's channel takes the
// colour value; closing flushes record 77 of the preset and record 94 of that channel
// only. Cancelling the question closes the dialog.
TEST_F(AdjustSonarTest, SplitFrequencyPageAsksAndClosingFlushesTheChannel) {
    Boot();
    SetFactorySettings(true, false);
    SetAutoSensitivity(false);
    ShowGroup(kSplitFrequencyGroup);
    const u32 preset = Preset();
    tSonarRecord5 r5;
    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::GetRecord5(preset, &r5); }));
    OpenAdjust();
    ASSERT_NE(Focused(), nullptr);
    ASSERT_EQ(Focused()->Identity(), kPopupBoxIdentity);
    const tWndPopupBox* box = static_cast<tWndPopupBox*>(Focused());
    EXPECT_EQ(Text(box->Text()), "Adjust sensitivity for which frequency?");
    EXPECT_EQ(Text(box->title), "Question");
    ASSERT_EQ(box->Buttons().count, 2u);
    EXPECT_EQ(Text(box->Buttons().labels[0]), Text(FrequencyText(r5.b, 0)));
    EXPECT_EQ(Text(box->Buttons().labels[1]), Text(FrequencyText(r5.c, 0)));
    Key("RIGHT");
    Key("ENTER");
    ASSERT_NE(Adjust(), nullptr);
    EXPECT_EQ(Adjust()->Channel(), 1u);
    EXPECT_TRUE(Adjust()->Ready());

    const tSonarRecord94 first = Record94(0);
    const tSonarRecord94 second = Record94(1);
    Key("DOWN"); // the colour slider
    Key("RIGHT");
    Key("RIGHT"); // sensitivity of channel 1: nothing else moves it
    EXPECT_EQ(Record94(1).value[0], second.value[0] + 2);
    EXPECT_EQ(Record94(0), first);
    // A change the dialog does not flush.
    tSonarRecord94 other = first;
    other.value[2] = u16(first.value[2] == 10 ? 11 : 10);
    SetRecord94(0, other);
    ASSERT_FALSE(Saved(kSonarRecord94, ChannelItem({1, preset})));
    ASSERT_FALSE(Saved(kSonarRecord94, ChannelItem({0, preset})));
    Key("UP"); // ends the colour slider's edit
    Key("UP");
    ASSERT_EQ(Adjust()->FocusedControl(), static_cast<tControl*>(Adjust()->SensitivitySlider()));
    const i32 before = Sensitivities()[3];
    Key("LEFT"); // record 77 changes
    EXPECT_EQ(Sensitivities()[3], before - 1);
    ASSERT_FALSE(Saved(kSonarLimitsRecord, PresetItem(preset)));
    Key("EXIT"); // ends the slider's edit
    ASSERT_NE(Adjust(), nullptr);
    Key("EXIT");
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Adjust(), nullptr);
    EXPECT_TRUE(Saved(kSonarLimitsRecord, PresetItem(preset)));
    EXPECT_TRUE(Saved(kSonarRecord94, ChannelItem({1, preset})));
    EXPECT_FALSE(Saved(kSonarRecord94, ChannelItem({0, preset})));

    OpenAdjust();
    ASSERT_EQ(Focused()->Identity(), kPopupBoxIdentity);
    Key("EXIT");
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_NE(Focused(), nullptr);
    EXPECT_EQ(Focused()->Identity().group, 0u) << "the question cancelled closes the dialog";
}

// Stored values out of any range the dialog sets open inside its sliders' ranges.
TEST_F(AdjustSonarTest, OddStoredValuesOpenWithinTheRanges) {
    Boot();
    SetFactorySettings(true, false);
    SetAutoSensitivity(true);
    tSonarRecord94 colours;
    colours.value[0] = 0xFFFF;
    SetRecord94(0, colours);
    for (auto [stored, shown] : {std::pair{i16(-32768), "-40%"}, {i16(32767), "+40%"}}) {
        SetOffset(0, 0, stored);
        OpenAdjust();
        ASSERT_NE(Adjust(), nullptr);
        EXPECT_EQ(Text(Adjust()->SensitivitySlider()->text), shown);
        EXPECT_EQ(Adjust()->ColourSlider()->GetValue(), 50);
        EXPECT_EQ(Text(Adjust()->ColourSlider()->text), "100%");
        Key("EXIT");
        ASSERT_EQ(Adjust(), nullptr);
    }
}

} // namespace
