/*
 * The task body only serves the mailbox of package 6.
 */
#include "storage/placeholders/data_storage_placeholder.h"

#include "host/package_row_placeholder.h"

void DataStorageTask() { ServePackageMailbox(kDataStoragePackageId); }
