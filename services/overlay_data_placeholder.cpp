/*
 * The task's whole body is one call to the placeholder's mailbox service.
 */
#include "services/overlay_data_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void OverlayDataTask() { ServePackageMailbox(kNoPackageId); }
