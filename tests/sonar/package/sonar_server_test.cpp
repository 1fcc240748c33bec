// The sonar server as its operations and settings hand-overs leave it, run from the test
// thread before any kernel runs.
#include "sonar_package_fixture.h"

#include "sonar/records/sonar_record_io.h"
#include "sonar/server/sonar_simulation.h"

namespace sonar_server_test {

using namespace sonartest;

namespace {

// Each test drives the server through tInterfaceSonar and then reads the server's own fields, so
// it checks what reaches the running server as well as what a call returns. Records that the
// server is to read are put in place with StoreRecord before the call that reads them. The
// simulation tests compare two states that can differ: server.simulation, which is what runs, and
// the stored setting that this helper reads back through GetSimulation. HookLog is compared whole,
// so an unexpected or repeated notification fails a test too.
tSonarSimulation StoredSimulation() {
    tSonarSimulation v;
    tInterfaceSonar::GetSimulation(&v.simulate, &v.fileIndex, &v.third);
    return v;
}

} // namespace

TEST_F(SonarServerTest, ConstructionValues) {
    for (const tPingRow& row : server.pingRow) {
        EXPECT_EQ(row.first, 300u);
        EXPECT_EQ(row.interval, 200u);
        EXPECT_EQ(row.third, 150u);
        EXPECT_EQ(row.tableValue, 0u);
        EXPECT_EQ(row.scale, 20u);
        EXPECT_EQ(row.measuredSensitivity, 100u);
        EXPECT_EQ(row.automaticSensitivity, 100u);
        EXPECT_EQ(row.automaticWord, 100u);
    }
    EXPECT_EQ(server.columnReady, 1);
    EXPECT_EQ(server.running, 1);
    EXPECT_EQ(server.simulation.on, 0u);
    EXPECT_EQ(server.WindowFlag(), 0);
    EXPECT_EQ(server.readings.Depths(), tSonarDepths{});
    EXPECT_EQ(server.sourceBlock, (tSonarSourceBlock{{0, 10, 0, 0}, {0, 0}}));
    EXPECT_EQ(server.Mailbox(), kNoMailbox);
    // Starts at 0 so that the 255 below can only have been written by the call.
    u8 state = 0;
    EXPECT_EQ(tInterfaceSonar().GetStateByte(&state), 0u);
    EXPECT_EQ(state, 255);
}

// The preset record holds 5, and the receiver and range records are stored under key 5, so a
// server that stayed on another preset would not find the receiver values.
TEST_F(SonarServerTest, InitialisationTakesThePresetsRecordFiveButRecordSevensDefaults) {
    tPackedOptions preset;
    preset << u32(5);
    StoreRecord(kSonarPresetRecord, 0, preset);
    tSonarRecord5 stored = DefaultRecord5(5);
    stored.b = 3;
    stored.e = 1;
    tPackedOptions receiver;
    EncodeRecord5(stored, receiver);
    StoreRecord(kSonarReceiverRecord, 5, receiver);
    tSonarRecord7 range = DefaultRecord7(5);
    // Differs from the default end of 100 on purpose: had the server read this record, the scale
    // below would be 240 / 1920 = 0.125 instead of 100 / 1920, about 0.052.
    range.rangeEnd = 240.0f;
    tPackedOptions rangeBytes;
    EncodeRecord7(range, rangeBytes);
    StoreRecord(kSonarRangeRecord, 5, rangeBytes);

    server.Initialise();

    EXPECT_EQ(server.presetIndex, 5u);
    EXPECT_EQ(server.record5, stored);
    EXPECT_EQ(server.record7, DefaultRecord7(5)) << "the stored record 7 is not read";
    EXPECT_FLOAT_EQ(server.rangePerSample, 100.0f / 1920.0f);
    // No record 6 is stored for either channel, so both must hold the defaults of preset 5.
    for (u32 c = 0; c < 2; ++c) {
        EXPECT_EQ(server.record6[c], DefaultRecord6(5));
        for (const tSampleHistory& h : server.sampleHistory[c]) {
            EXPECT_EQ(h.Mode(), 3u) << "record 5's e selects mode 3";
            EXPECT_FLOAT_EQ(h.RangeBottom(), 100.0f);
            EXPECT_TRUE(h.SuppressionFirstPass());
        }
    }
    EXPECT_EQ(server.simulation.on, 0u);
}

TEST_F(SonarServerTest, RecordSettersHandTheirValuesToTheServer) {
    server.Initialise();
    tSonarRecord5 receiver{1, 3, 4, 0, 0, 0};
    tInterfaceSonar::SetRecord5(0, receiver, 0);
    EXPECT_EQ(server.record5, receiver);

    tSonarRecord7 range{1, 7, 10.0f, 58.4f, 0, 0.5f};
    tInterfaceSonar::SetRecord7(0, range, 0);
    EXPECT_EQ(server.record7, range);
    // The scale follows the span and not the end of the range: 58.4 - 10 = 48.4 over 1920.
    EXPECT_FLOAT_EQ(server.rangePerSample, 48.4f / 1920.0f);

    tSonarRecord6 gain{0, 4, 2};
    // The key is channel 1 of preset 0. Channel 0 is checked below to have kept its defaults, so
    // the setter must touch only the channel it names.
    tInterfaceSonar::SetRecord6({1, 0}, gain, 0);
    EXPECT_EQ(server.record6[1], gain);
    EXPECT_EQ(server.sampleHistory[1][0].Mode(), 2u) << "the charts were rebuilt";
    // The top of 10 comes from the record 7 set earlier, so the rebuild takes up the range the
    // server holds at that moment.
    EXPECT_FLOAT_EQ(server.sampleHistory[1][0].RangeTop(), 10.0f);
    EXPECT_EQ(server.record6[0], DefaultRecord6(0));

    tSonarRecord94 words{{10, 20, 30}};
    tInterfaceSonar::SetRecord94({0, 0}, words);
    EXPECT_EQ(server.record94[0], words);

    // The refresh below looks up record 77 by the server's preset, so the move to preset 6 and the
    // storing under key 6 must both come before it.
    tInterfaceSonar::SetRecord108(6, 0);
    EXPECT_EQ(server.presetIndex, 6u);
    tSonarRecord77 limits = DefaultRecord77();
    limits.sensitivity[4] = 42;
    tPackedOptions limitBytes;
    EncodeRecord77(limits, limitBytes);
    StoreRecord(kSonarLimitsRecord, 6, limitBytes);
    tInterfaceSonar::RefreshPresetParameters();
    EXPECT_EQ(server.limits, limits) << "record 77 of the server's preset";
    EXPECT_EQ(server.limitsChanged, 1);

    tSonarRecord16 bytes{{1, 2, 3, 4, 5, 6, 7}};
    tInterfaceSonar::SetRecord16(bytes);
    EXPECT_EQ(server.record16, bytes);

    tSonarPalette palette;
    palette.index = 2;
    palette.rgb[9][1] = 200;
    tInterfaceSonar::SetRecord73(palette);
    EXPECT_EQ(server.palette, palette);
    tSonarColourTable colours;
    colours.a[0] = 4;
    tInterfaceSonar::SetColourTable(0, colours);
    EXPECT_EQ(server.colourTable, colours);

    tInterfaceSonar::SetRecord72(3, 0); // "Generic 50Hz": frequencies 0 and 2
    EXPECT_EQ(server.transducer.transducerId, 3u);
    // All the setters above together may leave only this one entry.
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"options changed"}));
}

