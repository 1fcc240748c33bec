// The replay object over logs of the Flash file table: on device 1 a log plays to its end
// and back again and shows depths past 100 ft as 44.5 ft; on other devices the log starts over at its end
// the replay. The start is traced with the file's name.
#include "tests/sonar/replay/replay_fixture.h"
#include "tests/support/flash_test_support.h"

#include "storage/flash/interface_flash.h"

namespace replaytest {
namespace sonar_replay_device_test {
namespace {

class ReplayDeviceTest : public ReplayTest {
protected:
    void TearDown() override {
        replay.reset();
        SetSlotSpecOverride(nullptr);
        FlashServerResetForTests();
        ReplayTest::TearDown();
    }

    // Puts the log on the device of the last of `slots` fake slots; its file id.
    u32 LogOnLastSlot(const char* slots, const std::vector<u8>& bytes) {
        flashtest::RegisterFakeKind();
        SetSlotSpecOverride(slots);
        FlashServerResetForTests();
        flashtest::tFakeDevice* fake = flashtest::NextFake();
        if (!fake) return 0xFFFFFFFF;
        fake->AddFile("TRIP.SLG", bytes);
        FlashServer().CheckDevices();
        tInterfaceFlash flash;
        u16 count = 0;
        flash.GetFileCount(&count);
        for (u16 i = 0; i < count; ++i) {
            tFlashFileInfo info;
            if (flash.GetFileInfo(i, info) == 0 && info.slot == i16(fake->deviceNumber)) return info.fileId;
        }
        return 0xFFFFFFFF;
    }
};

TEST_F(ReplayDeviceTest, OnDevice1TheLogPlaysToItsEndAndBack) {
    std::vector<u8> bytes = Header(kSmallRecord);
    for (f32 depth : {1.0f, 2.0f, 150.0f, 4.0f}) AppendPlain(bytes, Record(depth), std::vector<u8>(100, 7));
    const u32 file = LogOnLastSlot("fake,fake", bytes);
    ASSERT_NE(file, 0xFFFFFFFFu);
    ASSERT_TRUE(replay->Start(file));
    EXPECT_EQ(replay->FileIndex(), file);
    EXPECT_EQ(TraceCount("Sonar replay: TRIP.SLG"), 1u);

    EXPECT_EQ(Depths(4), (std::vector<f32>{1.0f, 2.0f, 44.5f, 4.0f}));
    EXPECT_EQ(replay->PollStatus(), 1);
    // At the end: back down to the first record, then forwards again.
    EXPECT_EQ(Depths(3), (std::vector<f32>{44.5f, 2.0f, 1.0f}));
    EXPECT_TRUE(replay->AtEnd());
    EXPECT_FALSE(replay->Rewinding());
    EXPECT_EQ(replay->PollStatus(), 1);
    EXPECT_EQ(Depths(5), (std::vector<f32>{2.0f, 44.5f, 4.0f, 44.5f, 2.0f}));
    EXPECT_TRUE(replay->On());
}

TEST_F(ReplayDeviceTest, ElsewhereTheLogStartsOverAtItsEnd) {
    std::vector<u8> bytes = Header(kSmallRecord);
    for (f32 depth : {1.0f, 150.0f}) AppendPlain(bytes, Record(depth), std::vector<u8>(100, 7));
    const u32 file = LogOnLastSlot("fake", bytes);
    ASSERT_NE(file, 0xFFFFFFFFu);
    ASSERT_TRUE(replay->Start(file));
    EXPECT_EQ(Depths(4), (std::vector<f32>{1.0f, 150.0f, 1.0f, 150.0f}));
    EXPECT_TRUE(replay->On());
    EXPECT_EQ(TraceCount("Sonar replay stopped"), 0u);
}

TEST_F(ReplayDeviceTest, AFileThatIsNotThereIsRefused) {
    LogOnLastSlot("fake", Header(kSmallRecord));
    EXPECT_FALSE(replay->Start(12345));
    EXPECT_FALSE(replay->On());
    EXPECT_EQ(TraceCount("Sonar replay stopped: the file cannot be opened"), 1u);
}

} // namespace
} // namespace sonar_replay_device_test
} // namespace replaytest
