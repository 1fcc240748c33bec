/*
 * Hands the sonar task to the shared placeholder that serves the package's mailbox.
 */
#include "sonar/sonar_placeholder.h"

#include "host/startup/package_row_placeholder.h"

void SonarTask() { ServePackageMailbox(kSonarPackageId); }
