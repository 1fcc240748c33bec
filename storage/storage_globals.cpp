/*
 * Builds the lower layers' globals first, then the image before the store that works over it.
 */
#include "storage/storage_globals.h"

#include "host/host_globals.h"
#include "lib/lib_globals.h"

void BuildStorageGlobals() {
    BuildLibGlobals();
    BuildHostGlobals();
    BuildSettingsImage();
    BuildSettingsStore();
    BuildFileSystemLock();
    BuildDeviceKindTable();
    BuildBlockCache();
    BuildAtaReadAhead();
    BuildChartAdapterMutex();
}
