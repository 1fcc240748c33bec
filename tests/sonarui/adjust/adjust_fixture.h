// The adjust dialog on a booted unit: the pages to open it over, the records it reads and
// writes, and the key flutters it gives.
#pragma once

#include "controls/slider/slider.h"
#include "kernel/mutex.h"
#include "services/event_generator/package_event_generator.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/adjust/adjust_sonar_parameters.h"
#include "sonarui/adjust/adjust_sonar_window.h"
#include "storage/settings/data_store.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/window_factory/window_factory_settings.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>

// Counts calls of the keyFlutter hook. It is inline so that all test files including this header
// share one counter, and Boot does not reset it, so compare it with a value taken beforehand.
inline std::atomic<int> gAdjustFlutters{0};

// Tests call Boot first, then use the helpers. Records are reached through RunOnTask, and lambdas
// that fill locals by reference rely on it having run them before it returns. An ASSERT in a
// helper leaves only that helper: the test itself goes on unless it checks for the failure.
class AdjustSonarTest : public ::testing::Test {
protected:
    // The default pages' groups.
    static constexpr u32 kFullChartGroup = 0;
    static constexpr u32 kSplitFrequencyGroup = 1;
    static constexpr u32 kFlasherGroup = 4;

    // Runs even when the test body stopped at a failed ASSERT, so the unit is shut down in that
    // case too.
    void TearDown() override { unit.ShutDown(); }

    void Boot(const char* model = "Fishfinder") {
        tHarnessOptions options;
        options.model = model;
        options.seeded = true;
        options.seed = 7;
        ASSERT_TRUE(unit.Boot(options));
        // Starts from the hooks in force and replaces one, so the others keep working.
        tGroupManagerHooks hooks = GroupManagerHooks();
        hooks.keyFlutter = [](const tSoundOptionWords&) { ++gAdjustFlutters; };
        SetGroupManagerHooks(hooks);
    }

    // The dialog only while it has the focus: null without a group manager core, without a focused
    // window, or when another window is focused. The identity check is what makes the static_cast
    // valid, so keep it ahead of the cast.
    static tWndSonarAdjustSonar* Adjust() {
        tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
        return w && w->Identity() == kAdjustSonarIdentity ? static_cast<tWndSonarAdjustSonar*>(w)
                                                          : nullptr;
    }
    static tWindow* Focused() {
        return GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
    }

    // Posting only queues the message, so the unit is run afterwards to let the group open.
    void ShowGroup(u32 group) {
        ASSERT_EQ(unit.Post<tMsgGMOpenGroup>(kGroupManagerPackageId, group, 0u), 0);
        ASSERT_TRUE(unit.RunFor(300));
    }
    // As the "Adjust" row opens it.
    void OpenAdjust() {
        ASSERT_TRUE(unit.RunOnTask([] {
            tInterfaceGroupManager().OpenWindow(kAdjustSonarIdentity,
                                                tWindowParamsRef(MakeAdjustSonarParameters()));
        }));
        ASSERT_TRUE(unit.RunFor(200));
    }
    // Runs the unit after the click so that the key's effects can be checked on return.
    void Key(const char* name) {
        ASSERT_TRUE(unit.Click(name, 0));
        ASSERT_TRUE(unit.RunFor(60));
    }

    // ---- Records ------------------------------------------------------------------------
    u32 Preset() {
        u32 preset = 0;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceSonar::GetRecord108(&preset); }));
        return preset;
    }
    // Changes both channels under the preset in use. Each record is read first and written back
    // whole, so its other fields keep their values.
    void SetAutoSensitivity(bool on) {
        ASSERT_TRUE(unit.RunOnTask([on] {
            u32 preset = 0;
            tInterfaceSonar::GetRecord108(&preset);
            for (u32 c = 0; c < 2; ++c) {
                tSonarRecord6 r;
                tInterfaceSonar::GetRecord6({c, preset}, &r);
                r.automaticSensitivity = on ? 1 : 0;
                tInterfaceSonar::SetRecord6({c, preset}, r, 0);
            }
        }));
    }
    void SetFactorySettings(bool advancedUser, bool iceFishing) {
        ASSERT_TRUE(unit.RunOnTask([=] {
            tWindowFactorySettings s;
            // Loaded before the change so that saving doesn't overwrite the settings not named
            // here.
            LoadWindowFactorySettings(s);
            s.advancedUser = advancedUser ? 1 : 0;
            s.iceFishing = iceFishing ? 1 : 0;
            SaveWindowFactorySettings(s);
        }));
    }
    void SetOffset(u32 channel, u32 variant, i16 offset) {
        ASSERT_TRUE(unit.RunOnTask(
            [=] { tInterfaceSonar().SetSensitivityOffset(channel, variant, offset); }));
    }
    // Copied from a plain array into a std::array so that a test can compare all six offsets at
    // once with ==.
    std::array<i16, 6> Offsets() {
        std::array<i16, 6> out{};
        EXPECT_TRUE(unit.RunOnTask([&] {
            i16 o[6];
            tInterfaceSonar().GetSensitivityOffsets(o);
            for (int i = 0; i < 6; ++i)
                out[size_t(i)] = o[i];
        }));
        return out;
    }
    // Record 77's sensitivities as the server holds them (channel x 3 + variant).
    std::array<i32, 6> Sensitivities() {
        std::array<i32, 6> out{};
        EXPECT_TRUE(unit.RunOnTask([&] {
            tSonarServer& s = SonarServer();
            // This reads the server's own fields instead of going through tInterfaceSonar, so it
            // has to hold the server's mutex itself.
            tMutexGuard hold(s.Mutex());
            // Channel 1, variant 2 is at 1 x 3 + 2 = 5, the last entry. The cast to i16 reads the
            // low 16 bits as signed, so a stored 65535 would come out as -1.
            for (int i = 0; i < 6; ++i)
                out[size_t(i)] = i16(s.limits.sensitivity[i]);
        }));
        return out;
    }
    // Looks up the preset and reads the record in one task call, so the record belongs to the
    // preset just read.
    tSonarRecord94 Record94(u32 channel) {
        tSonarRecord94 r;
        EXPECT_TRUE(unit.RunOnTask([&] {
            u32 preset = 0;
            tInterfaceSonar::GetRecord108(&preset);
            tInterfaceSonar::GetRecord94({channel, preset}, &r);
        }));
        return r;
    }
    // Writes under the preset in use at the time of the call; a later change of preset leaves this
    // record with the old one.
    void SetRecord94(u32 channel, const tSonarRecord94& r) {
        ASSERT_TRUE(unit.RunOnTask([&] {
            u32 preset = 0;
            tInterfaceSonar::GetRecord108(&preset);
            tInterfaceSonar::SetRecord94({channel, preset}, r);
        }));
    }
    bool Saved(u32 record, u32 item) {
        bool saved = false;
        EXPECT_TRUE(unit.RunOnTask([&] { saved = SettingsStore().IsSaved(record, item); }));
        return saved;
    }
    u32 PaneKind() {
        // Starts at 99 so that a GetPaneKind that writes nothing shows up as 99 and not as a
        // plausible kind.
        u32 kind = 99;
        EXPECT_TRUE(unit.RunOnTask([&] { tInterfaceSonar().GetPaneKind(&kind); }));
        return kind;
    }

    static std::string Text(const tString& s) {
        char buffer[256];
        s.ToUtf8(buffer, sizeof buffer);
        return buffer;
    }

    // GoogleTest builds a new fixture object for each test, so every test gets its own harness and
    // must boot it.
    tUnitHarness unit;
};
