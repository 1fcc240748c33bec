// The sonar debug window on a booted unit: reached by its key sequence over the full
// chart, opened with record 16, the server's override values and the ping parameter set
// applied last; Apply and Close writing the same things (record 16 in its byte order,
// channel row 0 only, byte 6 kept); Exit writing nothing; its picture.
#include "controls/buttons/check_box.h"
#include "controls/masked_edit/number_edit.h"
#include "kernel/mutex.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/debug/sonar_debug_window.h"
#include "tests/sonarui/unit_chart_fixture.h"
#include "storage/settings/data_store.h"
#include "tests/support/stored_item_bytes.h"

#include <string>
#include <vector>

namespace sonar_debug_window_test {

namespace {

using Bytes = std::vector<u8>;

// What the server holds of the window's values.
struct tServerValues {
    u16 pingPeriod = 0;
    u16 discrimination = 0;
    u8 miscBool = 0;
    u8 fixedParameters = 0;
    tSonarPingParameters set;
    u16 historyLevel[2] = {}; // each channel row's InterCorr
};

std::string Text(const tString& s) {
    char out[128];
    s.ToUtf8(out, sizeof out);
    return out;
}

} // namespace

class SonarDebugWindowTest : public UnitChartTest {
protected:
    // The window keys go to, when it is the debug window.
    static tWndSonarDebug* Debug() {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        return w && w->Identity() == kSonarDebugIdentity ? static_cast<tWndSonarDebug*>(w) : nullptr;
    }
    tWndSonarDebug* Open() {
        EXPECT_EQ(unit.OpenWindow(1, 1004), kHarnessWindowOpened);
        EXPECT_TRUE(unit.RunFor(100));
        return Debug();
    }
    static tCheckBox& Box(tWndSonarDebug& w, u8 i) { return *static_cast<tCheckBox*>(w.Control(i)); }
    static tNumberEdit& Edit(tWndSonarDebug& w, u8 i) { return *static_cast<tNumberEdit*>(w.Control(i)); }

    void Keys(std::initializer_list<const char*> names) {
        for (const char* name : names) ASSERT_TRUE(unit.Click(name)) << name;
    }

    // Record 16 as stored: its bytes in stream order.
    Bytes StoredRecord16() {
        Bytes bytes;
        EXPECT_TRUE(unit.RunOnTask([&] { bytes = StoredItemBytes(kSonarRecord16, 0); }));
        return bytes;
    }
    void StoreRecord16(const tSonarRecord16& r) {
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::SetRecord16(r); }));
    }
    bool Record16Saved() {
        bool saved = false;
        EXPECT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(kSonarRecord16, 0); }));
        return saved;
    }
    tServerValues Server() {
        tServerValues v;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tSonarServer& s = SonarServer();
            tMutexGuard hold(s.Mutex());
            v = {s.overridePingPeriod,
                 s.overrideDiscrimination,
                 s.miscDebugFlag,
                 s.fixedParameters,
                 s.pingParameters,
                 {s.processing.channel[0].historyLevel, s.processing.channel[1].historyLevel}};
        }));
        return v;
    }
    // The server's override values and a ping parameter set as the sonar test would apply it.
    void SetServer(u16 period, u16 disc, u8 misc, u8 fixed, const tSonarPingParameters& set) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tInterfaceSonar sonar;
            sonar.SetPingParameters(set);
            sonar.SetFixedPingParameters(fixed);
            tMutexGuard hold(SonarServer().Mutex());
            SonarServer().overridePingPeriod = period;
            SonarServer().overrideDiscrimination = disc;
            SonarServer().miscDebugFlag = misc;
        }));
    }
};

TEST_F(SonarDebugWindowTest, TheKeySequenceOverTheFullChartOpensIt) {
    ASSERT_NE(Chart(), nullptr);
    ASSERT_EQ(Chart()->Identity().type, 1001u) << "the first page shows the full chart";
    Keys({"ZIN", "ZOUT", "ZIN", "ZOUT", "WAYPOINT"});
    EXPECT_EQ(Debug(), nullptr) << "one key short";
    Keys({"WAYPOINT"});
    ASSERT_TRUE(unit.RunFor(100));
    tWndSonarDebug* w = Debug();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->title), "Sonar Debug");
    EXPECT_EQ(w->ControlCount(), kDebugControlCount);
    EXPECT_EQ(w->FocusedIndex(), kDebugCloseButton);
}

