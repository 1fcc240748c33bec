// Host paths from the unit's paths.
//
// The unit writes paths with '\' and does not care about letter case; the host's file
// calls get '/' and the real spelling of each existing folder and file, found without
// regard to case when the exact spelling does not exist.
#pragma once

#include <string>

// True when the path starts with a drive letter and ':' ("A:\LOG\X.SL2").
bool IsUnitDrivePath(const char* path);

// '\' becomes '/'; each component that does not exist as spelled is looked up in its
// folder without regard to case (the first match wins). Components that exist in no
// spelling are kept as given, so a new file is created under the name asked for.
std::string HostPathFromUnitPath(const char* path);
