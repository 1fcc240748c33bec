// The EMI page on a booted unit, driven by its keys: which switches a model has, what the
// switches write, the slider's one step per release, and the memory test on redraws.
#include "factory/emi_test/emi_test_window.h"

#include "controls/buttons/check_box.h"
#include "controls/slider/slider.h"
#include "graphics/server/graphics_server.h"
#include "kernel/kernel_lock.h"
#include "factory/emi_test/emi_memory_test.h"
#include "sonar/records/interface_sonar.h"
#include "tests/support/service_window_fixture.h"
#include "tests/support/stored_display_options.h"

namespace {

class EmiPage : public ServiceWindowTest {
protected:
    bool OpenEmi(const std::string& model = "FF140") {
        if (!Boot(model) || !Open(kEmiTestWindow)) return false;
        page = Find<tWndEMITest>(kEmiTestWindow);
        return page != nullptr;
    }
    // Moves the focus to the switch of a kind with Down presses from the top.
    bool FocusKind(u8 kind) {
        const i32 index = page->IndexOf(kind);
        if (index < 0) return false;
        while (page->FocusedIndex() > index)
            if (!Tap("UP")) return false;
        while (page->FocusedIndex() < index)
            if (!Tap("DOWN")) return false;
        return page->FocusedIndex() == index;
    }
    u16 StoredBrightness() { return StoredDisplayOptions(unit).words[tDisplayOptions::kBrightness]; }
    void StoredSonar(tSonarRecord5* r5, tSonarRecord7* r7) {
        EXPECT_TRUE(unit.RunOnTask([&] {
            u32 preset = 0;
            tInterfaceSonar::GetRecord108(&preset);
            tInterfaceSonar::GetRecord5(preset, r5);
            tInterfaceSonar::GetRecord7(preset, r7);
        }));
    }
    bool Ticked(u8 kind) {
        const auto* box = static_cast<const tCheckBox*>(page->Control(page->IndexOf(kind)));
        return box && box->ticked;
    }

