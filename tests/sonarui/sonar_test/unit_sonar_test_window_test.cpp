// The sonar test window on a whole unit: opening in either mode, the steps the keys walk,
// what each step applies, leaving, the duty slider, the limits, the calibration question
// and the digital test.
#include "sonar_test_fixture.h"

#include "controls/slider/slider.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"

#include <set>
#include <vector>

namespace {

// These tests boot a unit, open the sonar test window and drive it with keys, then read the
// effects back from the server's ping parameters, the sonar records, the board words, the counting
// port and the LCD. Opened through the factory the window stays on its first step; opened as the
// tuning form it walks the step table. Keys go to whatever has the focus, so Window() is null once
// the window has closed. Board words and the supply voltage outlive a boot, so a test that changes
// them puts them back at its end.
TEST_F(SonarTestWindowTest, ExitInTestModeLeavesTheFactorySequenceAlone) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenTestMode());
    tWndSonarTest* w = Window();
    EXPECT_FALSE(w->TuningMode());
    EXPECT_EQ(Text(w->title), "Sonar Test: 200 kHz");
    EXPECT_EQ(FixedParameters(), 1);
    EXPECT_EQ(Record7().sonarOn, 1);
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(port.nextTests, 0);
    // Leaving lets the sonar ping freely again and switches it off.
    EXPECT_EQ(FixedParameters(), 0);
    EXPECT_EQ(Record7().sonarOn, 0);
}

TEST_F(SonarTestWindowTest, ExitAndPagesInTuningModeGoOnWithTheNextTestOnce) {
    for (const char* key : {"EXIT", "PAGES"}) {
        SCOPED_TRACE(key);
        // The port lives through both passes, so without this reset the second key would find the
        // first key's count.
        port.nextTests = 0;
        ASSERT_TRUE(BootTuning());
        EXPECT_EQ(Text(Window()->title), "Sonar Tuning: 200 kHz");
        // Held for 300 rather than tapped, which leaves time for a key repeat; the next test must
        // still be requested only once.
        ASSERT_TRUE(unit.Click(key, 300));
        ASSERT_TRUE(unit.RunFor(100));
        EXPECT_EQ(Window(), nullptr);
        EXPECT_EQ(port.nextTests, 1);
        EXPECT_EQ(FixedParameters(), 0);
    }
}

TEST_F(SonarTestWindowTest, UpAndDownWalkTheStepsInTuningModeOnly) {
    ASSERT_TRUE(BootTuning());
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(Window()->StepIndex(), 31);
    EXPECT_EQ(Text(Window()->title), "455 kHz No PA, Max (100%): ");
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_EQ(Window()->StepIndex(), 0);
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_EQ(Text(Window()->title), "Sonar Tuning: 50 kHz");
    // Frequencies are indices here: 0 is 200 kHz and 1 is 50 kHz.
    EXPECT_EQ(LastPing().frequency, 1u);
    ASSERT_TRUE(Tap("EXIT"));

    // The unit is still the one started for tuning. The way the window is opened decides whether
    // Up and Down walk, not the start mode.
    ASSERT_TRUE(OpenTestMode());
    for (const char* key : {"UP", "DOWN", "DOWN"}) {
        ASSERT_TRUE(Tap(key));
        EXPECT_EQ(Window()->StepIndex(), 0) << key;
    }
    EXPECT_EQ(LastPing().frequency, 0u);
}

TEST_F(SonarTestWindowTest, AModelWithout455And800NeverShowsTheirSteps) {
    // This model has 200, 50 and 83 kHz.
    ASSERT_TRUE(BootTuning("FF240"));
    ASSERT_TRUE(Tap("UP"));
    EXPECT_EQ(Window()->StepIndex(), 29);
    EXPECT_EQ(Text(Window()->title), "83 kHz No PA, Max (100%): ");
    std::set<u32> shown;
    // 32 taps equal the full table, so they make more than one turn through the 19 supported steps
    // (32 less the 13 listed below). The set drops the repeats.
    for (int i = 0; i < 32; ++i) {
        ASSERT_TRUE(Tap("DOWN"));
        shown.insert(Window()->CurrentStepId());
        // Indices 3 and 4 are 455 and 800 kHz, so a ping at either would mean an unsupported step
        // was applied.
        EXPECT_LT(LastPing().frequency, 3u);
    }
    for (u32 id : {3u, 4u, 17u, 18u, 19u, 20u, 21u, 22u, 23u, 24u, 26u, 30u, 31u}) EXPECT_EQ(shown.count(id), 0u) << id;
    EXPECT_EQ(shown.size(), 19u);
}