// The objects hold no subscriptions or settings of their own; whatever one of them changes, the
// other finds changed.
TEST_F(SonarServerTest, TwoInterfaceObjectsReachOneServer) {
    const tMailboxId box{7, 3};
    tInterfaceSonar first;
    tInterfaceSonar second;
    EXPECT_TRUE(first.AddDepthClient(1, box));
    EXPECT_TRUE(second.AddDepthClient(2, box));
    EXPECT_EQ(server.lists.List(tSonarNotice::NewDepth).Count(), 2);
    EXPECT_TRUE(first.RemoveDepthClient(2, box)) << "the entry the other object made";
    // The entry is already gone, so a second removal fails whichever object asks.
    EXPECT_FALSE(second.RemoveDepthClient(2, box));
    second.SetFixedPingParameters(1);
    EXPECT_EQ(server.fixedParameters, 1);
    tSonarSettings9 alarms{{20.0f, 40.0f, 0, 0}, {1, 0, 0, 0}};
    first.SetSettings9(alarms);
    EXPECT_EQ(server.settings9, alarms);
}

// Both lists are filled in the same loop and each takes three entries, so the limit counts per
// list and not over the whole server.
TEST_F(SonarServerTest, SubscriptionListsHoldThreeEntries) {
    tInterfaceSonar sonar;
    const tMailboxId box{7, 3};
    for (u16 code = 0; code < 3; ++code) {
        EXPECT_TRUE(sonar.AddSensitivityClient(code, box));
        EXPECT_TRUE(sonar.AddRangeCellClient(code, box, 240, 0));
    }
    EXPECT_FALSE(sonar.AddSensitivityClient(3, box));
    EXPECT_FALSE(sonar.AddRangeCellClient(3, box, 240, 0));
    // Code 0 with this mailbox stands in two other lists, but a removal searches only its own
    // list, and the temperature list is empty.
    EXPECT_FALSE(sonar.RemoveTemperatureClient(0, box));
    EXPECT_TRUE(sonar.RemoveRangeCellClient(1, box));
}

