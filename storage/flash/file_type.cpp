/*
 * Finds a file's type number from its extension. The tString form converts the name to UTF-8 and
 * passes it to the char form, which lower-cases the extension and takes the first equal table
 * entry. Null, no dot or no match gives 0.
 */
#include "storage/flash/file_type.h"

#include <cctype>
#include <cstring>

namespace {

struct tExtensionType {
    const char* extension;
    i32 type;
};

// In the order of comparison.
constexpr tExtensionType kExtensions[] = {
    {"mp3", 24}, {"ogg", 22}, {"m3u", 31}, {"at5", 10}, {"lcm", 10}, {"jpg", 19}, {"jpe", 19},
    {"gif", 20}, {"lrm", 14}, {"slg", 2},  {"mlb", 17}, {"loc", 32}, {"txt", 4},  {"laf", 5},
    {"bt1", 8},  {"bt2", 7},  {"ldr", 9},  {"lop", 11}, {"nav", 12}, {"nv2", 12}, {"dds", 42},
    {"ap", 43},  {"mdr", 16}, {"gpx", 32}, {"ck", 44},  {"lcf", 13}, {"bt5", 1},  {"blg", 15},
    {"dwn", 47}, {"ice", 38}, {"png", 18}, {"wav", 21}, {"wma", 23}, {"aac", 25}, {"usr", 3},
    {"dt5", 41}, {"luf", 26}, {"ri2", 27}, {"cuf", 28}, {"spx", 29}, {"ov2", 34}, {"odx", 35},
    {"gdx", 36}, {"csv", 33}, {"rlg", 37}, {"brl", 39}, {"bdx", 40}, {"guf", 46},
};

} // namespace

i32 GetFileTypeFromName(const char* name) {
    if (!name) return 0;
    // A name without a dot has no extension ("nav" is a file, not a chart).
    const char* dot = std::strrchr(name, '.');
    if (!dot) return 0;
    const char* ext = dot + 1;
    char lower[8];
    size_t n = std::strlen(ext);
    // The buffer holds seven characters and the terminator. Longer extensions cannot match, as the
    // table's entries have at most three.
    if (n >= sizeof lower) return 0;
    // Running to i == n copies the terminator too. "map.GPX" becomes "gpx" and gives 32.
    for (size_t i = 0; i <= n; ++i) lower[i] = char(std::tolower(static_cast<unsigned char>(ext[i])));
    for (const tExtensionType& e : kExtensions)
        if (std::strcmp(e.extension, lower) == 0) return e.type;
    return 0;
}

i32 GetFileTypeFromName(const tString& name) {
    char utf8[512];
    name.ToUtf8(utf8, sizeof utf8);
    return GetFileTypeFromName(utf8);
}
