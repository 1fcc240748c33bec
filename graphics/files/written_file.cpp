#include "graphics/files/written_file.h"

#include "host/files/host_path.h"
#include "storage/fat/fat.h"

#include <cstdio>
#include <string>

bool RemoveWrittenFile(const char* fileName) {
    if (!fileName) return false;
    if (IsUnitDrivePath(fileName)) return FatDelete(fileName);
    return std::remove(HostPathFromUnitPath(fileName).c_str()) == 0;
}
