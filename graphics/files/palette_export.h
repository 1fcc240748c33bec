// The palette as a JASC-PAL text file ("JASC-PAL", "0100", "256", then one "r g b" line
// per entry, every line ending in CR LF) on the first card of the Flash package that
// takes it.
#pragma once

#include "kernel/types.h"

// Walks the Flash package's devices from slot 0: a present device with its status set, of
// type 2, 3 or 4, is offered "<letter>:\Palette.PspPalette" (letter "A" + slot); the first
// that opens the file receives it. Entries 0..251 give their grey level x 16 three times,
// 252..255 three zeros. 0 when written; 1 when no device took the file or a write failed
// (the half-written file is then removed, and a trace line says so).
u32 ExportPaletteJascPal();
