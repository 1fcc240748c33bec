#include "service/files/file_window_opener.h"

// Until the file information window exists, a chosen row opens nothing.
void OpenFileWindow(tWindow&, u16) {}
