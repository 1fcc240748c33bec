// Opens the software update window for an update file read into memory, from the window
// that loaded it. `size` is the file's byte count; the buffer may hold fewer bytes (a short
// read) or none (no memory for it).
#pragma once

#include "kernel/types.h"
#include "lib/serialize/byte_buffer.h"

class tWindow;

void OpenSoftwareUpdateForFile(tWindow& opener, const tByteBuffer& data, u32 size);
