// "Split zoom" and "Split flasher": the focused pane changes its type in its page.
#include "sonarui/menus/sonar_row_actions.h"

#include "windows/group_manager/interface_group_manager.h"
#include "windows/menus/window_menu.h"
#include "windows/page_chooser/focused_pane_type.h"
#include "windows/page_chooser/stored_pages.h"
#include "windows/window_factory/default_pages.h"

namespace {

constexpr u32 kFullChart = 1001;
constexpr u32 kFullChartAlone = 1002;
constexpr u32 kSplitZoomChart = 1003;
constexpr u32 kFlasher = 1005;
constexpr u32 kDualFlasher = 1006;

bool FocusedPaneIs(u32 type) {
    u32 focused = 0;
    return FocusedPaneType(&focused) && focused == type;
}

// The type the page's default layout gives the focused pane (0 when none).
u32 DefaultTypeOfFocusedPane(u32 focusedIndex) {
    const u32 group = StoredCurrentGroup();
    const u32 page = StoredLastPageId(group);
    const tDefaultPage* pages = DefaultPages();
    for (u32 i = 0; i < kDefaultPageCount; ++i) {
        const tDefaultPage& p = pages[i];
        if (p.group == group && p.page == page && focusedIndex < p.paneCount) return p.panes[focusedIndex].type;
    }
    return 0;
}

// The pane's new type; 0 when the switch does not apply to it.
u32 SplitZoomSwitched(u32 type, u32 focusedIndex) {
    if (type == kFullChart || type == kFullChartAlone) return kSplitZoomChart;
    if (type != kSplitZoomChart) return 0;
    // A split zoom page's own pane becomes the full chart that stands in no default page.
    return DefaultTypeOfFocusedPane(focusedIndex) == kSplitZoomChart ? kFullChartAlone : kFullChart;
}

u32 SplitFlasherSwitched(u32 type, u32) {
    if (type == kFlasher) return kDualFlasher;
    return type == kDualFlasher ? kFlasher : 0;
}

i32 SwitchFocusedPane(u32 (*switched)(u32 type, u32 focusedIndex)) {
    u32 type = 0;
    const u32 next = FocusedPaneType(&type) ? switched(type, FocusedPaneIndex()) : 0;
    if (next == 0) {
        tInterfaceGroupManager().KeyFlutter();
        return 0;
    }
    CloseEveryMenu();
    return SetFocusedPaneType(next) ? 1 : 0;
}

} // namespace

i32 SplitZoomState(void*, tMenuCall&) { return FocusedPaneIs(kSplitZoomChart) ? 1 : 0; }

i32 ChooseSplitZoom(void*, tMenuCall&) { return SwitchFocusedPane(&SplitZoomSwitched); }

i32 SplitFlasherState(void*, tMenuCall&) { return FocusedPaneIs(kDualFlasher) ? 1 : 0; }

i32 ChooseSplitFlasher(void*, tMenuCall&) { return SwitchFocusedPane(&SplitFlasherSwitched); }
