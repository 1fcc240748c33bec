/*
 * Starts the package without a task, on the shared placeholder handler.
 */
#include "graphics/graphics_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void GraphicsEntry(tPackageStartRecord& record) {
    StartTasklessPackage(record, kGraphicsPackageId, &PlaceholderMessageHandler);
}
