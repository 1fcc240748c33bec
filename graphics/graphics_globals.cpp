/*
 * Builds the storage layer's globals first, then the three graphics ones.
 */
#include "graphics/graphics_globals.h"

#include "storage/storage_globals.h"

void BuildGraphicsGlobals() {
    BuildStorageGlobals();
    BuildEmbeddedFonts();
    BuildImageGroups();
    BuildGraphicsServer();
}
