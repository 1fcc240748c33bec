// The unit's two window factory servers, built by their initializer entry with the
// active byte 1 and 0; only the first one is used (installed with SetWindowFactory).
#pragma once

#include "kernel/mutex.h"
#include "windows/window/window_types.h"
#include "windows/window_factory/window_factory_server.h"

// Builds both servers (a second call leaves them) and installs the active one.
void BuildWindowFactoryServers();
// The active server; null before its entry ran.
tWindowFactoryServer* ActiveWindowFactoryServer();

// The active server's CallWindow; false without a server or a window of that number.
bool CallWindow(const tWindowHandleId& handle, u32 event, u32 word1, u32 word2);
