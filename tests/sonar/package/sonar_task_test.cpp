// The Sonar task on the virtual clock: dispatch, the 50 ms tick's columns and notices,
// standby, and the column-ready hand-over.
#include "sonar_package_fixture.h"
#include "tests/sonar/replay/replay_fixture.h"

#include "windows/group_manager/group_manager_hooks.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace sonar_task_test {

using namespace sonartest;

TEST_F(SonarTaskTest, MessagesWithoutAHandlerChangeNothing) {
    StartSonar();
    const auto before = Read([](tSonarServer& s) { return std::make_tuple(s.running, s.columnReady, s.scrolledColumns); });
    struct tCase {
        u32 package;
        u16 id;
    };
    const tCase cases[] = {{kSonarPackageId, 5}, {kSonarPackageId, 10001}, {kSonarPackageId, 10018},
                           {kSonarPackageId, 71}, {kSonarPackageId, 9999}, {22, kMsgSNSetStandbyMode},
                           {22, kMsgSNScrollChart}};
    for (const tCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.package << "/" << c.id);
        tMessageRef<tMsgSNSetStandbyMode> m;
        ASSERT_TRUE(NewMessage(m, u8(1)));
        m->packageId = c.package;
        m->messageId = c.id;
        EXPECT_FALSE(DispatchSonarMessage(*m));
        // Ids from 10000 are requests, which only tasks post.
        OnTask([&] { tMailboxRegistry::Post(SonarServer().Mailbox(), m, 0); });
    }
    // A message of another class under a handled id is not read as that class.
    for (u16 id : {kMsgSNSetStandbyMode, kMsgSNSpeedUpdate, kMsgSNTemperatureUpdate, kMsgSNDepthUpdate}) {
        SCOPED_TRACE(testing::Message() << "bare message " << id);
        tMessageRef<> bare;
        ASSERT_TRUE(NewMessage(bare, kSonarPackageId, id));
        EXPECT_FALSE(DispatchSonarMessage(*bare));
        OnTask([&] { tMailboxRegistry::Post(SonarServer().Mailbox(), bare, 0); });
    }
    const auto after = Read([](tSonarServer& s) { return std::make_tuple(s.running, s.columnReady, s.scrolledColumns); });
    EXPECT_EQ(before, after);
    EXPECT_EQ(std::get<0>(after), 1) << "still running";
}

TEST_F(SonarTaskTest, SimulatedColumnsComeEverySeventyMillisecondsWithASensitivityNoticePerTick) {
    StartSonar();
    OnTask([&] {
        tInterfaceSonar sonar;
        sonar.AddDepthClient(1, Probe());
        sonar.AddSensitivityClient(2, Probe());
        sonar.AddRangeCellClient(3, Probe(), 240, 0);
        tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1);
    });
    TakeNotices();
    RunFor(1400);
    const std::vector<tMessageRef<>> got = TakeNotices();
    // Ping speed 0 in simulation: 30 + 2 x 20 ms per column, counted down by 50 ms ticks.
    EXPECT_NEAR(double(CountOf(got, kMsgSNNewDepth)), 1400.0 / 70.0, 1.0);
    // The first column after the settings change only settles the channel.
    EXPECT_EQ(CountOf(got, kMsgSNRangeCellUpdate) + 1, CountOf(got, kMsgSNNewDepth));
    EXPECT_EQ(CountOf(got, kMsgSNNewSensitivity), 1400u / 50u) << "one per tick";
    EXPECT_EQ(Read([](tSonarServer& s) { return s.pingRow[0].interval; }), 70u);
    for (const auto& m : got) {
        if (m->messageId != kMsgSNRangeCellUpdate) continue;
        const auto& cells = *static_cast<const tMsgSNRangeCellUpdate*>(m.Get());
        EXPECT_EQ(cells.sampleCount, 240);
        // The cells are the surface row and the drawn bottom's row, scaled to 240.
        EXPECT_LE(cells.cellStart, 240);
        EXPECT_LE(cells.cellEnd, 240);
        EXPECT_EQ(cells.rangeEnd, 100.0f);
        break;
    }
    for (const auto& m : got) {
        if (m->messageId != kMsgSNNewDepth) continue;
        EXPECT_EQ(static_cast<const tMsgSNNewDepth*>(m.Get())->valid, 1);
    }
}

TEST_F(SonarTaskTest, RangeCellsCarryTheGainByteTheNoiseFloorAndTheLockOfTheirColumn) {
    StartSonar();
    OnTask([&] {
        tInterfaceSonar().AddRangeCellClient(3, Probe(), 0xFFFF, 0);
        tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1);
        u32 preset = 0;
        tInterfaceSonar::GetRecord108(&preset);
        tSonarRecord5 receiver;
        tInterfaceSonar::GetRecord5(preset, &receiver);
        receiver.e = 1; // the noise-floor suppression runs, in mode 3 from the next rebuild
        tInterfaceSonar::SetRecord5(preset, receiver, 0);
        const tSonarChannelKey channel0{0, preset};
        tSonarRecord6 gain;
        tInterfaceSonar::GetRecord6(channel0, &gain);
        gain.third = 2; // a change: the charts are rebuilt
        tInterfaceSonar::SetRecord6(channel0, gain, 0);
    });
    RunFor(1400);
    TakeNotices();
    // The next column's notice carries the floor levels that the suppression has left.
    std::vector<u8> floor(kSonarDisplayRows);
    OnTask([&] {
        tMutexGuard hold(SonarServer().Mutex());
        SonarServer().sampleHistory[0][0].FloorLevels(floor.data());
    });
    EXPECT_GT(*std::max_element(floor.begin(), floor.end()), 0) << "floors followed";
    tMessageRef<> cells;
    for (int tick = 0; tick < 10 && !cells; ++tick) {
        RunFor(50);
        for (const tMessageRef<>& m : TakeNotices())
            if (m->messageId == kMsgSNRangeCellUpdate && !cells) cells = m;
    }
    ASSERT_TRUE(cells);
    const auto& n = *static_cast<const tMsgSNRangeCellUpdate*>(cells.Get());
    ASSERT_EQ(n.sampleCount, kSonarDisplayRows);
    EXPECT_EQ(std::vector<u8>(n.noiseFloor.Data(), n.noiseFloor.Data() + kSonarDisplayRows), floor);
    EXPECT_EQ(n.flag, Read([](tSonarServer& s) { return s.processing.channel[0].gain; }));
    EXPECT_EQ(n.bottomLocked, 1) << "the scene shows its bottom";
    EXPECT_EQ(n.cellEnd, Read([](tSonarServer& s) { return s.processing.channel[0].bottomRow; }));
}

