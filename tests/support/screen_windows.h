// What the GroupManager shows, read while the unit is idle: the group windows (panes or a
// start mode's window), the overlaid windows over them, bottom first, and the focused one.
#pragma once

#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"

#include <string>
#include <vector>

struct tScreenWindows {
    std::vector<tWindowIdentity> groupWindows;
    std::vector<tWindowIdentity> overlaid; // bottom first
    tWindowIdentity focused{};
    bool anyFocused = false;
    std::string title; // the focused window's
};

inline tScreenWindows ScreenWindows() {
    tScreenWindows s;
    tGroupManagerCore* core = GroupManager().Core();
    if (!core) return s;
    for (u16 i = 0; tWindow* w = core->GroupWindowAt(i); ++i) s.groupWindows.push_back(w->Identity());
    for (u16 i = 0; tWindow* w = core->OverlaidAt(i); ++i) s.overlaid.push_back(w->Identity());
    if (tWindow* w = core->FocusedWindow()) {
        s.focused = w->Identity();
        s.anyFocused = true;
        char title[128];
        w->title.ToUtf8(title, sizeof title);
        s.title = title;
    }
    return s;
}

// The identity of the window keys go to, as "group/type"; "none" when no window has it.
inline std::string FocusedGroupType() {
    const tWindow* w = GroupManager().Core()->FocusedWindow();
    if (!w) return "none";
    return std::to_string(w->Identity().group) + "/" + std::to_string(w->Identity().type);
}
