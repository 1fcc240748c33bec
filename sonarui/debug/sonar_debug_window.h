// tWndSonarDebug (1, 1004): the hidden service dialog "Sonar Debug", reached by a key
// sequence over the full sonar chart. Its 18 controls stand in two columns; "Apply"
// writes everything (sonar_debug_settings.h), "Close" applies and closes, Exit closes
// without applying. "Ping Freq." and "PA Duty %" are shown and never applied.
#pragma once

#include "kernel/types.h"
#include "sonarui/debug/sonar_debug_settings.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kSonarDebugIdentity{1, 1004};

// The controls by index (their focus neighbours follow the index).
enum tSonarDebugControl : u8 {
    kDebugShowParamBox = 0,
    kDebugBurstLengthEdit = 1,
    kDebugPingPeriodEdit = 2,
    kDebugOverridePingBox = 3,
    kDebugIntraCorrEdit = 4,
    kDebugInterCorrEdit = 5,
    kDebugDcdcVoltEdit = 6,
    kDebugDiscEdit = 7,
    kDebugOverrideDiscBox = 8,
    kDebugDisableDigitalBox = 9,
    kDebugOverridePeriodBox = 10,
    kDebugDigitalDepthBox = 11,
    kDebugFishIdBox = 12,
    kDebugMiscBoolBox = 13,
    kDebugPingFrequencyEdit = 14,
    kDebugPaDutyEdit = 15,
    kDebugApplyButton = 16,
    kDebugCloseButton = 17,
    kDebugControlCount = 18,
};

class tWndSonarDebug : public tWindow {
public:
    static constexpr u16 kWidth = 480;

    explicit tWndSonarDebug(const tWindowMaking& making);

    void CreateControls() override;
    // Loads the values into the controls (once, after CreateControls).
    void OnOpen() override;
    // "Apply" applies, "Close" applies and closes.
    void OnButtonPressed(i32 index) override;
    // Writes what the controls show.
    void Apply();

    // What Apply would write now.
    tSonarDebugSettings Shown() const;

private:
    void Show(const tSonarDebugSettings& settings);

    // The values read at opening that no control shows.
    tSonarDebugSettings opened_;
};

tWindow* MakeSonarDebugWindow(const tWindowMaking& making);
