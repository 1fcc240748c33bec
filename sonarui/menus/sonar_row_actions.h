// The actions of the sonar rows, as menu callbacks (windows/menus/menu_callback.h). None
// of them reads call.item, so a row and the record whose title it takes share them.
#pragma once

#include "windows/menus/menu_callback.h"

// ---- The sonar windows' context menus (sonar_row_actions.cpp) ---------------------------
// "Range": fills the list (range_list.h); a ladder entry or Auto changes record 7,
// Custom opens the custom range window (1, 1000).
i32 FillRange(void*, tMenuCall& call);
i32 ChooseRange(void*, tMenuCall& call);
// "Frequency": record 5's b among the model's frequencies (frequency_list.h).
i32 FillFrequency(void*, tMenuCall& call);
i32 ChooseFrequency(void*, tMenuCall& call);
// "Stop sonar": record 7's sonar on, ticked while the sonar is stopped.
i32 StopSonarState(void*, tMenuCall& call);
i32 ChooseStopSonar(void*, tMenuCall& call);
// "Fish ID": record 5's d and e together.
i32 FishIdState(void*, tMenuCall& call);
i32 ChooseFishId(void*, tMenuCall& call);
// "Sonar options": its sub-menu, over the menu it stands in.
i32 ChooseSonarOptions(void*, tMenuCall& call);
// "Adjust" and "Installation": their windows (1, 1007) and (1, 1008), every menu closed;
// the adjust dialog is told the flasher's look (tAdjustSonarParameters).
i32 ChooseAdjust(void*, tMenuCall& call);
i32 ChooseInstallation(void*, tMenuCall& call);

// ---- The chart's records (chart_option_rows.cpp) -----------------------------------------
// "Exit cursor mode": record 14's cursor mode cleared. "Temperature graph" and
// "Amplitude scope": record 15's f9 and f8.
i32 ChooseExitCursorMode(void*, tMenuCall& call);
i32 TemperatureGraphState(void*, tMenuCall& call);
i32 ChooseTemperatureGraph(void*, tMenuCall& call);
i32 AmplitudeScopeState(void*, tMenuCall& call);
i32 ChooseAmplitudeScope(void*, tMenuCall& call);

// ---- The focused pane's type (pane_switch_rows.cpp) ----------------------------------------
// "Split zoom": a full chart (1001, 1002) becomes the split zoom chart (1003) and back
// (1002 where the page's default pane is the split zoom chart, else 1001); "Split
// flasher": the flasher (1005) becomes the dual flasher (1006) and back. Other panes
// give a key flutter. The page opens again with the new pane, every menu closed.
i32 SplitZoomState(void*, tMenuCall& call);
i32 ChooseSplitZoom(void*, tMenuCall& call);
i32 SplitFlasherState(void*, tMenuCall& call);
i32 ChooseSplitFlasher(void*, tMenuCall& call);

// ---- Settings > Sonar, Settings > Simulator (sonar_settings_rows.cpp) ----------------------
// "Auto sensitivity": record 6's automatic sensitivity of both channels.
i32 AutoSensitivityState(void*, tMenuCall& call);
i32 ChooseAutoSensitivity(void*, tMenuCall& call);
// "Noise rejection" (record 6's automatic level) and "Surface clarity" (its third value,
// the surface ramp and noise-floor mode), both channels: Off, Low, Medium, High (0..3).
i32 FillNoiseRejection(void*, tMenuCall& call);
i32 ChooseNoiseRejection(void*, tMenuCall& call);
i32 FillSurfaceClarity(void*, tMenuCall& call);
i32 ChooseSurfaceClarity(void*, tMenuCall& call);
// "Ping speed": record 7's ping speed, Slow -1.0, Normal 0.0, Fast 1.0.
i32 FillPingSpeed(void*, tMenuCall& call);
i32 ChoosePingSpeed(void*, tMenuCall& call);
// "Manual mode": record 7's auto range flag, ticked while it is clear.
i32 ManualModeState(void*, tMenuCall& call);
i32 ChooseManualMode(void*, tMenuCall& call);
// "Fishing mode": the preset (record 108) among the eight names of record 109; the chosen
// preset's records are applied.
i32 FillFishingMode(void*, tMenuCall& call);
i32 ChooseFishingMode(void*, tMenuCall& call);
// "Reset fishing mode": asks, then (Yes) the current preset's records go back to their
// defaults.
i32 ChooseResetFishingMode(void*, tMenuCall& call);
i32 AnswerResetFishingMode(void*, tMenuCall& call);
// "Color": the colour table (1..23) of record 12 in use: a0, or b0 in the night scheme.
i32 FillColor(void*, tMenuCall& call);
i32 ChooseColor(void*, tMenuCall& call);
// "Simulate": the sonar's simulation (record 8's simulate flag), ticked while the sonar
// simulates, also when the model's demo feature keeps the built-in scene on.
i32 SimulateState(void*, tMenuCall& call);
i32 ChooseSimulate(void*, tMenuCall& call);
