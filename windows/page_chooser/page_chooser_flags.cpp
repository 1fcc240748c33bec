/*
 * Keeps two file-wide flags, both false at the start, that hold their values between windows until
 * toggled, set or reset.
 */
#include "windows/page_chooser/page_chooser_flags.h"

namespace {

constinit bool gOperatesChart = false;
constinit bool gServiceMode = false;

} // namespace

bool PageChooserOperatesChart() { return gOperatesChart; }
void TogglePageChooserPane() { gOperatesChart = !gOperatesChart; }
bool ServiceMode() { return gServiceMode; }
void SetServiceMode(bool on) { gServiceMode = on; }

void ResetPageChooserFlags() {
    gOperatesChart = false;
    gServiceMode = false;
}
