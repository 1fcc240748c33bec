/*
 * Holds the values shared by all windows as file-local variables behind plain get and set
 * functions. There is no locking, so callers must stay on one task. The hooks are stored as a
 * copy, while requests and factory are bare pointers that are never deleted here and must outlive
 * their use. ResetWindowLayer puts each value back to its initial state, so a new variable needs a
 * line there too.
 */
#include "windows/window/window_layer.h"

#include "lib/text/text_language.h"

#include "windows/window/window_factory_port.h"
#include "windows/window/window_hooks.h"
#include "windows/window/window_requests.h"

namespace {

constinit u8 gAdjustMode = 0;
constinit bool gMetricsSet = false;
constinit tLayoutMetrics gMetrics{};
constinit u32 gErrorCodes[kStoredErrorCodeCount] = {};
constinit bool gErrorShown = false;
// Right and bottom below left and top mark the area as invalid: no label shows.
constinit tRect gStatusLabel{0, 0, -1, -1};
constinit u32 gLanguage = 29;
constinit tWindowHooks gHooks{};
constinit tWindowRequests* gRequests = nullptr;
constinit tWindowFactoryPort* gFactory = nullptr;

} // namespace

void SetAdjustMode(bool on) { gAdjustMode = on ? 1 : 0; }
bool AdjustMode() { return gAdjustMode != 0; }

void SetLayoutMetricsOnce() {
    if (gMetricsSet) return;
    gMetrics.margin = 5;
    gMetrics.spacing = 5;
    gMetrics.titleRowHeight = 25;
    gMetrics.wideRowHeight = 32;
    gMetrics.buttonRowHeight = 44;
    gMetrics.columnWidth = 100;
    gMetrics.controlRowHeight = 24;
    gMetrics.dialogFont = 7;
    gMetricsSet = true;
}

// The reference stays valid across ResetWindowLayer, but reads zeros until the metrics are set
// again.
const tLayoutMetrics& LayoutMetrics() {
    SetLayoutMetricsOnce();
    return gMetrics;
}

bool LayoutMetricsSet() { return gMetricsSet; }

void SetStatusLabelArea(const tRect& area) { gStatusLabel = area; }
tRect StatusLabelArea() { return gStatusLabel; }

u32* StoredErrorCodes() { return gErrorCodes; }
bool ErrorMessageShown() { return gErrorShown; }
void MarkErrorMessageShown() { gErrorShown = true; }

void SetWindowLanguage(u32 language) {
    gLanguage = language;
    // Number formatting follows the same language (never chosen: the first).
    SetCurrentLanguage(language);
}
u32 WindowLanguage() { return gLanguage; }

// Replaces the whole set: a member left null removes the hook installed before.
void SetWindowHooks(const tWindowHooks& hooks) { gHooks = hooks; }
const tWindowHooks& WindowHooks() { return gHooks; }

void SetWindowRequests(tWindowRequests* requests) { gRequests = requests; }
tWindowRequests* WindowRequests() { return gRequests; }

void SetWindowFactory(tWindowFactoryPort* factory) { gFactory = factory; }
tWindowFactoryPort* WindowFactory() { return gFactory; }

void ResetWindowLayer() {
    gAdjustMode = 0;
    gMetricsSet = false;
    gMetrics = {};
    for (u32& code : gErrorCodes) code = 0;
    gErrorShown = false;
    gStatusLabel = tRect{0, 0, -1, -1};
    // Goes through the setter so that number formatting is reset along with the window texts.
    SetWindowLanguage(29);
    gHooks = {};
    gRequests = nullptr;
    gFactory = nullptr;
}
