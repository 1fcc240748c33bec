// What the overlays ask of the sonar side, as hooks the sonar installs. Until then the
// answer is "no".
//
// Hooks are set while no task runs (initializers, test set-up).
#pragma once

struct tOverlayHooks {
    // The sonar-side flag that keeps the default temperature item out of a new overlay
    // array (only the depth item is added while it is set).
    bool (*suppressDefaultTemperature)() = nullptr;
};

void SetOverlayHooks(const tOverlayHooks& hooks);
const tOverlayHooks& OverlayHooks();