TEST_F(SonarTestWindowTest, WithoutASupportedFrequencyNothingIsApplied) {
    // No model row matches this name: the unit has none of the five frequencies.
    ASSERT_TRUE(Boot("NoSonarModel"));
    // Both values are taken before the form opens. BootTuning would open it during the start, too
    // late to learn what was there before.
    const tSonarPingParameters before = LastPing();
    const tSonarRecord7 stored = Record7();
    ASSERT_TRUE(OpenTuning());
    tWndSonarTest* w = Window();
    EXPECT_FALSE(w->HasSteps());
    EXPECT_EQ(Text(w->title), "Sonar Test");
    for (const char* key : {"UP", "DOWN", "MENU", "ENTER"}) ASSERT_TRUE(Tap(key));
    ASSERT_TRUE(unit.RunFor(300));
    EXPECT_EQ(FixedParameters(), 0);
    EXPECT_EQ(LastPing().mode, before.mode);
    EXPECT_EQ(LastPing().frequency, before.frequency);
    // No grid: the first grid column and row show the window's face.
    const u8 face = unit.LcdPixel(100, 300);
    EXPECT_EQ(unit.LcdPixel(20, 300), face);
    EXPECT_EQ(unit.LcdPixel(100, 49), face);
    ASSERT_TRUE(Tap("EXIT"));
    EXPECT_EQ(Window(), nullptr);
    // Having no steps does not stop the factory sequence: Exit still asks for the next test.
    EXPECT_EQ(port.nextTests, 1);
    EXPECT_EQ(Record7(), stored);
}

TEST_F(SonarTestWindowTest, ApplyingAStepWritesTheTestRecords) {
    ASSERT_TRUE(Boot());
    tSonarRecord7 stored;
    ASSERT_TRUE(unit.RunOnTask([&] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tInterfaceSonar::GetRecord7(preset, &stored);
        for (u32 channel = 0; channel < 2; ++channel) {
            // The first word differs per channel (10 and 11), so finding 25 in both later proves
            // that both were written. 41 and 42 must survive, which shows that the step changes
            // one word and keeps the rest.
            tInterfaceSonar::SetRecord94({channel, preset}, tSonarRecord94{{u16(10 + channel), 41, 42}});
            // Filled with values other than the defaults, so that the reset to an empty record can
            // be seen.
            tInterfaceSonar::SetRecord6({channel, preset}, tSonarRecord6{1, 7, 9}, 0);
        }
    }));
    ASSERT_TRUE(OpenTestMode());
    const tSonarRecord7 r7 = Record7();
    EXPECT_EQ(r7.sonarOn, 1);
    EXPECT_EQ(r7.chartSpeed, 8);
    EXPECT_EQ(r7.rangeStart, 0.0f);
    EXPECT_EQ(r7.rangeEnd, 60.0f);
    EXPECT_EQ(r7.flag, 0);
    // Ping speed is compared with the stored record because applying a step leaves it alone,
    // unlike the range and chart speed above.
    EXPECT_EQ(r7.pingSpeed, stored.pingSpeed);
    ASSERT_TRUE(unit.RunOnTask([&] {
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        for (u32 channel = 0; channel < 2; ++channel) {
            tSonarRecord6 r6;
            tInterfaceSonar::GetRecord6({channel, preset}, &r6);
            EXPECT_EQ(r6, tSonarRecord6{}) << channel;
            tSonarRecord94 r94;
            tInterfaceSonar::GetRecord94({channel, preset}, &r94);
            EXPECT_EQ(r94, (tSonarRecord94{{25, 41, 42}})) << channel;
        }
        u32 transducer = 0;
        tInterfaceSonar::GetRecord72(&transducer);
        EXPECT_EQ(transducer, 7u);
    }));
    EXPECT_EQ(FixedParameters(), 1);
    EXPECT_EQ(ServerValue(&tSonarServer::tuningFlag), 1);
}

