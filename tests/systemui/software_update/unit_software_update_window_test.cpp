// The software update window on a running unit: opened by the factory it ends the alarm
// that shows, closes the other windows, silences the sonar source and waits for a
// download; the texts follow the status block at a 100 ms pace while one is received;
// opened for a loaded update file it takes what the buffer holds.
#include "systemui/software_update/software_update_opener.h"
#include "systemui/software_update/software_update_window.h"

#include "controls/progress/progress.h"
#include "services/alarms/alarms_package.h"
#include "services/download/download_status.h"
#include "services/event_generator/event_generator_messages.h"
#include "sonar/messages/sonar_messages.h"
#include "sonar/source/sonar_source.h"
#include "tests/support/alarm_sound_log.h"
#include "tests/support/service_window_fixture.h"

#include <string>
#include <vector>

namespace {

constexpr tWindowIdentity kAlarm9{2, 9};

class SoftwareUpdateTest : public ServiceWindowTest {
protected:
    void TearDown() override {
        WriteDownloadStatus({});
        ServiceWindowTest::TearDown();
        SetAlarmSound({});
    }

    static u16 Overlaid() { return GroupManager().Core()->OverlaidCount(); }
    static tWndSoftwareUpdate* Update() { return Find<tWndSoftwareUpdate>(kSoftwareUpdateWindow); }

    // A depth notice as the Sonar package hands it to the EventGenerator's source.
    bool PostDepth(f32 feet) {
        return unit.Post<tMsgSNNewDepth>(kEventGeneratorPackageId, kSonarSourceNoticeCode, tSonarReading{feet, 1},
                                         tSonarReading{}, 0u, 1u) == 0 &&
               unit.Idle();
    }
    // Read on a task: the source's readings are under its task mutex.
    f32 SourceDepth() {
        f32 depth = -1;
        unit.RunOnTask([&] { depth = SonarSource().Readings().depth.value; });
        return depth;
    }

    // The update window opened for `data` from the window that has the keys.
    bool OpenForFile(const tByteBuffer& data, u32 size) {
        tWindow* opener = Focused();
        if (!opener) return false;
        return unit.RunOnTask([&] {
            tOwnerLockGuard lock(opener->OwnerLock());
            OpenSoftwareUpdateForFile(*opener, data, size);
        }) && unit.RunFor(200);
    }

    // Black pixels of the screen in x left..right - 1, y top..bottom - 1.
    int Ink(int left, int top, int right, int bottom) const {
        int ink = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) ink += unit.LcdPixel(x, y) == 0 ? 1 : 0;
        return ink;
    }

    bool Redraw(tWindow& window) { return unit.RunOnTask([&] { window.RedrawWindow(); }) && unit.RunFor(50); }
};

TEST_F(SoftwareUpdateTest, OpeningEndsTheAlarmClosesTheWindowsSilencesTheSonarAndWaits) {
    ASSERT_TRUE(Boot());
    LogAlarmSounds();
    unit.AsInterrupt([] { tPackageAlarms::Raise(9); });
    ASSERT_TRUE(unit.Idle());
    ASSERT_NE(Find(kAlarm9), nullptr);
    ASSERT_EQ(gHeardAlarmSounds, (std::vector<std::string>{"play 9"}));
    ASSERT_TRUE(PostDepth(12.5f));
    ASSERT_EQ(SourceDepth(), 12.5f);

    ASSERT_TRUE(Open(kSoftwareUpdateWindow));
    tWndSoftwareUpdate* window = Update();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Overlaid(), 1);
    EXPECT_EQ(tPackageAlarms::TopAlarm(), -1);
    EXPECT_EQ(unit.TraceCount("alarm 9 acknowledged"), 1u);
    EXPECT_EQ(gHeardAlarmSounds.back(), "stop");
    // The sonar source feeds nothing from now on.
    EXPECT_TRUE(SonarSource().Released());
    ASSERT_TRUE(PostDepth(40.0f));
    EXPECT_EQ(SourceDepth(), 12.5f);

    EXPECT_FALSE(window->HasData());
    EXPECT_EQ(window->FocusedIndex(), -1);
    for (i32 i = 0; i < kUpdateControlCount; ++i) EXPECT_EQ(window->Control(i)->active, 0) << i;
    EXPECT_EQ(Utf8Of(window->Line1()), "Waiting for serial data");
    EXPECT_EQ(Utf8Of(window->Line2()), "");
    EXPECT_EQ(window->Bar(), 0);
    // "Waiting for serial data" at (30, 30): ink there, none right of it.
    EXPECT_GT(Ink(30, 30, 200, 46), 40);
    EXPECT_EQ(Ink(250, 30, 470, 46), 0);
    EXPECT_TRUE(unit.LcdMatchesGolden("update_waiting"));

    // The alarm's cancelled time-out closes nothing later; the window stays.
    ASSERT_TRUE(unit.RunFor(5200));
    EXPECT_EQ(unit.TraceCount("timed out"), 0u);
    EXPECT_EQ(Update(), window);
    // Every key but Enter and Exit is refused and changes nothing.
    for (const char* key : {"UP", "DOWN", "LEFT", "RIGHT", "MENU", "PAGES", "ZIN", "ZOUT", "ENTER"}) {
        ASSERT_TRUE(Tap(key));
        EXPECT_EQ(Update(), window) << key;
    }
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(Overlaid(), 0);
    EXPECT_EQ(Find(kSoftwareUpdateWindow), nullptr);
}

