// The window that has the keys on a unit booted by the unit harness, as its own class
// when it is of the identity asked for (read while the unit is idle).
#pragma once

#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"

template <class W> W* FocusedWindowOf(const tWindowIdentity& identity) {
    tWindow* w = GroupManager().Core() ? GroupManager().Core()->FocusedWindow() : nullptr;
    if (!w || !(w->Identity() == identity)) return nullptr;
    return static_cast<W*>(w);
}
