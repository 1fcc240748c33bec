/*
 * Starts the package without a task, with PlaceholderMessageHandler to take its messages.
 */
#include "services/serial_server_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void SerialServerEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kSerialServerPackageId, &PlaceholderMessageHandler);
}
