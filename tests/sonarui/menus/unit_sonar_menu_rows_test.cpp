// The sonar rows on a booted unit: what each row changes in the settings records (saved
// to the settings image), "Ice mode" of the context menu switching record 26's b2, rows
// without an action or switched off by the model giving a flutter with the menu left
// open, and the focused pane changing its type in its page.
#include "sonar/records/interface_sonar.h"
#include "sonarui/menus/sonar_menu_rows.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"
#include "storage/settings/data_store.h"
#include "tests/support/menu_test_factory.h"
#include "tests/support/stored_test_page.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/menu_item_records.h"
#include "windows/window/window_layer.h"
#include "windows/window_factory/window_factory_settings.h"

#include <atomic>
#include <functional>
#include <string>

namespace {

std::atomic<int> gFlutters{0};

struct tSonarRecords {
    u32 preset = 0;
    tSonarRecord5 r5;
    tSonarRecord6 r6[2];
    tSonarRecord7 r7;
    tSonarColourTable r12;
    tWindowFactorySettings r26;
    tSonarViewOptions r14;
    tSonarDisplayFlags r15;
};

tSonarRecords ReadRecords() {
    tSonarRecords r;
    tInterfaceSonar::GetRecord108(&r.preset);
    tInterfaceSonar::GetRecord5(r.preset, &r.r5);
    for (u32 c = 0; c < 2; ++c) tInterfaceSonar::GetRecord6({c, r.preset}, &r.r6[c]);
    tInterfaceSonar::GetRecord7(r.preset, &r.r7);
    tInterfaceSonar::GetColourTable(r.preset, &r.r12);
    LoadWindowFactorySettings(r.r26);
    LoadSonarViewOptions(0, &r.r14);
    LoadSonarDisplayFlags(0, &r.r15);
    return r;
}

class SonarMenuRowsUnit : public UnitHarnessTest {
protected:
    tSonarRecords Records() {
        tSonarRecords r;
        EXPECT_TRUE(unit.RunOnTask([&] { r = ReadRecords(); }));
        return r;
    }
    // Chooses a row or record as a menu would: slot 0 with the drop-down's selection.
    i32 Choose(u32 type, i32 selection = -1) {
        i32 result = -1;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMenuCall call;
            call.code = 6;
            call.selection = selection;
            result = RunMenuSlot(type, 0, call);
        }));
        return result;
    }
    i32 State(u32 type) {
        i32 result = -1;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMenuCall call;
            result = RunMenuSlot(type, 3, call);
        }));
        return result;
    }
    bool Saved(u32 record, u32 item) {
        bool saved = false;
        EXPECT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(record, item); }));
        return saved;
    }
};

// One change of a row: what it chose, what the records hold afterwards and the record
// items that must have reached the settings image.
struct tRowChange {
    const char* what;
    u32 type;
    i32 selection;
    std::function<bool(const tSonarRecords& before, const tSonarRecords& after)> changed;
    std::vector<std::pair<u32, u32>> saved;
};

