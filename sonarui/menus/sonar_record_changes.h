// How the sonar rows change the sonar's settings records: each change is written through
// tInterfaceSonar (which hands it to the sonar), flagged for saving to the settings image,
// and announced with OptionsChanged, after which every window reloads its settings. A
// change of record 7 is broadcast as EventGenerator event 8 first (the range changed).
// On the GroupManager task (the menus' rows).
#pragma once

#include "sonar/records/sonar_records.h"

// The selected preset (record 108).
u32 CurrentSonarPreset();
tSonarRecord5 CurrentRecord5();
tSonarRecord7 CurrentRecord7();
// Channel 0 or 1 of the current preset.
tSonarRecord6 CurrentRecord6(u32 channel);

void ChangeRecord5(const tSonarRecord5& value);
void ChangeRecord7(const tSonarRecord7& value);
// Both channels' record 6 take `change` (a function of the channel's value).
void ChangeRecord6(void (*change)(tSonarRecord6& value, i32 argument), i32 argument);

// The automatic range going off takes the preset's fish symbols with it: record 5's two
// fish flags (d, e) are cleared, written and flagged for saving, when the first is set.
void HideFishSymbols(u32 preset);

// Flags a record item for saving to the settings image.
void SaveSettingsItem(u32 record, u32 item);
// Announces a change of settings to every window.
void AnnounceOptionsChanged();
// Event 8, then OptionsChanged: after record 7 was written some other way (a preset).
void AnnounceRangeChanged();
