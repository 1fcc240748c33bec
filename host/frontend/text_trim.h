// Trimming of the front end's text files (".ini" lines, script steps).
#pragma once

#include <string>

// The text without leading and trailing blanks, tabs and carriage returns.
inline std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}
