// Demo mode: the unit shows its demo sonar chart. Applying it sets DemoModeFlag and the
// sonar's simulation (record 8) through a hook: on, simulate 1 with the file id of
// "Demo Sonar Chart.blg" on the demo device (-1, the built-in scene, when the demo map has
// no such log); off, simulate 0 with -1. The sonar points the hook at its simulation
// setter (which keeps record 8's third byte); while none is set, only the flag changes.
//
// ApplyDemoMode runs on the EventGenerator task: from tMsgEGSetDemoMode and, with the
// stored record 85, from the start-up step.
#pragma once

#include "kernel/types.h"

#include <atomic>

// Set while demo mode is on; the flasher then shows the depth read-out even without a
// valid depth.
extern std::atomic<u8> DemoModeFlag;

inline constexpr u32 kNoDemoLogFile = 0xFFFFFFFF;
inline constexpr u16 kDemoSonarLogTypeCode = 2000;

// Record 8 as demo mode writes it: the simulate flag and the recorded file (-1 none).
using tDemoSimulationHook = void (*)(u8 simulate, u32 fileId);
void SetDemoSimulationHook(tDemoSimulationHook hook);

void ApplyDemoMode(u8 mode);

// The file id of the demo sonar log on the demo device, or kNoDemoLogFile.
u32 FindDemoSonarLog();

// The initializer list's entry: the flag off, no simulation hook, and the EventGenerator's
// demo mode hook pointed at ApplyDemoMode (the other hooks kept).
void InstallDemoMode();
