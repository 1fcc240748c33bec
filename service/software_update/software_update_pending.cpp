#include "service/software_update/software_update_opener.h"

// Until the software update window exists, an update file opens nothing.
void OpenSoftwareUpdateForFile(tWindow&, const tByteBuffer&, u32) {}
