/*
 * Starts package 12 through the shared taskless start, without a handler.
 */
#include "windows/mode_server/mode_server_package.h"

#include "host/startup/package_row_placeholder.h"

void ModeServerEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kModeServerPackageId, nullptr);
}
