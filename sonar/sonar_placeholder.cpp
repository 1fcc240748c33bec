#include "sonar/sonar_placeholder.h"

#include "host/package_row_placeholder.h"

void SonarTask() { ServePackageMailbox(kSonarPackageId); }