TEST_F(SonarMenuRowsUnit, EachRowChangesItsRecordAndSavesIt) {
    const u32 record = kMenuRecordTypeBase;
    std::vector<tRowChange> changes = {
        {"Range 60 ft", kRangeRow, 8,
         [](auto&, auto& a) { return a.r7.rangeStart == 0.0f && a.r7.rangeEnd == 60.0f && a.r7.flag == 0; }, {{7, 0}}},
        {"Range Auto", kRangeRecord + record, 0,
         [](auto& b, auto& a) { return a.r7.flag == 1 && a.r7.rangeEnd == b.r7.rangeEnd; }, {{7, 0}}},
        {"Frequency 50 kHz", kFrequencyRow, 1, [](auto&, auto& a) { return a.r5.b == 1; }, {{5, 0}}},
        {"Stop sonar", kStopSonarRow, -1, [](auto&, auto& a) { return a.r7.sonarOn == 0; }, {{7, 0}}},
        {"Stop sonar again", kStopSonarRecord + record, -1, [](auto&, auto& a) { return a.r7.sonarOn == 1; },
         {{7, 0}}},
        {"Fish ID", kFishIdRow, -1, [](auto& b, auto& a) { return a.r5.d == !b.r5.d && a.r5.e == a.r5.d; }, {{5, 0}}},
        {"Ice mode", kIceModeRow, -1,
         [](auto& b, auto& a) { return a.r26.iceFishing == 1 && a.r26.advancedUser == b.r26.advancedUser; },
         {{26, 0}}},
        {"Auto sensitivity", kAutoSensitivityRecord + record, -1,
         [](auto& b, auto& a) {
             const u8 on = b.r6[0].automaticSensitivity ? 0 : 1;
             return a.r6[0].automaticSensitivity == on && a.r6[1].automaticSensitivity == on;
         },
         {{6, 0}, {6, 1}}},
        {"Noise rejection High", kNoiseRejectionRecord + record, 3,
         [](auto&, auto& a) { return a.r6[0].second == 3 && a.r6[1].second == 3; }, {{6, 0}, {6, 1}}},
        {"Surface clarity Low", kSurfaceClarityRecord + record, 1,
         [](auto&, auto& a) { return a.r6[0].third == 1 && a.r6[1].third == 1; }, {{6, 0}, {6, 1}}},
        {"Ping speed Fast", kPingSpeedRecord + record, 2, [](auto&, auto& a) { return a.r7.pingSpeed == 1.0f; },
         {{7, 0}}},
        {"Manual mode", kManualModeRecord + record, -1, [](auto& b, auto& a) { return a.r7.flag == !b.r7.flag; },
         {{7, 0}}},
        {"Color 6", kColorRecord + record, 5, [](auto&, auto& a) { return a.r12.a[0] == 5; }, {{12, 0}}},
        {"Temperature graph", kTemperatureGraphRecord + record, -1,
         [](auto& b, auto& a) { return a.r15.f[9] == !b.r15.f[9] && a.r15.f[8] == b.r15.f[8]; }, {{15, 0}}},
        {"Amplitude scope", kAmplitudeScopeRecord + record, -1,
         [](auto& b, auto& a) { return a.r15.f[8] == !b.r15.f[8] && a.r15.f[9] == b.r15.f[9]; }, {{15, 0}}},
        {"Fishing mode Deep water", kFishingModeRecord + record, 3, [](auto&, auto& a) { return a.preset == 3; },
         {{108, 0}}},
    };
    // Cursor mode on, as the chart's Left key leaves it.
    ASSERT_TRUE(unit.RunOnTask([] {
        tSonarViewOptions options;
        LoadSonarViewOptions(0, &options);
        options.cursorMode = 1;
        options.cursorColumn = 40;
        SaveSonarViewOptions(0, options);
    }));
    changes.insert(changes.begin(), tRowChange{"Exit cursor mode", kExitCursorModeRow, -1,
                                               [](auto& b, auto& a) {
                                                   return b.r14.cursorMode == 1 && a.r14.cursorMode == 0 &&
                                                          a.r14.cursorColumn == 40;
                                               },
                                               {{14, 0}}});
    for (const tRowChange& c : changes) {
        const tSonarRecords before = Records();
        EXPECT_EQ(Choose(c.type, c.selection), 1) << c.what;
        const tSonarRecords after = Records();
        EXPECT_TRUE(c.changed(before, after)) << c.what;
        for (auto [rec, item] : c.saved) EXPECT_TRUE(Saved(rec, item)) << c.what << ": record " << rec << " item " << item;
    }
}

// The context menu's "Ice mode" row shares the record's switch: b2, never b0 (the row's
// type is no record index).
TEST_F(SonarMenuRowsUnit, TheIceModeRowSwitchesByteTwoOfRecord26NotByteZero) {
    EXPECT_EQ(State(kIceModeRow), 0);
    Choose(kIceModeRow);
    tSonarRecords r = Records();
    EXPECT_EQ(r.r26.iceFishing, 1);
    EXPECT_EQ(r.r26.advancedUser, 0);
    EXPECT_EQ(State(kIceModeRow), 1);
    EXPECT_EQ(State(kIceModeRecord + kMenuRecordTypeBase), 1);
    Choose(kIceModeRow);
    r = Records();
    EXPECT_EQ(r.r26.iceFishing, 0);
    EXPECT_EQ(r.r26.advancedUser, 0);
}

