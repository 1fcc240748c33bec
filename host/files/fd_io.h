// Whole-buffer reads and writes on file descriptors, retried across interrupted calls.
#pragma once

#include <cstddef>
#include <string>

// Writes all size bytes; false when the descriptor refused any of them.
bool WriteAll(int fd, const void* data, size_t size);

// Appends everything up to the end of the file to out; false on a read error (what was
// read before it stays appended).
bool ReadToEnd(int fd, std::string& out);
