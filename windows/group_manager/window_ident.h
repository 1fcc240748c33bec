// How packages name windows to the GroupManager: the identity a window is created
// under, the resource handle a single-window redraw names, and the creation parameters
// a window may be opened with.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_types.h"

// (group, type): the window layer's identity (windows/window/window_types.h).
using tWindowIdent = tWindowIdentity;

// A window's resource handle as a redraw of that window names it; blank id 0xFFFF.
struct tWindowResourceId {
    u16 id = 0xFFFF;
    u16 index = 0;
    u32 word = 0;
    friend bool operator==(const tWindowResourceId&, const tWindowResourceId&) = default;
};

// Creation parameters handed through the GroupManager to the window factory (the
// factory port's parameter base); each kind of window that takes some derives its own.
using tWindowParams = tWindowParameters;
using tWindowParamsRef = tCountedRef<tWindowParams, DeleteObject<tWindowParams>>;
