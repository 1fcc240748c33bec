/*
 * Switches demo mode: the flag is updated first, then the simulation hook, if set, is called with
 * the recorded log found in flash. InstallDemoMode links this to the EventGenerator through its
 * hook table.
 */
#include "services/demo_mode/demo_mode.h"

#include "services/event_generator/event_generator_hooks.h"
#include "storage/flash/demo_device.h"
#include "storage/flash/device.h"
#include "storage/flash/interface_flash.h"

constinit std::atomic<u8> DemoModeFlag{0};

namespace {
constinit std::atomic<tDemoSimulationHook> gSimulation{nullptr};
}

void SetDemoSimulationHook(tDemoSimulationHook hook) { gSimulation.store(hook); }

u32 FindDemoSonarLog() {
    tInterfaceFlash flash;
    const tString wanted(DemoFileName(kDemoSonarLogTypeCode));
    u16 files = 0;
    flash.GetFileCount(&files);
    for (u16 i = 0; i < files; ++i) {
        tFlashFileInfo info;
        // The slot is tested for a negative value before the cast below, where -1 would become
        // 65535.
        if (flash.GetFileInfo(i, info) != 0 || info.slot < 0 || !(info.name == wanted)) continue;
        u32 type = 0xFFFFFFFF;
        // The name alone is not enough: a log of the same name on another device type is passed
        // over, and the first match wins.
        if (flash.GetDeviceType(u16(info.slot), &type) == 0 && type == kDeviceTypeDemo) return info.fileId;
    }
    return kNoDemoLogFile;
}

void ApplyDemoMode(u8 mode) {
    const bool on = mode != 0;
    DemoModeFlag.store(on ? 1 : 0);
    // Loaded once, so the null test and the call use the same pointer.
    tDemoSimulationHook simulation = gSimulation.load();
    if (!simulation) return;
    if (on)
        simulation(1, FindDemoSonarLog());
    else
        simulation(0, kNoDemoLogFile);
}

void InstallDemoMode() {
    DemoModeFlag.store(0);
    // Clears any hook set earlier, so the sonar must set its hook after this runs.
    SetDemoSimulationHook(nullptr);
    tEventGeneratorHooks hooks = EventGeneratorHooks();
    hooks.setDemoMode = &ApplyDemoMode;
    SetEventGeneratorHooks(hooks);
}