    tWndEMITest* page = nullptr;
};

TEST(EmiSwitches, TheFrequencySwitchesOnlyOnModelsWithTwoChannels) {
    const struct {
        u32 channels;
        u32 count;
        bool frequencies;
    } cases[] = {{1, 10, false}, {2, 12, true}, {0, 10, false}};
    for (const auto& c : cases) {
        u8 kinds[12] = {};
        const u32 n = EmiSwitchKinds(c.channels, kinds);
        EXPECT_EQ(n, c.count) << c.channels;
        bool seen = false;
        for (u32 i = 0; i < n; ++i) seen |= kinds[i] == kEmiUse50kHz || kinds[i] == kEmiUse200kHz;
        EXPECT_EQ(seen, c.frequencies) << c.channels;
        EXPECT_EQ(kinds[0], kEmiLcd);
        EXPECT_EQ(kinds[n - 1], kEmiMemoryTest);
    }
}

TEST_F(EmiPage, OpensWithTheStoredSettingsOnAOneChannelModel) {
    ASSERT_TRUE(OpenEmi());
    EXPECT_EQ(Utf8Of(page->title), "EMI");
    EXPECT_EQ(page->ControlCount(), 10);
    EXPECT_EQ(page->IndexOf(kEmiUse50kHz), -1);
    EXPECT_EQ(page->IndexOf(kEmiUse200kHz), -1);
    EXPECT_EQ(page->FocusedIndex(), 0);
    EXPECT_TRUE(page->DisplayOn());
    EXPECT_TRUE(Ticked(kEmiLcd));
    EXPECT_TRUE(Ticked(kEmiBacklight));
    EXPECT_TRUE(Ticked(kEmiPiezo));
    EXPECT_FALSE(Ticked(kEmiPlayNote));
    EXPECT_TRUE(Ticked(kEmiUart));
    EXPECT_FALSE(Ticked(kEmiMemoryTest));
    const auto* slider = static_cast<const tSlider*>(page->Control(page->IndexOf(kEmiBrightness)));
    EXPECT_EQ(slider->GetValue(), i16(StoredBrightness()));
    EXPECT_EQ(slider->minimum, 0);
    EXPECT_EQ(slider->maximum, 10);
}

TEST_F(EmiPage, BacklightOffAndOnAgainRestoresTheBrightnessAndTheKeysWaitMeanwhile) {
    ASSERT_TRUE(OpenEmi());
    // One release of Left steps the slider by one, and the display takes it.
    ASSERT_TRUE(FocusKind(kEmiBrightness));
    const u16 start = StoredBrightness();
    ASSERT_GE(start, 2);
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(StoredBrightness(), start - 1);
    EXPECT_FALSE(static_cast<const tSlider*>(page->FocusedControl())->editMode);
    ASSERT_TRUE(Tap("LEFT"));
    ASSERT_TRUE(Tap("RIGHT"));
    const u16 chosen = u16(start - 1);
    EXPECT_EQ(StoredBrightness(), chosen);

    ASSERT_TRUE(FocusKind(kEmiBacklight));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(StoredBrightness(), 0);
    EXPECT_FALSE(page->DisplayOn());
    EXPECT_EQ(page->SavedBrightness(), i16(chosen));
    // With the display off the arrows do nothing.
    const i32 focused = page->FocusedIndex();
    ASSERT_TRUE(Tap("DOWN"));
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(page->FocusedIndex(), focused);
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(StoredBrightness(), chosen);
    EXPECT_TRUE(page->DisplayOn());
}

TEST_F(EmiPage, TheSonarAndFrequencySwitchesWriteRecordsSevenAndFive) {
    ASSERT_TRUE(OpenEmi("FF210"));
    EXPECT_EQ(page->ControlCount(), 12);
    tSonarRecord5 r5;
    tSonarRecord7 r7;
    StoredSonar(&r5, &r7);
    EXPECT_EQ(Ticked(kEmiSonar), r7.sonarOn != 0);
    EXPECT_EQ(Ticked(kEmiUse50kHz), r5.b == 1);
    EXPECT_EQ(Ticked(kEmiUse200kHz), r5.b == 0);

    ASSERT_TRUE(FocusKind(kEmiSonar));
    const bool sonarWas = Ticked(kEmiSonar);
    ASSERT_TRUE(Tap("ENTER"));
    StoredSonar(&r5, &r7);
    EXPECT_EQ(r7.sonarOn != 0, !sonarWas);

    // Ticking 50 kHz stores 1, and the 200 kHz switch follows (the options changed).
    ASSERT_TRUE(FocusKind(kEmiUse50kHz));
    if (Ticked(kEmiUse50kHz)) {
        ASSERT_TRUE(Tap("ENTER"));
    }
    ASSERT_TRUE(Tap("ENTER"));
    StoredSonar(&r5, &r7);
    EXPECT_EQ(r5.b, 1u);
    EXPECT_FALSE(Ticked(kEmiUse200kHz));
    ASSERT_TRUE(FocusKind(kEmiUse200kHz));
    ASSERT_TRUE(Tap("ENTER"));
    StoredSonar(&r5, &r7);
    EXPECT_EQ(r5.b, 0u);
    EXPECT_FALSE(Ticked(kEmiUse50kHz));
}

TEST_F(EmiPage, PlayNoteFollowsItsSwitch) {
    ASSERT_TRUE(OpenEmi());
    ASSERT_TRUE(FocusKind(kEmiPlayNote));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_TRUE(page->NotePlaying());
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_FALSE(page->NotePlaying());
}

TEST_F(EmiPage, TheMemoryTestRunsOnEveryRedrawAndAHealthyHeapOpensNoFailureBox) {
    ASSERT_TRUE(OpenEmi());
    ASSERT_TRUE(FocusKind(kEmiMemoryTest));
    const u32 heapBefore = unit.HeapInUse();
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(page->MemoryTestOn());
    for (int second = 0; second < 10; ++second) {
        // Each key asks for a redraw.
        ASSERT_TRUE(Tap("UP"));
        ASSERT_TRUE(unit.RunFor(1000));
        ASSERT_EQ(FocusedPopupBox(), nullptr) << second;
    }
    EXPECT_GE(page->MemoryTestsRun(), 10u);
    EXPECT_EQ(page->FailuresShown(), 0u);
    // The blocks it held are back.
    EXPECT_LT(unit.HeapInUse(), heapBefore + 64 * 1024);
}

// The fill runs while other blocks' words hold test values: no task may run meanwhile.
u32 gFills = 0;
u32 gFillsUnlocked = 0;
i32 CountingLockedFills() {
    ++gFills;
    if (!KernelLockHeldByMe()) ++gFillsUnlocked;
    return i32(gFills);
}

TEST_F(EmiPage, TheHeapTestFillsUnderTheKernelLockAndPasses) {
    ASSERT_TRUE(Boot());
    gFills = gFillsUnlocked = 0;
    tEmiMemoryResult result;
    result.passed = false;
    ASSERT_TRUE(unit.RunOnTask([&] { result = RunEmiMemoryTest(&CountingLockedFills); }));
    EXPECT_TRUE(result.passed);
    // Two passes over the 1 MB buffer, less the test words that lie in it.
    EXPECT_GE(gFills, 2u * 262144u - 48u);
    EXPECT_EQ(gFillsUnlocked, 0u);
}

TEST_F(EmiPage, Picture) {
    ASSERT_TRUE(OpenEmi());
    ASSERT_TRUE(unit.RunFor(200));
    // Rows of 24 pixels every 29 from y 35 (title row 25, two margins of 5), the boxes
    // (22 pixels) at the right end of x 10 .. 469. Ink inside a ticked box, none in a clear
    // one; the window's light grey face (grey 11) below the last row.
    auto inkInBox = [&](int row) {
        const int centre = 35 + 29 * row + 12;
        int ink = 0;
        for (int y = centre - 6; y <= centre + 6; ++y)
            for (int x = 452; x <= 465; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkInBox(1), 5);  // LCD Module
    EXPECT_EQ(inkInBox(5), 0);  // Play Note
    EXPECT_GT(inkInBox(8), 5);  // Sonar
    EXPECT_EQ(inkInBox(9), 0);  // Memory Test
    for (int x : {5, 240, 474}) EXPECT_EQ(unit.LcdPixel(x, 450), 11) << x;
    EXPECT_TRUE(unit.LcdMatchesGolden("emi"));
}

} // namespace
