/*
 * Shows how full the settings store is as a percentage bar. The controls are built first; OnOpen
 * then reads the usage, so the bar shows the state at opening.
 */
#include "systemui/card_windows/check_free_storage_window.h"

#include "controls/progress/progress.h"
#include "lib/math/math_round.h"
#include "lib/text/text_table.h"
#include "systemui/card_windows/card_layout.h"
#include "storage/settings/interface_data_storage.h"

namespace {

constexpr u16 N = 0xFFFF;

constexpr tLayoutRow kRows[kFreeStorageControlCount] = {
    {kLayoutProgress, 10,  34, 261, 28, -1, N, N, N, N, {}, 1},
    {kLayoutLabel,    10,  64, 100, 20, -1, N, N, N, N, {}, 0},
    {kLayoutLabel,    171, 64, 100, 20, -1, N, N, N, N, {}, 0},
    {kLayoutLabel,    10,  86, 261, 20, -1, N, N, N, N, {}, 0},
};
// Parallel to kRows: entry i is the text of row i, and the bar has none.
constexpr u16 kTexts[kFreeStorageControlCount] = {
    kNoCardText, kTextFreeStorageEmpty, kTextFreeStorageFull, kTextFreeStorageHelp,
};

} // namespace

// 0.756 gives 76; a fraction above 1 gives more than 100, as nothing is clamped here.
i32 StorageFillPercent(f32 usage) { return RoundToInt(usage * 100.0f); }

tWndCheckFreeStorage::tWndCheckFreeStorage(const tWindowMaking& making)
    : tWindow(kCheckFreeStorageWindow, 0, u32(kFreeStorageWidth) | u32(kFreeStorageHeight) << 16, 0, 0,
              making.ownerLock, making.surface, making.factory, 0) {}

void tWndCheckFreeStorage::CreateControls() {
    BuildCardLayout(*this, {kTextFreeStorageTitle, kRows, kTexts, kFreeStorageControlCount, 0, -1});
}

void tWndCheckFreeStorage::OnOpen() {
    f32 usage = 0;
    tInterfaceDataStorage().GetStorageUsage(&usage);
    percent_ = StorageFillPercent(usage);
    if (auto* bar = static_cast<tProgress*>(Control(kFreeStorageBar))) {
        bar->value = percent_;
        // Clamped before narrowing to 16 bits: 40000 becomes 32767, where a bare cast would wrap
        // to -25536.
        bar->percent = i16(percent_ < -32768 ? -32768 : percent_ > 32767 ? 32767 : percent_);
    }
    SetFocusedControl(-1);
}
