// The chart windows' own records from the menus: leaving cursor mode (record 14) and the
// temperature graph and amplitude column flags (record 15), of the instance that last
// drew with the focus.
#include "sonarui/menus/sonar_row_actions.h"

#include "sonarui/menus/sonar_record_changes.h"
#include "sonarui/records/focused_sonar_instance.h"
#include "sonarui/records/sonar_display_flags.h"
#include "sonarui/records/sonar_view_options.h"

namespace {

i32 FlagState(tSonarDisplayFlag flag) {
    tSonarDisplayFlags flags;
    LoadSonarDisplayFlags(FocusedSonarInstance(), &flags);
    return flags.f[flag] ? 1 : 0;
}

i32 ToggleFlag(tSonarDisplayFlag flag) {
    const u16 instance = FocusedSonarInstance();
    tSonarDisplayFlags flags;
    LoadSonarDisplayFlags(instance, &flags);
    flags.f[flag] = flags.f[flag] ? 0 : 1;
    // Saved, and event 9 has the chart windows reload.
    SaveSonarDisplayFlags(instance, flags);
    AnnounceOptionsChanged();
    return 1;
}

} // namespace

i32 ChooseExitCursorMode(void*, tMenuCall&) {
    const u16 instance = FocusedSonarInstance();
    tSonarViewOptions options;
    LoadSonarViewOptions(instance, &options);
    options.cursorMode = 0;
    SaveSonarViewOptions(instance, options);
    SaveSettingsItem(kSonarViewOptionsRecord, instance);
    AnnounceOptionsChanged();
    return 1;
}

i32 TemperatureGraphState(void*, tMenuCall&) { return FlagState(kFlagTemperatureGraph); }
i32 ChooseTemperatureGraph(void*, tMenuCall&) { return ToggleFlag(kFlagTemperatureGraph); }
i32 AmplitudeScopeState(void*, tMenuCall&) { return FlagState(kFlagAmplitudeColumn); }
i32 ChooseAmplitudeScope(void*, tMenuCall&) { return ToggleFlag(kFlagAmplitudeColumn); }
