// How the XML reader reads host files: the host side installs two calls over its file
// table. Without them, opening an XML file fails.
#pragma once

#include "kernel/types.h"

struct tXmlFileAccess {
    // Size of the open file in bytes (its end position), or -1; leaves the read position
    // at the start of the file.
    i64 (*size)(i16 slot);
    // Reads up to max bytes at the file's position: the count read, 0 at the end, -1 on
    // an error. A short count is not an error: the last chunk of a file is short.
    i32 (*read)(i16 slot, u8* buffer, i32 max);
};

// Installs (or with null removes) the file calls; the object must outlive its use.
void InstallXmlFileAccess(const tXmlFileAccess* access);
