// File type numbers by extension: the text after the last '.' of a name, lower-cased,
// compared with the extension table; 0 when none matches or the name has no dot.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

i32 GetFileTypeFromName(const tString& name);
i32 GetFileTypeFromName(const char* name);
