/*
 * The task's whole body is one call that serves its mailbox.
 */
#include "app/component_server_placeholder.h"

#include "host/package_row_placeholder.h"

void ComponentServerTask() { ServePackageMailbox(1); }
