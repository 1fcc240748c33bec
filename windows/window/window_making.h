// What the window factory hands the class that makes a window of an identity: where the
// window goes (the layout item's place for a pane; a class places an overlaid window
// itself when both words are 0), the owner lock and drawing surface of the GroupManager,
// the factory that makes it, the caller's creation parameters (null allowed; a pane's
// are tLayoutItemParameters) and the name of the class.
#pragma once

#include "kernel/handle.h"
#include "kernel/mutex.h"
#include "kernel/types.h"
#include "windows/window/window_types.h"

class tWindow;
class tWindowFactoryPort;
class tWindowParameters;

struct tWindowMaking {
    tWindowIdentity identity;
    u32 position = 0;  // x | y << 16
    u32 size = 0;      // w | h << 16
    tMutex* ownerLock = nullptr;
    tHandle surface;
    tWindowFactoryPort* factory = nullptr;
    tWindowParameters* parameters = nullptr;
    // The name of the class the factory's table gives the identity.
    const char* className = nullptr;
};

// Makes the window of one class; null when the heap has no room.
using tWindowMaker = tWindow* (*)(const tWindowMaking& making);
