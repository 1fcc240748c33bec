// The sonar test window on a unit booted by the unit harness: a model chosen per test, the
// window opened in test mode through the factory or as the tuning form with its creation
// parameters, and a sonar test port that counts what the window asks of it.
#pragma once

#include "host/identity/board.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/server/sonar_server.h"
#include "sonarui/sonar_test/open_tuning_form.h"
#include "sonarui/sonar_test/sonar_test_port.h"
#include "sonarui/sonar_test/sonar_test_window.h"
#include "tests/sonarui/unit_chart_fixture.h"
#include "tests/support/unit_harness.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/popup_box/popup_box.h"

#include <gtest/gtest.h>

#include <string>

class tCountingSonarTestPort : public tSonarTestPort {
public:
    void NextTest(const tHandle& page) override {
        ++nextTests;
        lastPage = page;
    }
    void RequestCalibration(u32 frequency, u16 first, u16 second) override {
        ++calibrations;
        this->frequency = frequency;
        values[0] = first;
        values[1] = second;
    }
    void RequestOffsetReset(u32 frequency, u16 value) override {
        ++resets;
        this->frequency = frequency;
        values[0] = value;
    }
    int nextTests = 0;
    int calibrations = 0;
    int resets = 0;
    u32 frequency = 0;
    u16 values[2] = {};
    tHandle lastPage;
};

// The values a step applies by position, all but the fixed ones (mode 1, channel 0, the
// 5th 100, DC-DC 12, InterCorr 0).
struct tExpectedPing {
    u32 frequency, burst, intraCorr;
    u16 ninth;
    i16 duty;
};
inline void ExpectPing(const tSonarPingParameters& p, const tExpectedPing& e) {
    EXPECT_EQ(p.mode, 1);
    EXPECT_EQ(p.channel, 0u);
    EXPECT_EQ(p.frequency, e.frequency);
    EXPECT_EQ(p.ping[0], e.burst);
    EXPECT_EQ(p.ping[1], 100u);
    EXPECT_EQ(p.ping[2], 12u);
    EXPECT_EQ(p.channelLimit, e.intraCorr);
    EXPECT_EQ(p.historyLevel, 0);
    EXPECT_EQ(p.secondHistoryWord, e.ninth);
    EXPECT_EQ(p.sensitivity, e.duty);
}

inline std::string SonarTestText(const tString& s) {
    char buffer[512];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}

// The sonar test window when it has the keys, or null.
inline tWndSonarTest* FocusedSonarTest() {
    tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
    if (!w || !(w->Identity() == kSonarTestWindow)) return nullptr;
    return static_cast<tWndSonarTest*>(w);
}

// The tuning form as the factory test page opens it (without a page behind it).
inline bool OpenSonarTuning(tUnitHarness& unit) {
    return unit.RunOnTask([] { OpenSonarTuningForm(tHandle()); }) && unit.RunFor(200) && FocusedSonarTest() != nullptr;
}

class SonarTestWindowTest : public ::testing::Test {
protected:
    void SetUp() override { SetSonarTestPort(&port); }
    void TearDown() override {
        unit.ShutDown();
        SetSonarTestPort(nullptr);
    }

    ::testing::AssertionResult Boot(const std::string& model = "Fishfinder", u32 testMode = 0) {
        tHarnessOptions options;
        options.model = model;
        options.testMode = testMode;
        options.seeded = true;
        options.seed = 5;
        return unit.Boot(options);
    }
    // A start in the TUNINGTEST mode, which opens the tuning form over the first page.
    bool BootTuning(const std::string& model = "Fishfinder") {
        return Boot(model, kTuningStartMode) && unit.RunFor(200) && Window() != nullptr && Window()->TuningMode();
    }

    static tWndSonarTest* Window() { return FocusedSonarTest(); }
    // The pop-up box that has the keys, or null.
    static tWndPopupBox* PopupBox() {
        tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
        if (!w || w->Identity().group != kPopupBoxIdentity.group || w->Identity().type != kPopupBoxIdentity.type)
            return nullptr;
        return static_cast<tWndPopupBox*>(w);
    }

    bool OpenTestMode() {
        return unit.OpenWindow(kSonarTestWindow.group, kSonarTestWindow.type) == kHarnessWindowOpened && unit.RunFor(200) &&
               Window() != nullptr;
    }
    bool OpenTuning() { return OpenSonarTuning(unit); }

    // A key pressed and released at once (no key repeat).
    bool Tap(const char* key) { return unit.Click(key, 0); }
    bool TapTimes(const char* key, int n) {
        for (int i = 0; i < n; ++i)
            if (!Tap(key)) return false;
        return true;
    }

    // The server's values, read under its lock on the probe task.
    template <class T> T ServerValue(T tSonarServer::*field) {
        T value{};
        EXPECT_TRUE(unit.RunOnTask([&] {
            tSonarServer& server = SonarServer();
            tMutexGuard hold(server.Mutex());
            value = server.*field;
        }));
        return value;
    }
    tSonarPingParameters LastPing() { return ServerValue(&tSonarServer::pingParameters); }
    u8 FixedParameters() { return ServerValue(&tSonarServer::fixedParameters); }
    tSonarRecord7 Record7() { return CurrentRecord7(unit); }

    static std::string Text(const tString& s) { return SonarTestText(s); }

    tCountingSonarTestPort port;
    tUnitHarness unit;
};
