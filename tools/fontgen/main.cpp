// fontgen: rasterises the built-in fonts from Debian's faces with FreeType.
//
//   fontgen CHARSET FACE_DIR OUT_DIR
//
// Writes OUT_DIR/font_NN.bin for every font id that holds a font and OUT_DIR/charmap.bin
// (65,536 little-endian i16 glyph indices), and prints the chosen pixel sizes. A listed
// character that no face has fails the run.
#include <cstdio>
#include <string>
#include <vector>

#include "charset.h"
#include "font_builder.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fontgen CHARSET FACE_DIR OUT_DIR\n");
        return 2;
    }
    std::vector<std::uint32_t> codePoints;
    std::string error;
    if (!ReadCharset(argv[1], codePoints, error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    if (codePoints.size() + 1 >= std::size_t(kGlyphIndexLimit)) {
        std::fprintf(stderr, "fontgen: %zu characters leave no index below %d\n", codePoints.size(),
                     kGlyphIndexLimit);
        return 1;
    }
    tFaceSet faces;
    if (!faces.Open(argv[2], error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    const std::string outDir = argv[3];
    for (const tFontSpec& spec : kFontSpecs) {
        std::vector<std::uint8_t> file;
        std::string sizes;
        if (!BuildFont(faces, spec, codePoints, file, sizes, error) ||
            !WriteFile(outDir + "/font_" + (spec.id < 10 ? "0" : "") + std::to_string(spec.id) + ".bin",
                       file, error)) {
            std::fprintf(stderr, "fontgen: font %d: %s\n", spec.id, error.c_str());
            return 1;
        }
        std::printf("font %d: %s\n", spec.id, sizes.c_str());
    }
    std::vector<std::uint8_t> map(65536 * 2, 0);
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const std::uint32_t index = std::uint32_t(i + 1);
        map[codePoints[i] * 2] = std::uint8_t(index & 0xFF);
        map[codePoints[i] * 2 + 1] = std::uint8_t(index >> 8);
    }
    if (!WriteFile(outDir + "/charmap.bin", map, error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    std::printf("freetype %s\n", faces.FreeTypeVersion().c_str());
    return 0;
}