TEST_F(SonarServerTest, ChartOperationsRefuseUntilChartViewsExist) {
    tInterfaceSonar sonar;
    tHandle none;
    EXPECT_EQ(sonar.CreateChartView({}, &none), 1);
    // Starts at 9 so that the 0 below shows that the call writes its output even when there is no
    // view.
    u8 byte = 9;
    sonar.GetChartViewByte(none, &byte);
    EXPECT_EQ(byte, 0);
    tChartColumnValue value{7, 1.0f};
    // The failure is reported twice: by the -1 and by valueByte, which goes from 7 to 0.
    EXPECT_EQ(sonar.QueryChartView(none, 0, &value), -1);
    EXPECT_EQ(value.valueByte, 0);
    u8 refused = 0;
    // The indexes run from 0 to 2, so 3 is the first one past the end.
    sonar.StepSensitivity(3, 0, 5, 0, &refused);
    EXPECT_EQ(refused, 1) << "a channel has three sensitivities";
    EXPECT_EQ(sonar.SelectRecordedFile(1), 0u) << "no chart looked at";
}

// Record 8 as the server applies it: the demo feature, an unchanged request and a refused
// file.
TEST_F(SonarServerTest, SimulationOnAndOffOnAModelWithoutTheDemoFeature) {
    tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1);
    EXPECT_EQ(server.simulation.on, 1u);
    EXPECT_TRUE(server.replay.On());
    EXPECT_TRUE(server.replay.BuiltInScene());
    EXPECT_EQ(server.simulation.forced, 0);

    // Set by hand so that the 0 below has to come from switching off.
    server.pendingColumn = 1;
    tInterfaceSonar::SetSimulation(0, kReplayBuiltInScene, 1);
    EXPECT_EQ(server.simulation.on, 0u);
    EXPECT_FALSE(server.replay.On());
    EXPECT_EQ(server.pendingColumn, 0) << "nothing pending while it stays off";
    EXPECT_TRUE(HookLog().empty());
}