// One stop of the walk. The count of Down taps is relative to the row before, so the rows depend
// on their order: 0, 3 and 2 taps lead to step 5, the first Max step. Inserting or removing a row
// shifts all later ones.
struct tAppliedPing {
    int downs;
    const char* title;
    tExpectedPing ping;
};

TEST_F(SonarTestWindowTest, EachGroupAppliesItsPingParameters) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenTestMode());
    // Test mode's tuning step.
    ExpectPing(LastPing(), {0, 200, 50, 72, 100});
    // The same 200 kHz step is applied again in tuning mode, where the first row expects 100 and
    // 20 in place of test mode's 50 and 72.
    ASSERT_TRUE(Tap("EXIT"));

    ASSERT_TRUE(OpenTuning());
    const tAppliedPing steps[] = {
        {0, "Sonar Tuning: 200 kHz", {0, 200, 100, 20, 100}},
        {3, "Sonar Tuning: 800 kHz", {4, 25, 15, 20, 100}},
        {2, "200 kHz Max (100%)", {0, 200, 100, 20, 100}},
        {1, "200 kHz Max Diag. (80%)", {0, 200, 50, 20, 80}},
        {1, "200 kHz MidRange (40%)", {0, 200, 50, 20, 40}},
        {1, "200 kHz MinRange (0%)", {0, 200, 50, 20, 0}},
        {12, "800 kHz MinRange (0%)", {4, 25, 50, 20, 0}},
        {5, "Sonar Test Mode : Digital", {0, 200, 50, 20, 100}},
        {2, "200 kHz No PA, Max (100%): ", {0, 0, 100, 20, 100}},
        {1, "50 kHz No PA, Max (100%): ", {1, 0, 200, 20, 100}},
    };
    for (const tAppliedPing& s : steps) {
        ASSERT_TRUE(TapTimes("DOWN", s.downs));
        SCOPED_TRACE(s.title);
        EXPECT_EQ(Text(Window()->title), s.title);
        ExpectPing(LastPing(), s.ping);
    }
}

TEST_F(SonarTestWindowTest, LimitsEditedPastTheirRangeReachTheSonarUnchanged) {
    ASSERT_TRUE(BootTuning());
    // Eight Downs from step 0 pass the five tuning steps and the Max, Max Diag. and MidRange steps
    // of 200 kHz.
    ASSERT_TRUE(TapTimes("DOWN", 8));
    EXPECT_EQ(Text(Window()->title), "200 kHz MinRange (0%)");
    // Without the read-out list Left and Right leave the limits.
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(LastPing().sensitivity, 0);
    ASSERT_TRUE(Tap("ZOUT"));
    EXPECT_TRUE(Window()->ReadoutsShown());
    ASSERT_TRUE(TapTimes("LEFT", 3));
    // The limit is looked up by frequency 0 and column 3, the MinRange column. Three taps from 0
    // give -3, which is not held at 0.
    EXPECT_EQ(Window()->Limit(0, 3), -3);
    EXPECT_EQ(LastPing().sensitivity, -3);
    EXPECT_EQ(Text(Window()->title), "200 kHz MinRange (-3%)");
    // Up to the Max step: 100 and on past it.
    ASSERT_TRUE(TapTimes("UP", 3));
    ASSERT_TRUE(TapTimes("RIGHT", 2));
    EXPECT_EQ(LastPing().sensitivity, 102);
    EXPECT_EQ(Text(Window()->title), "200 kHz Max (102%)");
    ASSERT_TRUE(Tap("ZOUT"));
    EXPECT_FALSE(Window()->ReadoutsShown());
}

