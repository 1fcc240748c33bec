/*
 * Keeps the two servers private to this unit and routes window calls to the first, which is
 * reachable only once BuildWindowFactoryServers has built it.
 */
#include "windows/window_factory/window_factory_servers.h"

#include "kernel/global_object.h"

namespace {

tGlobal<tWindowFactoryServer> gActiveServer("window factory server");
tGlobal<tWindowFactoryServer> gSecondServer("second window factory server");

} // namespace

void BuildWindowFactoryServers() {
    gActiveServer.Build(u8(1));
    gSecondServer.Build(u8(0));
    SetWindowFactory(&*gActiveServer);
}

// Checks IsBuilt before dereferencing, so early callers get null and must test for it.
tWindowFactoryServer* ActiveWindowFactoryServer() { return gActiveServer.IsBuilt() ? &*gActiveServer : nullptr; }

bool CallWindow(const tWindowHandleId& handle, u32 event, u32 word1, u32 word2) {
    tWindowFactoryServer* server = ActiveWindowFactoryServer();
    return server && server->CallWindow(handle, event, word1, word2);
}