// The default model's demo scene runs from the start: "Simulate" reads ticked.
TEST_F(SonarMenuRowsUnit, SimulateShowsTheSonarsSimulation) {
    EXPECT_EQ(State(kSimulateRecord + kMenuRecordTypeBase), 1);
}

TEST(SonarMenuRowsModel, SimulateSetsRecord8OnAModelWithoutTheDemoScene) {
    tUnitHarness unit;
    ASSERT_TRUE(unit.Boot({.model = "FF210"}));
    auto state = [&] {
        i32 on = -1;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tMenuCall call;
            on = RunMenuSlot(kSimulateRecord + kMenuRecordTypeBase, 3, call);
        }));
        return on;
    };
    EXPECT_EQ(state(), 0);
    ASSERT_TRUE(unit.RunOnTask([] {
        tMenuCall call;
        RunMenuSlot(kSimulateRecord + kMenuRecordTypeBase, 0, call);
    }));
    ASSERT_TRUE(unit.RunFor(200));
    EXPECT_EQ(state(), 1);
    u8 simulate = 0, third = 0;
    u32 file = 0;
    bool saved = false;
    ASSERT_TRUE(unit.RunOnTask([&] {
        tInterfaceSonar::GetSimulation(&simulate, &file, &third);
        saved = SettingsStore().IsSaved(8, 0);
    }));
    EXPECT_EQ(simulate, 1);
    EXPECT_TRUE(saved);
}

// Rows without an action ("Configure", "New waypoint") and rows the model switches off
// ("Frequency" on a one-frequency model) are drawn off, and choosing one gives a key
// flutter with the menu left as it was.
TEST(SonarMenuRowsModel, RowsWithoutAnActionOrSwitchedOffFlutterAndKeepTheMenu) {
    // The factory outlives the unit's windows.
    tMenuTestFactory factory;
    tUnitHarness unit;
    ASSERT_TRUE(unit.Boot({.model = "FF140"}));
    SetWindowFactory(&factory);
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.keyFlutter = [](const tSoundOptionWords&) { ++gFlutters; };
    SetGroupManagerHooks(hooks);
    ASSERT_TRUE(unit.RunOnTask([] { StoreTestPage(1, {{{0, 20}}}); }));
    ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, 1u, 0u), 0);
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_TRUE(unit.RunOnTask([] {
        MenuState().AddMenuEntry({kMenuRowGroup, kFrequencyRow}, 200);
        MenuState().AddMenuEntry({kMenuRowGroup, MenuRecordType(7)}, 209);
        MenuState().AddMenuEntry({kMenuRowGroup, MenuRecordType(81)}, 220);
        MenuState().AddMenuEntry({kMenuRowGroup, kStopSonarRow}, 230);
    }));
    auto key = [&](const char* name) {
        ASSERT_TRUE(unit.Click(name));
        ASSERT_TRUE(unit.RunFor(50));
    };
    auto menu = [] {
        tWindow* w = GroupManager().Core()->FocusedWindow();
        return w && w->Identity() == kMenuWindowIdentity ? static_cast<tWndMenu*>(w) : nullptr;
    };
    key("MENU");
    ASSERT_NE(menu(), nullptr);
    ASSERT_GE(menu()->RowCount(), 4u);
    EXPECT_FALSE(menu()->Row(0)->Enabled()) << "Frequency, one frequency";
    EXPECT_FALSE(menu()->Row(1)->Enabled()) << "Configure";
    EXPECT_FALSE(menu()->Row(2)->Enabled()) << "New waypoint";
    EXPECT_TRUE(menu()->Row(3)->Enabled()) << "Stop sonar";
    gFlutters = 0;
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(menu()->Selected(), row) << "the arrows reach an off row";
        key("ENTER");
        key("RIGHT");
        ASSERT_NE(menu(), nullptr) << "row " << row;
        EXPECT_EQ(gFlutters.load(), 2 * (row + 1)) << "row " << row;
        key("DOWN");
    }
    EXPECT_TRUE(factory.answers.empty()) << "nothing reached the owner";
}