TEST_F(SonarTestWindowTest, TheDutySliderShowsItsWordClampedAndWritesItOnlyOnceMoved) {
    // The test needs a word above the slider's top of 240, otherwise there would be nothing to
    // clamp.
    ASSERT_EQ(GetBoardWord(1), 270);
    const u16 word0 = GetBoardWord(0);
    ASSERT_TRUE(BootTuning());
    ASSERT_TRUE(Tap("MENU"));
    EXPECT_TRUE(Window()->DutyMode());
    EXPECT_EQ(Text(Window()->title), "Sonar Tuning: 200 kHz duty=46");
    ASSERT_TRUE(Tap("DOWN"));
    const tSlider* duty = static_cast<const tSlider*>(Window()->Control(kSonarTestDutySlider));
    EXPECT_EQ(duty->GetValue(), 240);
    EXPECT_EQ(Text(Window()->title), "Sonar Tuning: 50 kHz duty=240");
    // Showing 240 must not store 240: walking past a frequency leaves its board word as it was.
    EXPECT_EQ(GetBoardWord(1), 270);
    // The move counts from the clamped 240 and not from the stored 270, so the first write is 239.
    ASSERT_TRUE(Tap("LEFT"));
    EXPECT_EQ(GetBoardWord(1), 239);
    EXPECT_EQ(Text(Window()->title), "Sonar Tuning: 50 kHz duty=239");
    EXPECT_EQ(GetBoardWord(0), word0);
    SetBoardWord(1, 270);
}

// Test mode shows the slider in edit mode on its tuning step: Left and Right move it.
TEST_F(SonarTestWindowTest, TestModeMovesTheDutySliderItShows) {
    const u16 word0 = GetBoardWord(0);
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenTestMode());
    ASSERT_TRUE(TapTimes("LEFT", 2));
    EXPECT_EQ(GetBoardWord(0), word0 - 2);
    ASSERT_TRUE(Tap("RIGHT"));
    EXPECT_EQ(GetBoardWord(0), word0 - 1);
    // The slider moved without Enter having switched adjust mode on.
    EXPECT_FALSE(Window()->AdjustMode());
    // Held, Right repeats every 200 ms.
    unit.Press("RIGHT");
    ASSERT_TRUE(unit.RunFor(700));
    unit.Release("RIGHT");
    ASSERT_TRUE(unit.Idle());
    // Starting from word0 - 1, the press adds one and the repeats within 700 ms add two or three,
    // depending on timing, which gives word0 + 2 or word0 + 3.
    EXPECT_GE(GetBoardWord(0), word0 + 2);
    EXPECT_LE(GetBoardWord(0), word0 + 3);
    SetBoardWord(0, word0);
}

TEST_F(SonarTestWindowTest, EnterOnATuningStepCalibratesOrResetsOnlyWithTheReadoutList) {
    ASSERT_TRUE(BootTuning());
    // With the read-out list hidden, Enter switches adjust mode on, and moving to another step
    // switches it off again.
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_TRUE(Window()->AdjustMode());
    EXPECT_EQ(PopupBox(), nullptr);
    ASSERT_TRUE(Tap("DOWN"));
    EXPECT_FALSE(Window()->AdjustMode());
    ASSERT_TRUE(Tap("ZOUT"));
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_NE(PopupBox(), nullptr);
    EXPECT_EQ(Text(PopupBox()->title), "Calibrate Sonar");
    // The box has the focus now, so this Enter answers it with the preselected choice, which
    // calibrates. In the next round Right first moves to the other choice, the offset reset.
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(port.calibrations, 1);
    // The request carries the frequency of the step on show, 50 kHz after the single Down.
    EXPECT_EQ(port.frequency, 1u);
    EXPECT_EQ(port.values[0], 2096);
    EXPECT_EQ(port.values[1], 2032);
    ASSERT_TRUE(Tap("ENTER"));
    ASSERT_TRUE(Tap("RIGHT"));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(port.resets, 1);
    EXPECT_EQ(port.values[0], 2047);
    // A transmit step asks nothing.
    ASSERT_TRUE(TapTimes("DOWN", 4));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(PopupBox(), nullptr);
    EXPECT_FALSE(Window()->AdjustMode());
}