TEST_F(SonarDebugWindowTest, OpensWithTheStoredFlagsTheServersValuesAndTheSetAppliedLast) {
    tSonarRecord16 r;
    // Digital Depth, Override Period and Disable Digital on; byte 6 set too.
    r.member[kDebugDigitalDepth] = 1;
    r.member[kDebugOverridePeriod] = 7; // any non-zero byte ticks
    r.member[kDebugDisableDigital] = 1;
    r.member[6] = 1;
    StoreRecord16(r);
    SetServer(1234, 3, 1, 1, WindowPingParameters(1, 1, 2, 500, 100, 12, 150, 4, 72, 50));
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);

    const struct {
        u8 box;
        u8 ticked;
    } boxes[] = {
        {kDebugDigitalDepthBox, 1}, {kDebugFishIdBox, 0},         {kDebugOverridePeriodBox, 1},
        {kDebugOverrideDiscBox, 0}, {kDebugShowParamBox, 0},      {kDebugDisableDigitalBox, 1},
        {kDebugMiscBoolBox, 1},     {kDebugOverridePingBox, 0},
    };
    for (const auto& b : boxes) EXPECT_EQ(Box(*w, b.box).ticked, b.ticked) << Text(Box(*w, b.box).text);
    EXPECT_EQ(Box(*w, kDebugOverridePingBox).ticked, 0) << "unchecked though the server's override is on";

    const struct {
        u8 edit;
        i32 value;
    } edits[] = {
        {kDebugPingPeriodEdit, 1234}, {kDebugDiscEdit, 3},        {kDebugBurstLengthEdit, 500},
        {kDebugIntraCorrEdit, 150},   {kDebugInterCorrEdit, 4},  {kDebugDcdcVoltEdit, 12},
    };
    for (const auto& e : edits) EXPECT_EQ(Edit(*w, e.edit).GetValue(), e.value) << Text(Edit(*w, e.edit).text);
    for (u8 shownOnly : {kDebugPingFrequencyEdit, kDebugPaDutyEdit}) {
        EXPECT_EQ(Edit(*w, shownOnly).decimals, 1) << Text(Edit(*w, shownOnly).text);
        EXPECT_EQ(Edit(*w, shownOnly).GetFloatValue(), 0.0f) << Text(Edit(*w, shownOnly).text);
    }
    EXPECT_EQ(w->Shown().channelRow, 1u);
    EXPECT_EQ(w->Shown().frequencyIndex, 2u);
}

