// A card file read into memory in one piece (an update file handed to the update window).
#pragma once

#include "kernel/types.h"
#include "lib/serialize/byte_buffer.h"

// The bytes the file holds, at most `size` of them: fewer when the file is shorter or a
// read fails part way, none when it cannot be opened or no block of `size` bytes can be
// had (a file larger than the heap).
tByteBuffer ReadWholeFile(u32 fileId, u32 size);