// The Split Zoom page's own pane turns into the full chart of type 1002 (in no default
// page) and back.
TEST_F(SonarMenuRowsUnit, TheSplitZoomPagesPaneBecomesTheFullChartAlone) {
    constexpr u32 kSplitZoomGroup = 2;
    ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, kSplitZoomGroup, 0u), 0);
    ASSERT_TRUE(unit.RunFor(100));
    ASSERT_EQ(GroupManager().Core()->FocusedWindow()->Identity(), (tWindowIdentity{0, 1003}));
    EXPECT_EQ(Choose(kSplitZoomRow), 1);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(GroupManager().Core()->FocusedWindow()->Identity(), (tWindowIdentity{0, 1002}));
    EXPECT_EQ(State(kSplitZoomRow), 0);
    EXPECT_EQ(Choose(kSplitZoomRow), 1);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(GroupManager().Core()->FocusedWindow()->Identity(), (tWindowIdentity{0, 1003}));
}

// "Split zoom" on the focused pane of a page of two: the pane becomes the split zoom chart
// in its place, the other pane and the focus stay, the page opens again; again, and it
// is the full chart once more. On the flasher it flutters.
TEST_F(SonarMenuRowsUnit, SplitZoomChangesTheFocusedPaneInItsPage) {
    ASSERT_TRUE(unit.RunOnTask([] { StoreTestPage(1, {{{0, 1005}, 0, 0, 240, 480}, {{0, 1001}, 240, 0, 240, 480}}); }));
    ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, 1u, 0u), 0);
    ASSERT_TRUE(unit.RunFor(100));
    tGroupManagerHooks hooks = GroupManagerHooks();
    hooks.keyFlutter = [](const tSoundOptionWords&) { ++gFlutters; };
    SetGroupManagerHooks(hooks);
    gFlutters = 0;
    EXPECT_EQ(Choose(kSplitZoomRow), 0) << "the flasher is focused";
    EXPECT_EQ(gFlutters.load(), 1);

    ASSERT_TRUE(unit.RunOnTask([] { tInterfaceGroupManager().CycleFocusedWindow(); }));
    ASSERT_EQ(GroupManager().GetFocusedWindowIndex(), 1);
    auto paneTypes = [&] {
        std::vector<u32> types;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tInterfaceDataStorage store;
            for (u32 i = 0; i < 2; ++i) {
                u32 a = 0, b = 0;
                tLayoutPoint p, s;
                tDeviceDataIdent params;
                store.GetEntryItem(1, 0, i, &a, &b, &p, &s, &params);
                types.push_back(b);
            }
        }));
        return types;
    };
    EXPECT_EQ(State(kSplitZoomRow), 0);
    unit.ClearTrace();
    EXPECT_EQ(Choose(kSplitZoomRow), 1);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(paneTypes(), (std::vector<u32>{1005, 1003}));
    EXPECT_EQ(unit.TraceCount("page opened: group 1 page 0 \"Test\", 2 panes, pane 1 focused"), 1u);
    EXPECT_EQ(GroupManager().Core()->FocusedWindow()->Identity(), (tWindowIdentity{0, 1003}));
    EXPECT_EQ(State(kSplitZoomRecord + kMenuRecordTypeBase), 1);
    bool saved = false;
    ASSERT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().Layout().IsEntrySaved(1, 0); }));
    EXPECT_TRUE(saved);

    EXPECT_EQ(Choose(kSplitZoomRecord + kMenuRecordTypeBase), 1);
    ASSERT_TRUE(unit.RunFor(100));
    EXPECT_EQ(paneTypes(), (std::vector<u32>{1005, 1001})) << "a test page has no default split zoom pane";
}

} // namespace