// Apply and Close write the same: every flag, the server's values, the override switch
// and channel row 0's ping parameters; only Close closes.
TEST_F(SonarDebugWindowTest, ApplyAndCloseWriteTheSameToChannelRowZeroOnly) {
    const struct {
        const char* button;
        std::initializer_list<const char*> keys; // from the focus on Close
        bool closes;
    } cases[] = {{"Apply", {"LEFT", "ENTER"}, false}, {"Close", {"ENTER"}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        tSonarRecord16 r;
        r.member[6] = 1;
        r.member[kDebugShowParam] = 1;
        StoreRecord16(r);
        // The server reports channel row 1 on frequency 2, its override on.
        SetServer(0, 0, 0, 1, WindowPingParameters(1, 1, 2, 500, 100, 12, 150, 4, 72, 50));
        tWndSonarDebug* w = Open();
        ASSERT_NE(w, nullptr);
        Box(*w, kDebugFishIdBox).ticked = 1;
        Box(*w, kDebugShowParamBox).ticked = 0;
        Box(*w, kDebugMiscBoolBox).ticked = 1;
        Edit(*w, kDebugPingPeriodEdit).SetValue(321);
        Edit(*w, kDebugDiscEdit).SetValue(5);
        Edit(*w, kDebugBurstLengthEdit).SetValue(777);
        Edit(*w, kDebugIntraCorrEdit).SetValue(9000);
        Edit(*w, kDebugInterCorrEdit).SetValue(9);
        Edit(*w, kDebugDcdcVoltEdit).SetValue(99);
        // Shown, never applied.
        Edit(*w, kDebugPaDutyEdit).SetFloatValue(80.0f);
        Keys(c.keys);
        ASSERT_TRUE(unit.RunFor(100));
        EXPECT_EQ(Debug() == nullptr, c.closes);

        // Stream order: members 2, 0, 1, 4, 3, 5, 6 (Override Period, Digital Depth,
        // Fish ID, Show Param., Override Disc, Disable Digital, byte 6).
        EXPECT_EQ(StoredRecord16(), (Bytes{0, 0, 1, 0, 0, 0, 1})) << "Fish ID on, Show Param. off, byte 6 kept";
        EXPECT_TRUE(Record16Saved());
        const tServerValues after = Server();
        EXPECT_EQ(after.pingPeriod, 321);
        EXPECT_EQ(after.discrimination, 5);
        EXPECT_EQ(after.miscBool, 1);
        EXPECT_EQ(after.fixedParameters, 0) << "Override Ping left unchecked switches the override off";
        EXPECT_EQ(after.set.channel, 0u) << "channel row 0, whatever row was reported";
        EXPECT_EQ(after.historyLevel[0], 9);
        EXPECT_EQ(after.historyLevel[1], 4) << "the reported row 1 keeps its InterCorr";
        EXPECT_EQ(after.set.mode, 1);
        EXPECT_EQ(after.set.frequency, 2u) << "the frequency carried through";
        EXPECT_EQ(after.set.ping[0], 777u);
        EXPECT_EQ(after.set.ping[1], 100u) << "the fifth value carried through";
        EXPECT_EQ(after.set.ping[2], 99u);
        EXPECT_EQ(after.set.channelLimit, 9000u);
        EXPECT_EQ(after.set.historyLevel, 9);
        EXPECT_EQ(after.set.secondHistoryWord, 20);
        EXPECT_EQ(after.set.sensitivity, -1000) << "PA Duty % is not applied: the duty is left alone";
        if (!c.closes) Keys({"EXIT"});
        ASSERT_EQ(Debug(), nullptr);
    }
}

TEST_F(SonarDebugWindowTest, RecordSixteenTakesEachBoxAtItsByte) {
    // The box, and its byte's place in the stored stream (members 2, 0, 1, 4, 3, 5, 6).
    const struct {
        u8 box;
        size_t place;
    } cases[] = {
        {kDebugOverridePeriodBox, 0}, {kDebugDigitalDepthBox, 1}, {kDebugFishIdBox, 2},
        {kDebugShowParamBox, 3},      {kDebugOverrideDiscBox, 4}, {kDebugDisableDigitalBox, 5},
    };
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);
    Keys({"LEFT"}); // to Apply
    for (const auto& c : cases) {
        for (const auto& other : cases) Box(*w, other.box).ticked = 0;
        Box(*w, c.box).ticked = 1;
        Keys({"ENTER"});
        Bytes want(7, 0);
        want[c.place] = 1;
        EXPECT_EQ(StoredRecord16(), want) << Text(Box(*w, c.box).text);
    }
}

TEST_F(SonarDebugWindowTest, OverridePingCheckedSwitchesTheFixedParametersOn) {
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);
    // Down from Close wraps to Override Ping, and up goes back.
    Keys({"DOWN"});
    ASSERT_EQ(w->FocusedIndex(), kDebugOverridePingBox);
    Keys({"ENTER"});
    EXPECT_EQ(Box(*w, kDebugOverridePingBox).ticked, 1);
    Keys({"UP", "ENTER"});
    EXPECT_EQ(Debug(), nullptr);
    EXPECT_EQ(Server().fixedParameters, 1);
}

