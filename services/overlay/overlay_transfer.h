// Export and import of the overlay layout file (overlay_layout_file.h), the work of the
// "Overlay Data" task.
//
// Export writes every stored record-84 instance 0..15 on a 480 x 480 screen to a FAT file
// through the block writer and commits it; a failed write deletes the file. Import reads
// a whole file (at most 1 MiB), and only when all of it reads well saves each instance it
// names as record 84 (for the flash image too) and tells the windows that options
// changed: a bad file changes nothing.
#pragma once

#include "kernel/types.h"

bool ExportOverlayLayout(const char* path);
bool ImportOverlayLayoutFile(u32 fileId);
// The same from an open read stream, read from its position to its end.
class tFileRead;
bool ImportOverlayLayoutStream(tFileRead& file);
bool ImportOverlayLayoutBytes(const char* text, i32 length);
