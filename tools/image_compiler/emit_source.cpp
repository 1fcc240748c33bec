/*
 * Turns the checked entries into the text of a C++ source file, built in memory and returned for
 * main to write. Each entry first gets its own pixel array and, if it has aliases, an alias array;
 * the image table that follows points to these by the entry's position in the vector, so both
 * loops must number the entries alike. It relies on entries that passed ReadManifest and ReadArt
 * without errors.
 */
#include "image_compiler.h"

#include <sstream>

namespace image_compiler {

std::string EmitSource(const std::vector<tEntry>& entries, const std::string& manifestName) {
    std::ostringstream out;
    out << "// Made by tools/image_compiler from " << manifestName << "; edit the pixel art, not this file.\n"
        << "#include \"graphics/images/builtin_images.h\"\n\n";
    // C++ has no arrays of length zero, so an empty manifest gets a null table.
    if (entries.empty()) {
        out << "const tBuiltInImageTable kBuiltInImageTable = {nullptr, 0};\n";
        return out.str();
    }
    out << "namespace {\n\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const tEntry& e = entries[i];
        out << "// " << e.name << " (group " << e.group << ", image " << e.index << ")\n"
            << "const u8 kPixels" << i << "[] = {";
        // Starts a new line every e.width pixels, so the width must not be 0. The cast to int
        // makes a byte print as a number, not as a character.
        for (size_t p = 0; p < e.pixels.size(); ++p)
            out << (p % size_t(e.width) == 0 ? "\n    " : " ") << int(e.pixels[p]) << ",";
        out << "\n};\n";
        if (!e.aliases.empty()) {
            out << "const u16 kAliases" << i << "[] = {";
            for (int id : e.aliases) out << id << ", ";
            out << "};\n";
        }
        out << "\n";
    }
    out << "const tBuiltInImage kImages[] = {\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const tEntry& e = entries[i];
        out << "    {" << e.group << ", " << e.index << ", \"" << e.name << "\", "
            << (e.form == tForm::ColorIds ? "tImageForm::ColorIds" : "tImageForm::PaletteIndices")
            << ", " << e.width << ", " << e.height << ", " << e.hotX << ", " << e.hotY
            << ", kPixels" << i << ", ";
        // Must agree with the test above: without aliases no kAliases array was written.
        if (e.aliases.empty()) {
            out << "nullptr, 0},\n";
        } else {
            out << "kAliases" << i << ", " << e.aliases.size() << "},\n";
        }
    }
    out << "};\n\n} // namespace\n\n"
        << "const tBuiltInImageTable kBuiltInImageTable = {kImages, " << entries.size() << "};\n";
    return out.str();
}

} // namespace image_compiler
