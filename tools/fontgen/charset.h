// The index space of tools/fontgen/charset.txt: index i + 1 holds codePoints[i].
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the list; false with a message naming the line on a malformed or repeated entry.
bool ReadCharset(const std::string& path, std::vector<std::uint32_t>& codePoints, std::string& error);
