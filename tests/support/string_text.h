// A tString as a std::string of its UTF-8 bytes, for comparisons in tests.
#pragma once

#include "lib/text/string.h"

#include <string>

inline std::string Utf8Of(const tString& s) {
    char buffer[512];
    s.ToUtf8(buffer, sizeof buffer);
    return buffer;
}
