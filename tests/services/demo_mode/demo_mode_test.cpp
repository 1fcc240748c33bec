// Demo mode in a booted unit: SetDemoMode reaches ApplyDemoMode through the EventGenerator,
// which sets the flag and asks for the demo sonar log's replay, or for the built-in scene
// when the demo map holds no log; a unit switched off in demo mode starts in it.
#include "services/demo_mode/demo_mode.h"
#include "services/event_generator/package_event_generator.h"
#include "services/sonar_log/sonar_log_format.h"
#include "storage/flash/interface_flash.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/sonar_log_streams.h"
#include "tests/support/unit_harness.h"
#include "tools/map_packer/map_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using tCall = std::pair<u8, u32>;

std::mutex& CallsLock() {
    static std::mutex lock;
    return lock;
}
std::vector<tCall>& Calls() {
    static std::vector<tCall> calls;
    return calls;
}
void RecordSimulation(u8 simulate, u32 fileId) {
    std::lock_guard<std::mutex> guard(CallsLock());
    Calls().push_back({simulate, fileId});
}
std::vector<tCall> TakeCalls() {
    std::lock_guard<std::mutex> guard(CallsLock());
    std::vector<tCall> calls;
    calls.swap(Calls());
    return calls;
}

// A demo map beside the unit's executable with a demo sonar log of three records.
void WriteDemoMap(const std::string& folder) {
    tVectorWriteStream log;
    WriteSonarLogHeader(log);
    const u8 samples[4] = {1, 2, 3, 4};
    for (int i = 0; i < 3; ++i) WriteSonarLogRecord(log, tSonarLogRecord{}, samples, 4);
    std::vector<mapfile::Entry> entries;
    entries.push_back({2000, log.Bytes()});
    const std::vector<u8> map = mapfile::Pack(entries);
    std::ofstream out(folder + "/BackGroundMap16BB.sp0", std::ios::binary);
    out.write(reinterpret_cast<const char*>(map.data()), std::streamsize(map.size()));
}

class DemoModeTest : public ::testing::Test {
protected:
    void TearDown() override {
        unit.ShutDown();
        TakeCalls();
    }
    // Demo mode set as the special-modes window sets it, and handled by the EventGenerator.
    void SetDemoMode(u8 mode) {
        ASSERT_TRUE(unit.RunOnTask([mode] {
            tPackageEventGenerator().SetDemoMode(mode);
            u32 record = kDemoModeRecord;
            tInterfaceDataStorage().SaveItem(&record, 0); // kept in the flash image
        }));
        ASSERT_TRUE(unit.Idle());
    }
    u32 DemoLogOnTask() {
        u32 id = 0;
        EXPECT_TRUE(unit.RunOnTask([&id] { id = FindDemoSonarLog(); }));
        return id;
    }

    tUnitHarness unit;
};

TEST_F(DemoModeTest, WithoutADemoLogTheBuiltInSceneIsAskedFor) {
    ASSERT_TRUE(unit.Boot());
    EXPECT_EQ(DemoModeFlag.load(), 0);
    EXPECT_EQ(DemoLogOnTask(), kNoDemoLogFile);
    SetDemoSimulationHook(&RecordSimulation);
    SetDemoMode(1);
    EXPECT_EQ(DemoModeFlag.load(), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<tCall>{{1, kNoDemoLogFile}}));
    SetDemoMode(0);
    EXPECT_EQ(DemoModeFlag.load(), 0);
    EXPECT_EQ(TakeCalls(), (std::vector<tCall>{{0, kNoDemoLogFile}}));
}

TEST_F(DemoModeTest, WithTheDemoLogItsFileIsReplayedAndTheModeOutlivesARestart) {
    ASSERT_TRUE(unit.Boot());
    WriteDemoMap(unit.Folder());
    ASSERT_TRUE(unit.Restart()); // the demo device finds the map
    const u32 log = DemoLogOnTask();
    ASSERT_NE(log, kNoDemoLogFile);
    tFlashFileInfo info;
    ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceFlash().GetFileInfoById(log, info); }));
    EXPECT_TRUE(info.name == tString("Demo Sonar Chart.blg"));

    SetDemoSimulationHook(&RecordSimulation);
    SetDemoMode(1);
    EXPECT_EQ(DemoModeFlag.load(), 1);
    EXPECT_EQ(TakeCalls(), (std::vector<tCall>{{1, log}}));

    // Switched off in demo mode, the unit starts in it; without the mode it does not.
    ASSERT_TRUE(unit.Restart());
    u8 stored = 0;
    ASSERT_TRUE(unit.RunOnTask([&stored] { tPackageEventGenerator::GetDemoMode(&stored); }));
    ASSERT_EQ(stored, 1);
    EXPECT_EQ(DemoModeFlag.load(), 1);
    SetDemoMode(0);
    ASSERT_TRUE(unit.Restart());
    EXPECT_EQ(DemoModeFlag.load(), 0);
}

} // namespace
