// Writing gauge descriptions in their XML form: the declaration, then "<dialinfo>" and
// one line per field (the size, radii, needle length and centre are not written; the
// reader takes them all the same).
//
// Texts are UTF-8 with "&", "<" and ">" written as entities and control characters as
// blanks (a line end inside a text would not read back). A text whose element line would
// pass the reader's 4,096-byte limit is cut at the last whole character or entity that
// keeps the line within it.
#pragma once

#include "controls/gauge/gauge_description.h"

// The longest element line, start tag to end tag, that the reader takes whole.
inline constexpr i32 kGaugeElementLimit = 4096;

// The text escaped into out (at most `room` bytes, no NUL); the bytes written.
i32 EscapeGaugeText(const tString& text, char* out, i32 room);

// Receives the document's bytes; false stops the writing.
using tGaugeSink = bool (*)(const void* bytes, u32 length, void* context);
// Writes the whole document through the sink; false when the sink refused a line or no
// memory was left for the line buffer.
bool WriteGaugeXml(const tGaugeDescription& d, tGaugeSink sink, void* context);

// Writes the document as the file `path` (created or emptied) on the FAT volume through
// a block writer, commits and closes it. False when the open, a write, the commit or the
// close failed; the file is closed in every case, and removed when anything failed.
bool WriteGaugeFile(const char* path, const tGaugeDescription& d);
