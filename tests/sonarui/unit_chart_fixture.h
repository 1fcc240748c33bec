// The sonar chart window on a whole unit booted by the unit harness: the default model
// (its built-in scene runs), a seeded generator, the real window factory. The chart is
// the focused pane of the first page.
#pragma once

#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"
#include "storage/flash/interface_flash.h"
#include "tests/support/current_range_record.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/interface_group_manager.h"

#include <functional>
#include <string>


class UnitChartTest : public ::testing::Test {
protected:
    static constexpr u32 kSeed = 7;

    void SetUp() override {
        tHarnessOptions options;
        options.seeded = true;
        options.seed = kSeed;
        ASSERT_TRUE(unit.Boot(options));
    }
    void TearDown() override { unit.ShutDown(); }

    // The focused pane when it is a chart window (null otherwise); read while idle.
    tWndSonarSonar* Chart() {
        tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
        if (!w || w->Identity().group != 0 || w->Identity().type < 1000 || w->Identity().type > 1004) return nullptr;
        return static_cast<tWndSonarSonar*>(w);
    }

    // The page of a group opened, as the page chooser opens it.
    void OpenPage(u32 group) {
        ASSERT_TRUE(unit.RunOnTask([&] { tInterfaceGroupManager().OpenGroup(group, 0); }));
        ASSERT_TRUE(unit.Idle());
    }

    // A key pressed for less than the chart's 20 ms key repeat: one step.
    bool Tap(const char* key) { return unit.Click(key, 0); }

    tSonarViewOptions Record14() {
        tSonarViewOptions v;
        EXPECT_TRUE(unit.RunOnTask([&] { LoadSonarViewOptions(0, &v); }));
        return v;
    }

    // Record 7 of the preset, changed by `change`, written and announced (event 8).
    void ChangeRecord7(const std::function<void(tSonarRecord7&)>& change) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            ChangeCurrentRecord7(change);
            tPackageEventGenerator().RedrawEvent(8);
        }));
        ASSERT_TRUE(unit.Idle());
    }
    tSonarRecord7 Record7() { return CurrentRecord7(unit); }
    // Range 0..end feet, auto range off.
    void FixRange(f32 end) {
        ChangeRecord7([&](tSonarRecord7& r) {
            r.rangeStart = 0;
            r.rangeEnd = end;
            r.flag = 0;
        });
    }

    // Record 15 changed by `change` and saved (every chart window reloads it).
    void ChangeDisplayFlags(const std::function<void(tSonarDisplayFlags&)>& change) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            tSonarDisplayFlags f;
            LoadSonarDisplayFlags(0, &f);
            change(f);
            SaveSonarDisplayFlags(0, f);
        }));
        ASSERT_TRUE(unit.Idle());
    }
    // Record 14 written as the settings menus do, then options changed.
    void ChangeViewOptions(const std::function<void(tSonarViewOptions&)>& change);

    // The Flash package's id of the file whose name ends with `name`; 0xFFFFFFFF when it
    // lists none.
    u32 FileIdOf(const std::string& name) {
        u32 id = 0xFFFFFFFF;
        EXPECT_TRUE(unit.RunOnTask([&] {
            tInterfaceFlash flash;
            u16 count = 0;
            flash.GetFileCount(&count);
            for (u16 i = 0; i < count; ++i) {
                tFlashFileInfo info;
                char text[256] = {};
                if (flash.GetFileInfo(i, info) != 0) continue;
                info.name.ToUtf8(text, sizeof text);
                if (std::string(text).ends_with(name)) id = info.fileId;
            }
        }));
        return id;
    }

    tUnitHarness unit;
};

inline void UnitChartTest::ChangeViewOptions(const std::function<void(tSonarViewOptions&)>& change) {
    ASSERT_TRUE(unit.RunOnTask([&] {
        tSonarViewOptions v;
        LoadSonarViewOptions(0, &v);
        change(v);
        SaveSonarViewOptions(0, v);
        tInterfaceGroupManager().OptionsChanged();
    }));
    ASSERT_TRUE(unit.Idle());
}