// The digital step runs its test a second after it is applied: the supply the board
// reports decides whether the voltage is what fails.
TEST_F(SonarTestWindowTest, TheDigitalTestAtAHealthyAndALoweredSupply) {
    struct tCase {
        i32 supply;
        const char* voltageLine;
        bool voltageFails;
    };
    for (const tCase& c : {tCase{kBoardSupplyVoltage, "\n135 Voltage\n", false}, tCase{1170, "\n117 Voltage\n", true}}) {
        SCOPED_TRACE(c.supply);
        // Set before the boot so that the unit runs on this supply from its start. The value is in
        // hundredths of a volt: 1170 is 11.7 V, which the message prints as 117.
        SetBoardSupplyVoltage(c.supply);
        ASSERT_TRUE(BootTuning());
        // Seven Ups from step 0 wrap round the 32 entries to step 25, the first digital one.
        ASSERT_TRUE(TapTimes("UP", 7));
        EXPECT_EQ(Text(Window()->title), "Sonar Test Mode : Digital");
        EXPECT_TRUE(Window()->DigitalTestPending());
        // The waits of 500 and then 800 lie on either side of the one second delay: no box yet,
        // then a box.
        ASSERT_TRUE(unit.RunFor(500));
        EXPECT_EQ(PopupBox(), nullptr);
        ASSERT_TRUE(unit.RunFor(800));
        ASSERT_NE(PopupBox(), nullptr);
        EXPECT_EQ(Text(PopupBox()->title), "Error");
        const std::string message = Text(PopupBox()->Text());
        EXPECT_NE(message.find(c.voltageLine), std::string::npos) << message;
        // The box appears at both supplies because another reading fails as well. Only the low
        // supply puts the voltage on the first line, since the last failure names the message.
        EXPECT_EQ(message.starts_with("Voltage out of spec\n"), c.voltageFails) << message;
        // Once: closing the box brings no other.
        ASSERT_TRUE(Tap("ENTER"));
        // Longer than the delay, so a second run of the test would have shown its box by now.
        ASSERT_TRUE(unit.RunFor(1500));
        EXPECT_EQ(PopupBox(), nullptr);
        EXPECT_NE(Window(), nullptr);
        // Ends this unit so that the next pass boots afresh with its own supply.
        unit.ShutDown();
    }
    SetBoardSupplyVoltage(kBoardSupplyVoltage);
}

// Zoom In on the digital page takes the analog temperature calibration only while both
// temperatures read what the fixture feeds (about 99 and 10 degrees in the user's units).
TEST_F(SonarTestWindowTest, ZoomInTakesTheAnalogTemperatureCalibrationInsideItsWindow) {
    ASSERT_TRUE(BootTuning());
    ASSERT_TRUE(TapTimes("UP", 7));
    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); }));
    // The waits in this test add up to 400, well short of the second after which the digital
    // test's box could take the keys.
    ASSERT_TRUE(unit.RunFor(300));
    // The scene's 10 degrees Celsius read 50 degrees Fahrenheit: refused.
    ASSERT_TRUE(Tap("ZIN"));
    EXPECT_FALSE(Window()->AnalogTempCalibrated());
    // 37.2 and -12.2 degrees Celsius: 99 and 10 degrees Fahrenheit.
    ASSERT_TRUE(unit.RunOnTask([] {
        // Instance 0 feeds temperature 1 and instance 11 temperature 2. Values are stored in
        // Celsius: 37.2 x 1.8 + 32 is 98.96 and -12.2 x 1.8 + 32 is 10.04, both within the 0.1
        // allowed below.
        for (const auto& [instance, celsius] : {std::pair<u8, f64>{0, 37.2}, std::pair<u8, f64>{11, -12.2}}) {
            tDeviceDataIdent ident;
            ident.data.datatype = kDataTemperature;
            ident.data.datainstance = instance;
            // The device is derived from the data's own source class, so it is filled in only
            // after the type and instance are set.
            ident.device = DeviceIdentOfClass(SourceClassOf(ident.data));
            StoreDataValue(ident, celsius);
        }
        tPackageEventGenerator().RedrawEvent(1);
    }));
    ASSERT_TRUE(unit.Idle());
    EXPECT_NEAR(Window()->Readings().temp1, 99.0f, 0.1f);
    EXPECT_NEAR(Window()->Readings().temp2, 10.0f, 0.1f);
    ASSERT_TRUE(Tap("ZIN"));
    EXPECT_TRUE(Window()->AnalogTempCalibrated());
    ASSERT_TRUE(unit.RunFor(100));
    // "Analog Temp Calibrated" at (10, 450).
    int ink = 0;
    for (int y = 450; y < 466; ++y)
        for (int x = 10; x < 200; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
    // Counting black pixels shows that text was drawn there without tying the test to exact glyph
    // shapes.
    EXPECT_GT(ink, 50);
}

} // namespace
