// The custom range dialog on a booted unit (the default model, 1000-foot range, or a
// 400-foot model): the records it reads set first, the dialog opened over the first page
// through the real factory.
#pragma once

#include "controls/masked_edit/number_edit.h"
#include "lib/settings/units.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/limits/limits_window.h"
#include "sonarui/menus/sonar_record_changes.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/menu_server/menu_state.h"
#include "windows/popup_box/popup_box.h"

#include <functional>
#include <string>

class LimitsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        tHarnessOptions options;
        options.seeded = true;
        options.seed = 11;
        options.model = Model();
        ASSERT_TRUE(unit.Boot(options));
        // No column changes the depth value the tests store.
        ASSERT_TRUE(unit.RunOnTask([] { tInterfaceSonar().SetStandbyMode(1); }));
        ASSERT_TRUE(unit.RunFor(300));
    }
    void TearDown() override { unit.ShutDown(); }
    virtual std::string Model() const { return "Fishfinder"; }

    // The window keys go to (the dialog, or its error box over it).
    tWindow* Top() { return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr; }
    tWndSonarLimits* Limits() {
        tWindow* w = Top();
        return w && w->Identity() == kSonarLimitsIdentity ? static_cast<tWndSonarLimits*>(w) : nullptr;
    }
    tWndPopupBox* Box() {
        tWindow* w = Top();
        return w && w->Identity() == kPopupBoxIdentity ? static_cast<tWndPopupBox*>(w) : nullptr;
    }
    void Open() {
        ASSERT_EQ(unit.OpenWindow(kSonarLimitsIdentity.group, kSonarLimitsIdentity.type), kHarnessWindowOpened);
        ASSERT_TRUE(unit.RunFor(100));
        ASSERT_NE(Limits(), nullptr);
    }
    bool Tap(const char* key) { return unit.Click(key, 0) && unit.RunFor(50); }
    // Types values into the edits as a finished edit leaves them (on the window's task
    // state, the unit idle).
    void Enter(i32 upper, i32 lower) {
        tWndSonarLimits* w = Limits();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(unit.RunOnTask([&] {
            tOwnerLockGuard lock(w->OwnerLock());
            w->Edit(tWndSonarLimits::kUpper)->SetValue(upper);
            w->Edit(tWndSonarLimits::kLower)->SetValue(lower);
        }));
    }
    // Focus to "OK" from any control, then ENTER.
    void PressOk() {
        for (int i = 0; i < 4 && Limits() && Limits()->FocusedIndex() != tWndSonarLimits::kOk; ++i)
            ASSERT_TRUE(Tap("DOWN"));
        ASSERT_TRUE(Tap("ENTER"));
    }

    void SetDepthUnit(i32 depthUnit) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            UnitsSettings u;
            LoadUnitsSettings(u);
            u.choice[kUnitsDepth] = depthUnit;
            SaveUnitsSettings(u);
        }));
    }
    void SetKeelOffset(f32 feet) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarInstallation r;
            tPackageEventGenerator::GetSonarInstallation(&r);
            r.keelOffset = feet;
            tPackageEventGenerator::SetSonarInstallation(r);
        }));
    }
    void SetDepth(f64 feet) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tDeviceDataIdent ident;
            ident.data.datatype = kDataDepth;
            ident.device = DeviceIdentOfClass(SourceClassOf(ident.data));
            StoreDataValue(ident, feet);
        }));
    }
    // The current preset's records 7 and 5, read or changed (written, not announced: the
    // dialog reads them when it opens).
    tSonarRecord7 Record7() {
        tSonarRecord7 r;
        EXPECT_TRUE(unit.RunOnTask([&] { r = CurrentRecord7(); }));
        return r;
    }
    void SetRecord7(const std::function<void(tSonarRecord7&)>& change) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarRecord7 r = CurrentRecord7();
            change(r);
            tInterfaceSonar::SetRecord7(CurrentSonarPreset(), r, 0);
        }));
    }
    tSonarRecord5 Record5() {
        tSonarRecord5 r;
        EXPECT_TRUE(unit.RunOnTask([&] { r = CurrentRecord5(); }));
        return r;
    }
    void SetRecord5(const std::function<void(tSonarRecord5&)>& change) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarRecord5 r = CurrentRecord5();
            change(r);
            tInterfaceSonar::SetRecord5(CurrentSonarPreset(), r, 0);
        }));
    }
    // Menus open now (the menu state's lock is taken on a task).
    i16 MenuDepth() {
        i16 depth = -1;
        EXPECT_TRUE(unit.RunOnTask([&] { depth = MenuState().GetDepth(); }));
        return depth;
    }
    // The chart's trace line for each range change it heard (event 8).
    size_t RangeChangesHeard() const { return unit.TraceCount("SonarWin - RngChng Event"); }

    static std::string Text(const tString& s) {
        char buffer[512];
        s.ToUtf8(buffer, sizeof buffer);
        return buffer;
    }

    tUnitHarness unit;
};

// A model whose deepest range is 400 feet.
class LimitsWindow400Test : public LimitsWindowTest {
protected:
    std::string Model() const override { return "FF220"; }
};
