// The image compiler: reads the image manifest and one pixel-art file per image (the
// formats are described in graphics/images/art/README.md) and writes a C++ source file
// with the images as constant tables for graphics/images/builtin_images.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image_compiler {

// Errors carry "file:line: " in front of the message.
using tErrors = std::vector<std::string>;

enum class tForm { ColorIds, PaletteIndices };

struct tEntry {
    std::string where; // "manifest:line"
    int group = 0;
    int index = 0;
    std::string name;
    tForm form = tForm::ColorIds;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<int> aliases; // alias ids (10000 + entry)
    std::string file;         // path of the pixel-art file
    std::vector<uint8_t> pixels;
};

// The manifest's entries (the files' paths made relative to the manifest's folder);
// errors for malformed lines, values outside their ranges and repeated images or aliases.
std::vector<tEntry> ReadManifest(const std::string& path, tErrors& errors);

// Fills entry.pixels from its pixel-art file; errors for unknown characters, ragged rows
// and a size other than the manifest's.
void ReadArt(tEntry& entry, tErrors& errors);

// The C++ source of the tables.
std::string EmitSource(const std::vector<tEntry>& entries, const std::string& manifestName);

// A colour id by its registry name (graphics/colors/color_registry.inc), or -1.
int ColorIdByName(const std::string& name);

// Splits a line at blanks and tabs.
std::vector<std::string> Words(const std::string& line);
// A whole decimal number in [lo, hi], else false.
bool ParseInt(const std::string& text, int lo, int hi, int& value);

} // namespace image_compiler