TEST_F(SoftwareUpdateTest, WhileReceivingTheTextsFollowTheBlockEveryHundredMilliseconds) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(Open(kSoftwareUpdateWindow));
    tWndSoftwareUpdate* window = Update();
    ASSERT_NE(window, nullptr);

    tDownloadStatus status;
    status.updateReceiving = 1;
    status.packetMode = 1;
    status.totalCount = 120;
    status.receivedCount = 30;
    status.packetsTotal = 20;
    status.packetsReceived = 5;
    status.bufferSize = 4096;
    WriteDownloadStatus(status);
    ASSERT_TRUE(Redraw(*window));
    EXPECT_EQ(Utf8Of(window->Line1()), "30/120");
    EXPECT_EQ(window->Bar(), 25);
    // About ten redraws a second (the pulse's, and now and then the whole screen's that
    // its broadcast asks for), not one after the other.
    u32 before = window->DrawCount();
    ASSERT_TRUE(unit.RunFor(1000));
    const u32 drawn = window->DrawCount() - before;
    EXPECT_GE(drawn, 8u);
    EXPECT_LE(drawn, 15u);
    // The next packet shows within the pace.
    status.packetsReceived = 6;
    WriteDownloadStatus(status);
    ASSERT_TRUE(unit.RunFor(150));
    EXPECT_EQ(Utf8Of(window->Line2()), "Receiving Packets\n6 / 20\n\nBuffer status:\n30 / 4096");
    EXPECT_EQ(window->Bar(), 30);
    // The program's name centred on x 240 at row 60, the bar's 30% filled.
    EXPECT_GT(Ink(200, 60, 280, 76), 20);
    // The bar filled up to 30% of its inside, from the left.
    const tRect16 inside = static_cast<tProgress*>(window->Control(kUpdateProgressBar))->barRect;
    const int filledEnd = inside.left + (inside.right - inside.left + 1) * 30 / 100;
    const int row = inside.top + 1;
    EXPECT_EQ(unit.LcdPixel(inside.left + 1, row), unit.LcdPixel(filledEnd - 2, row));
    EXPECT_NE(unit.LcdPixel(filledEnd - 2, row), unit.LcdPixel(filledEnd + 2, row));
    EXPECT_TRUE(unit.LcdMatchesGolden("update_receiving_packets"));

    // Ended: the next redraw shows it, and the pace stops.
    status.updateReceiving = 0;
    status.success = 1;
    WriteDownloadStatus(status);
    ASSERT_TRUE(unit.RunFor(500));
    EXPECT_EQ(Utf8Of(window->Line1()), "Success!");
    EXPECT_EQ(window->Bar(), 100);
    // Back to the screen's own redraws, a few a second.
    before = window->DrawCount();
    ASSERT_TRUE(unit.RunFor(1000));
    EXPECT_LE(window->DrawCount() - before, 3u);
}

TEST_F(SoftwareUpdateTest, ALoadedFileOpensItWithWhatTheBufferHolds) {
    ASSERT_TRUE(Boot());
    LogAlarmSounds();

    // A user-data header: no status lines, and nothing else is closed or silenced.
    unit.AsInterrupt([] { tPackageAlarms::Raise(9); });
    ASSERT_TRUE(unit.Idle());
    std::vector<u8> header(20, 0);
    header[12] = 1;
    ASSERT_TRUE(OpenForFile(tByteBuffer(header.data(), u32(header.size())), 20));
    tWndSoftwareUpdate* window = Update();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->HasData());
    EXPECT_TRUE(window->UserDataHeader());
    EXPECT_EQ(Overlaid(), 2);
    EXPECT_FALSE(SonarSource().Released());
    EXPECT_EQ(gHeardAlarmSounds, (std::vector<std::string>{"play 9"}));
    EXPECT_EQ(Utf8Of(window->Line1()), "");
    EXPECT_EQ(Ink(30, 30, 200, 46), 0);
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_NE(Find(kAlarm9), nullptr);
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_EQ(Overlaid(), 0);

    std::vector<u8> guf(300);
    for (size_t i = 0; i < guf.size(); ++i) guf[i] = u8(i * 7 + 3);
    guf[12] = 2;
    struct tCase {
        const char* name;
        tByteBuffer data;
        u32 size;
        bool hasData;
    };
    const tCase cases[] = {
        {"ten bytes", tByteBuffer(guf.data(), 10), 10, true},
        // A file larger than the heap: its buffer could not be made.
        {"no buffer", tByteBuffer(), 0x40000000u, false},
        {"x.guf", tByteBuffer(guf.data(), u32(guf.size())), u32(guf.size()), true},
    };
    for (const tCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OpenForFile(c.data, c.size));
        window = Update();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->HasData(), c.hasData);
        EXPECT_EQ(window->UpdateSize(), c.hasData ? c.size : 0u);
        EXPECT_FALSE(window->UserDataHeader());
        for (u32 i = 0; i < kUpdateHeaderBytes; ++i)
            ASSERT_EQ(window->Header().bytes[i], i < c.data.Length() ? c.data.Data()[i] : 0) << "byte " << i;
        // As the factory's window: alone, the sonar silenced, waiting.
        EXPECT_EQ(Overlaid(), 1);
        EXPECT_TRUE(SonarSource().Released());
        EXPECT_EQ(Utf8Of(window->Line1()), "Waiting for serial data");
        ASSERT_TRUE(Tap("EXIT"));
        ASSERT_TRUE(unit.RunFor(200));
        EXPECT_EQ(Overlaid(), 0);
    }
}

} // namespace
