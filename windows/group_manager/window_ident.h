// How packages name windows to the GroupManager: the identity a window is created
// under, the resource handle a single-window redraw names, and the creation parameters
// a window may be opened with.
#pragma once

#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/heap_object.h"
#include "kernel/types.h"

// (group, type): group 1 type 0 is the menu window, group 1 type 1 the page chooser,
// group 4 type 5000 + n the menu item window of item record n, group 2 an alarm window.
struct tWindowIdent {
    u32 group = 0;
    u32 type = 0;
    friend bool operator==(const tWindowIdent&, const tWindowIdent&) = default;
};

// A window's resource handle as a redraw of that window names it; blank id 0xFFFF.
struct tWindowResourceId {
    u16 id = 0xFFFF;
    u16 index = 0;
    u32 word = 0;
    friend bool operator==(const tWindowResourceId&, const tWindowResourceId&) = default;
};

// Creation parameters handed through the GroupManager to the window factory; each kind
// of window that takes some derives its own.
class tWindowParams : public tHeapObject {
public:
    virtual ~tWindowParams() = default;
};
using tWindowParamsRef = tCountedRef<tWindowParams, DeleteObject<tWindowParams>>;