TEST_F(SonarTaskTest, StandbyStopsSimulatedColumnsAndOffResumesThemAtTheNextTick) {
    StartSonar();
    OnTask([&] {
        tInterfaceSonar().AddDepthClient(1, Probe());
        tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1);
    });
    RunFor(300);
    EXPECT_GT(CountOf(TakeNotices(), kMsgSNNewDepth), 0u);

    OnTask([] { tInterfaceSonar().SetStandbyMode(1); });
    EXPECT_EQ(Read([](tSonarServer& s) { return s.running; }), 0);
    RunFor(1000);
    EXPECT_EQ(CountOf(TakeNotices(), kMsgSNNewDepth), 0u) << "no columns in standby";

    OnTask([] { tInterfaceSonar().SetStandbyMode(0); });
    EXPECT_EQ(Read([](tSonarServer& s) { return s.running; }), 1);
    RunFor(50);
    EXPECT_EQ(CountOf(TakeNotices(), kMsgSNNewDepth), 1u) << "the next tick asks for a column";
}

TEST_F(SonarTaskTest, ARequestThatPostsNoColumnLeavesTheTickAsking) {
    StartSonar();
    // Simulation on, but the replay has nothing to give: each request posts no column.
    OnTask([] {
        tMutexGuard hold(SonarServer().Mutex());
        tKernelLockGuard tickSees;
        SonarServer().simulation.on = 1;
    });
    RunFor(700);
    EXPECT_EQ(Read([](tSonarServer& s) { return s.columnReady; }), 1);
    // Now a column can come: the tick still asks.
    OnTask([&] {
        tInterfaceSonar().AddDepthClient(1, Probe());
        tMutexGuard hold(SonarServer().Mutex());
        SonarServer().replay.Start(kReplayBuiltInScene);
    });
    RunFor(300);
    EXPECT_GT(CountOf(TakeNotices(), kMsgSNNewDepth), 0u);
}

TEST_F(SonarTaskTest, TheGroupManagerSeesTheSimulationAndAsksForStandby) {
    StartSonar();
    ASSERT_NE(GroupManagerHooks().simulating, nullptr);
    EXPECT_FALSE(GroupManagerHooks().simulating());
    OnTask([] { tInterfaceSonar::SetSimulation(1, kReplayBuiltInScene, 1); });
    EXPECT_TRUE(GroupManagerHooks().simulating());
    OnTask([] { GroupManagerHooks().sonarStandby(true); });
    EXPECT_EQ(Read([](tSonarServer& s) { return s.running; }), 0);
}

// A log without an acceptable record stops the replay: the column handler switches
// simulation off as record 8's writer would, once, and tells the GroupManager.
TEST_F(SonarTaskTest, ALogWithoutAGoodRecordStopsTheSimulation) {
    StartSonar();
    OnTask([&] {
        tInterfaceSonar().AddDepthClient(1, Probe());
        // Ranges ending above the surface by less than 5 ft are never shown.
        std::vector<u8> log = replaytest::Header(replaytest::kSmallRecord);
        for (int i = 0; i < 3; ++i)
            replaytest::AppendPlain(log, replaytest::Record(1.0f, 0.0f, 4.0f), std::vector<u8>(100, 9));
        u8* block = lib::NewCountedBlock(log.size());
        std::memcpy(block, log.data(), log.size());
        tSonarServer& s = SonarServer();
        tMutexGuard hold(s.Mutex());
        ASSERT_TRUE(s.replay.StartMemory(block, i32(log.size())));
        lib::ReleaseCountedBlock(block);
        tKernelLockGuard tickSees;
        s.simulation.on = 1;
        s.simulation.fileIndex = s.replay.FileIndex();
    });
    const u32 file = Read([](tSonarServer& s) { return s.simulation.fileIndex; });
    RunFor(1000);
    EXPECT_EQ(CountOf(TakeNotices(), kMsgSNNewDepth), 0u);
    EXPECT_EQ(Read([](tSonarServer& s) { return s.simulation.on; }), 0u);
    EXPECT_EQ(Read([](tSonarServer& s) { return s.simulation.fileIndex; }), kReplayBuiltInScene);
    EXPECT_EQ(Read([](tSonarServer& s) { return s.columnReady; }), 1);
    tSonarSimulation stored;
    OnTask([&] { tInterfaceSonar::GetSimulation(&stored.simulate, &stored.fileIndex, &stored.third); });
    EXPECT_EQ(stored.simulate, 0);
    EXPECT_EQ(stored.fileIndex, file);
    EXPECT_EQ(HookLog(), (std::vector<std::string>{"options changed"}));
}

} // namespace sonar_task_test
