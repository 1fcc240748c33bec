#include "windows/menu_server/menu_server_entry.h"

#include "host/startup/package_row_placeholder.h"

void MenuServerEntry(tPackageStartRecord&) {
    // Registered as {0xFFFF, 0}: found in the registry, but nothing can post to it.
    RegisterPackageMailbox(kMenuServerPackageId, kNoMailbox);
}
