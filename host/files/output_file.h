// Writing a whole output file that the user named (a screenshot, a copy of the screen):
// whatever the name stands for keeps standing there.
#pragma once

#include <cstddef>
#include <string>

// Writes size bytes as the whole content of what path names. Symbolic links are followed
// (a dangling one makes its target). A regular file, or a new one, is written to
// "<file>.part" beside it and renamed over it, so that a reader never sees half of it; a
// FIFO or a character device (/dev/null, a terminal) is written in place and stays what
// it is. A directory, a block device, a socket and a FIFO that nobody reads are refused.
// False with the reason in *error (when given) on failure.
bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