TEST_F(SonarDebugWindowTest, ExitClosesWithoutApplying) {
    tSonarRecord16 r;
    r.member[kDebugFishId] = 1;
    StoreRecord16(r);
    SetServer(10, 2, 0, 1, WindowPingParameters(1, 1, 2, 500, 100, 12, 150, 4, 72, 50));
    const Bytes stored = StoredRecord16();
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);
    Box(*w, kDebugFishIdBox).ticked = 0;
    Box(*w, kDebugMiscBoolBox).ticked = 1;
    Edit(*w, kDebugPingPeriodEdit).SetValue(99);
    Keys({"EXIT"});
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(Debug(), nullptr);
    EXPECT_EQ(StoredRecord16(), stored);
    const tServerValues v = Server();
    EXPECT_EQ(v.pingPeriod, 10);
    EXPECT_EQ(v.miscBool, 0);
    EXPECT_EQ(v.fixedParameters, 1);
    EXPECT_EQ(v.set.channel, 1u);
    EXPECT_EQ(v.set.ping[0], 500u);
}

TEST_F(SonarDebugWindowTest, ReopeningShowsTheValuesAppliedLast) {
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);
    Box(*w, kDebugOverrideDiscBox).ticked = 1;
    Box(*w, kDebugOverridePingBox).ticked = 1;
    Edit(*w, kDebugBurstLengthEdit).SetValue(4321);
    Edit(*w, kDebugIntraCorrEdit).SetValue(250);
    Edit(*w, kDebugInterCorrEdit).SetValue(3);
    Edit(*w, kDebugDcdcVoltEdit).SetValue(40);
    Edit(*w, kDebugDiscEdit).SetValue(4);
    Edit(*w, kDebugPingPeriodEdit).SetValue(800);
    const tSonarDebugSettings applied = w->Shown();
    Keys({"ENTER"}); // Close
    ASSERT_EQ(Debug(), nullptr);

    w = Open();
    ASSERT_NE(w, nullptr);
    const tSonarDebugSettings shown = w->Shown();
    for (u32 f = 0; f < kDebugFlagCount; ++f) EXPECT_EQ(shown.flag[f], applied.flag[f]) << "flag " << f;
    EXPECT_EQ(shown.pingPeriod, 800u);
    EXPECT_EQ(shown.discrimination, 4u);
    EXPECT_EQ(shown.burstLength, 4321u);
    EXPECT_EQ(shown.intraCorr, 250);
    EXPECT_EQ(shown.interCorr, 3);
    EXPECT_EQ(shown.dcdcVolt, 40);
    EXPECT_EQ(shown.channelRow, 0u);
    EXPECT_EQ(shown.overridePing, 0) << "never shown checked";
}

// 18 controls in two columns over the chart, the focus on "Close". The window: 480 x 321
// (title 25 + margin 5, eight rows of 24 + 5, the button row 44 + 5, two margins),
// centred: (0, 79)-(479, 399).
TEST_F(SonarDebugWindowTest, Picture) {
    tWndSonarDebug* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->x, 0);
    EXPECT_EQ(w->y, 79);
    EXPECT_EQ(w->Right(), 479);
    EXPECT_EQ(w->Bottom(), 399);
    // The outline in ink at the four corners, the title bar and the window's background
    // inside, the chart's background just outside.
    constexpr u8 kInk = 0, kTitleBar = 9, kWindowBack = 11, kChartBack = 15;
    for (auto [px, py] : {std::pair{0, 79}, {479, 79}, {0, 399}, {479, 399}}) EXPECT_EQ(unit.LcdPixel(px, py), kInk);
    EXPECT_EQ(unit.LcdPixel(1, 80), kTitleBar);
    EXPECT_EQ(unit.LcdPixel(240, 110), kWindowBack) << "between the columns";
    EXPECT_EQ(unit.LcdPixel(240, 78), kChartBack);
    EXPECT_EQ(unit.LcdPixel(240, 400), kChartBack);
    // The button row (y 352..395 in the window's bottom 48): "Apply" 5..237, "Close"
    // 242..474 with the focus frame two pixels outside.
    EXPECT_EQ(unit.LcdPixel(240, 373), kInk) << "Close is focused";
    EXPECT_EQ(unit.LcdPixel(3, 373), kWindowBack) << "Apply is not";
    EXPECT_TRUE(unit.LcdMatchesGolden("debug"));
}

} // namespace sonar_debug_window_test
