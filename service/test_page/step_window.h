// What every step window's opener does after building its window with the page as parent:
// the window's constructor registered it with the factory and handed it to the
// GroupManager, which owns it from then on.
#pragma once

#include "kernel/resource_object.h"
#include "windows/window/window.h"

// True when the window was made and registered; a window that got no handle is held by
// nobody and is deleted here.
inline bool KeepStepWindow(tWindow* made) {
    if (!made) return false;
    if (made->HandleId().slot < 0) {
        DeleteResourceObject(made);
        return false;
    }
    return true;
}
