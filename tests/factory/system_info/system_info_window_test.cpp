// The internal system information page: its unlock order and history columns by table,
// and the page on a booted unit, opened by its hidden key sequence.
#include "factory/system_info/system_info_window.h"

#include "controls/buttons/check_box.h"
#include "controls/list_box/list_box.h"
#include "controls/masked_edit/number_edit.h"
#include "kernel/cpu_stats.h"
#include "kernel/heap.h"
#include "kernel/trace.h"
#include "factory/tests_package/tests_package.h"
#include "tests/support/service_window_fixture.h"

namespace {

constexpr u32 kIn = kWindowKeyZoomIn;
constexpr u32 kOut = kWindowKeyZoomOut;

TEST(SystemInfoUnlock, FourZoomReleasesInOrderAndAWrongOneStartsAgain) {
    const struct {
        std::vector<u32> keys;
        u32 progress;
    } cases[] = {
        {{kIn, kOut, kOut, kIn}, 4},
        {{kIn, kOut, kOut}, 3},
        // A wrong key in the middle: ZIN begins the order, so it counts as its first.
        {{kIn, kOut, kIn}, 1},
        {{kIn, kOut, kIn, kOut, kOut, kIn}, 4},
        {{kOut}, 0},
        {{kIn, kIn}, 1},
        // Other keys leave it.
        {{kIn, kWindowKeyUp, kOut}, 2},
    };
    for (const auto& c : cases) {
        u32 progress = 0;
        for (u32 key : c.keys) progress = NextUnlockProgress(progress, key);
        EXPECT_EQ(progress, c.progress) << c.keys.size();
    }
}

TEST(SystemInfoHistory, ColumnHeightsAgainstTheFullScale) {
    const u32 arena = kHeapArenaBytes;
    const struct {
        u32 sample, full, height, expected;
    } cases[] = {
        {arena, arena, 254, 254},       // a sample of the full scale: a full column
        {0, arena, 254, 0},             // none: nothing drawn
        {arena / 2, arena, 254, 127},
        {15, 200, 254, 0},              // below 16 the sample counts 0
        {100, 100, 254, 254 * 6 / 6},   // mode 2's scale: 100 / 16 = 6
        {50, 100, 254, 3 * 254 / 6},
        {400, 200, 254, 25 * 254 / 12}, // above the scale: taller than the graph
        {100, 15, 254, 0},              // a scale below 16 draws nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryColumnHeight(c.sample, c.full, c.height), c.expected) << c.sample << " / " << c.full;
    EXPECT_EQ(HistoryFullScale(kSampleHeapBytes, arena), arena);
    EXPECT_EQ(HistoryFullScale(kSampleZero, arena), 200u);
    EXPECT_EQ(HistoryFullScale(kSampleMailboxes, arena), 100u);
}

class SystemInfoPage : public ServiceWindowTest {
protected:
    // The page's check box sets process-wide switches, which outlive the unit.
    void TearDown() override {
        ServiceWindowTest::TearDown();
        SetSerialTraceSwitch(false);
        SetCpuMeasurement(false);
    }
    bool OpenByKeys() {
        for (const char* key : {"WAYPOINT", "ZIN", "WAYPOINT", "ZOUT", "WAYPOINT", "ZIN"})
            if (!Tap(key)) return false;
        if (!unit.RunFor(200)) return false;
        page = Find<tWndInternalSystemInformation>(kSystemInfoWindow);
        return page != nullptr;
    }
    const tListBox* List() const { return static_cast<const tListBox*>(page->Control(kSystemInfoDebugList)); }
    static std::string Item(const tListBox* list, int i) {
        tString text;
        return Utf8Of(list->GetItemText(i, text));
    }

    tWndInternalSystemInformation* page = nullptr;
};

TEST_F(SystemInfoPage, OpensByItsKeySequenceWithTheTraceNewestFirst) {
    ASSERT_TRUE(Boot());
    DbgPrintf("older line");
    DbgPrintf("newest line");
    ASSERT_TRUE(OpenByKeys());
    EXPECT_EQ(Utf8Of(page->title), "Internal System Information");
    const tListBox* list = List();
    EXPECT_EQ(list->GetItemCount(), 50);
    EXPECT_EQ(Utf8Of(list->text), "DbgPrintf");
    // Lines traced after those two (the opening) come first.
    int newest = -1, older = -1;
    for (int i = 0; i < 50; ++i) {
        if (Item(list, i) == "newest line") newest = i;
        if (Item(list, i) == "older line") older = i;
    }
    ASSERT_GE(newest, 0);
    EXPECT_EQ(older, newest + 1);
    EXPECT_FALSE(page->Control(kSystemInfoNmea2000)->active);
    EXPECT_EQ(page->FocusedIndex(), kSystemInfoThreadTimes);
}

TEST_F(SystemInfoPage, TheCheckBoxSwitchesTheSerialTraceAndTheCpuMeasurement) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByKeys());
    ASSERT_FALSE(GetSerialTraceSwitch());
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_TRUE(GetSerialTraceSwitch());
    EXPECT_TRUE(IsCpuMeasurementOn());
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_FALSE(GetSerialTraceSwitch());
    EXPECT_FALSE(IsCpuMeasurementOn());
}