TEST_F(SonarServerTest, TheFirstApplyBlocksPendingColumnsUnlessDemoModeIsOn) {
    for (u8 demoMode : {u8(0), u8(1)}) {
        SCOPED_TRACE(int(demoMode));
        // Only the first apply decides blockPending, so each pass needs a server that has applied
        // nothing yet, with record 85 stored before SetSimulation runs.
        RebuildSonarServerForTests();
        tPackedOptions record85;
        record85 << demoMode;
        StoreRecord(85, 0, record85);
        tInterfaceSonar::SetSimulation(0, kReplayBuiltInScene, 1);
        EXPECT_EQ(SonarServer().simulation.blockPending, demoMode == 0 ? 1 : 0);
    }
}

TEST_F(SonarServerTest, AnUnchangedRequestForTheSameFileIsIgnored) {
    {
        tKernelLockGuard g;
        // The fields are written directly and the replay is never started. If the request below
        // were carried out, the file would be refused and the simulation would go off with a hook
        // entry, so the unchanged state proves that it was ignored.
        server.simulation.on = 1;
        server.simulation.fileIndex = 5;
    }
    tInterfaceSonar::SetSimulation(1, 5, 1);
    EXPECT_EQ(server.simulation.on, 1u) << "not started again (the file would be refused)";
    EXPECT_EQ(server.simulation.fileIndex, 5u);
    EXPECT_TRUE(HookLog().empty());
}

// After a refusal the running state and the stored one part: the server goes back to the built-in
// scene's index, while the stored setting keeps file 7 with simulate at 0.
TEST_F(SonarServerTest, ARefusedFileStopsTheSimulationAndTellsTheGroupManager) {
    tInterfaceSonar::SetSimulation(1, 7, 0); // no such file
    EXPECT_EQ(server.simulation.on, 0u);
    EXPECT_EQ(server.simulation.fileIndex, kReplayBuiltInScene);
    EXPECT_EQ(StoredSimulation(), (tSonarSimulation{0, 7, 0})) << "record 8 says off, same file";
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"options changed"}));
}

class SonarDemoModel : public SonarServerTest {
protected:
    // Replaces the base SetUp without calling it, so FreshSonar alone has to prepare the server
    // for this model.
    void SetUp() override { FreshSonar(kDemoModel); }
};

// On this model a request for off turns into a forced simulation, and the forced flag is what
// makes the second request have no effect.
TEST_F(SonarDemoModel, SwitchingOffStartsTheBuiltInSceneAndIsThenIgnored) {
    tInterfaceSonar::SetSimulation(0, kReplayBuiltInScene, 1);
    EXPECT_EQ(server.simulation.on, 1u);
    EXPECT_EQ(server.simulation.forced, 1);
    EXPECT_TRUE(server.replay.BuiltInScene());

    tInterfaceSonar::SetSimulation(0, kReplayBuiltInScene, 1);
    EXPECT_EQ(server.simulation.on, 1u) << "off is ignored while forced";
    EXPECT_TRUE(server.replay.On());
}

// The stored setting says off while the server simulates, so on this model the stored byte does
// not tell whether a simulation runs.
TEST_F(SonarDemoModel, ARefusedFileFallsBackToTheBuiltInScene) {
    tInterfaceSonar::SetSimulation(1, 7, 1);
    EXPECT_EQ(server.simulation.on, 1u);
    EXPECT_EQ(server.simulation.fileIndex, kReplayBuiltInScene);
    EXPECT_TRUE(server.replay.BuiltInScene());
    EXPECT_EQ(StoredSimulation(), (tSonarSimulation{0, 7, 1}));
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"options changed"}));
}

TEST_F(SonarDemoModel, DemoModeAppliesRecordEightKeepingItsThirdByte) {
    // Stores 0 as the third byte, where the other tests of this model pass 1, so a demo mode that
    // wrote a 1 of its own would show. The forced scene runs from here on, so the last check alone
    // would not prove that ApplyDemoMode did anything.
    tInterfaceSonar::SetSimulation(0, kReplayBuiltInScene, 0);
    ApplyDemoMode(1);
    EXPECT_EQ(StoredSimulation().third, 0);
    EXPECT_EQ(StoredSimulation().simulate, 1);
    EXPECT_EQ(server.simulation.on, 1u);
}

} // namespace sonar_server_test
