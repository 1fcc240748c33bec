/*
 * Text helpers shared by the manifest and pixel-art readers, plus the lookup of colour names in a
 * table built from the registry.
 */
#include "image_compiler.h"

#include <cstdlib>
#include <cstring>

namespace image_compiler {

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool ParseInt(const std::string& text, int lo, int hi, int& value) {
    // Nine digits at most keep the value within a 32-bit long, so strtol cannot overflow. Signs
    // and blanks fail the digit test.
    if (text.empty() || text.size() > 9) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    const long v = std::strtol(text.c_str(), nullptr, 10);
    if (v < lo || v > hi) return false;
    value = int(v);
    return true;
}

int ColorIdByName(const std::string& name) {
    struct tNamed {
        const char* name;
        int id;
    };
    // The registry is included with FF_COLOR defined to keep just the name, as a string, and the
    // id of each colour.
    static const tNamed kNames[] = {
#define FF_COLOR(name, id, user, day, alt, night) {#name, id},
#include "graphics/colors/color_registry.inc"
#undef FF_COLOR
    };
    for (const tNamed& n : kNames)
        if (name == n.name) return n.id;
    return -1;
}

} // namespace image_compiler
