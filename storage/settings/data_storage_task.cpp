/*
 * Loading finishes before the mailbox is served, so readiness implies a loaded store.
 */
#include "storage/settings/data_storage_task.h"

#include "host/startup/package_row_placeholder.h"
#include "storage/settings/data_store.h"
#include "storage/settings/interface_data_storage.h"

void DataStorageTaskMain() {
    SettingsStore().EnsureLoaded();
    ServePackageMailbox(kPackageDataStorage, nullptr);
}