TEST_F(SystemInfoPage, TheZoomKeysUnlockTheClockEditAndAWrongOneStartsAgain) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(OpenByKeys());
    for (const char* key : {"ZIN", "ZOUT", "ZIN"}) ASSERT_TRUE(Tap(key));
    EXPECT_EQ(page->UnlockProgress(), 1u);
    EXPECT_FALSE(page->Unlocked());
    for (const char* key : {"ZOUT", "ZOUT"}) ASSERT_TRUE(Tap(key));
    ASSERT_TRUE(Tap("ENTER"));
    EXPECT_EQ(page->UnlockProgress(), 0u);
    for (const char* key : {"ZIN", "ZOUT", "ZOUT", "ZIN"}) ASSERT_TRUE(Tap(key));
    EXPECT_TRUE(page->Unlocked());
    EXPECT_EQ(page->FocusedIndex(), kSystemInfoCpuClock);
    EXPECT_TRUE(static_cast<const tNumberEdit*>(page->Control(kSystemInfoCpuClock))->editMode);
    // Exit, unlocked, closes the page.
    ASSERT_TRUE(Tap("EXIT"));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(Find(kSystemInfoWindow), nullptr);
}

TEST_F(SystemInfoPage, PictureWithAHistory) {
    ASSERT_TRUE(Boot());
    // Registered mailboxes against a scale of 100: columns tall enough to see.
    ASSERT_TRUE(unit.RunOnTask([] { tTestsServer::SetSampleMode(kSampleMailboxes); }));
    ASSERT_TRUE(unit.RunFor(12000));
    // Lines of known width in the whole ring: the start-up's name the host folder.
    for (int i = 0; i < kTraceRingLines; ++i) DbgPrintf("history line %d", i);
    ASSERT_TRUE(OpenByKeys());
    u16 written = 0;
    u32 newest = 0;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tTestsServer::LockRing();
        written = tTestsServer::RingWriteIndex();
        newest = tTestsServer::RingSample(written);
        tTestsServer::UnlockRing();
    }));
    ASSERT_GE(written, 10);
    ASSERT_GT(newest, 0u);
    // The history frame spans (8, 200)-(196, 464): columns from x 194 leftwards, one a
    // sample, from y 462 up by (samples / 16) x 253 / 6.
    const int h = int((newest / 16) * 253 / 6);
    ASSERT_GT(h, 0);
    EXPECT_EQ(unit.LcdPixel(194, 462), 0);
    EXPECT_EQ(unit.LcdPixel(194, 462 - h), 0);
    EXPECT_NE(unit.LcdPixel(194, 462 - h - 1), 0);
    EXPECT_NE(unit.LcdPixel(194 - written, 462), 0);
    // The heap's figures change with the length of the host folder's name: checked by
    // value, and left out of the picture.
    EXPECT_EQ(Utf8Of(page->Control(kSystemInfoHeapUsed)->text).find(" Used") != std::string::npos, true);
    EXPECT_EQ(Utf8Of(page->Control(kSystemInfoHeapPeak)->text).find(" Peak") != std::string::npos, true);
    EXPECT_GT(std::stoul(Utf8Of(page->Control(kSystemInfoHeapUsed)->text)), 100000u);
    tGoldenPicture shown = unit.Lcd();
    for (int y = 128; y < 177; ++y)
        for (int x = 292; x < 453; ++x)
            for (int c = 0; c < 3; ++c) shown.rgb[size_t(y * shown.width + x) * 3 + c] = 0x80;
    EXPECT_TRUE(CompareWithGolden({}, "system_info", shown));
}

} // namespace
