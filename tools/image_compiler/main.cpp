// image_compiler MANIFEST OUTPUT.cpp
//
// Exit status 0 when the source was written; 1, with every error as "file:line: message"
// on standard error and no output file, when the manifest or a pixel-art file is wrong;
// 2 for a wrong command line or an output that cannot be written.
#include "image_compiler.h"

#include <cstdio>
#include <fstream>

using namespace image_compiler;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: image_compiler MANIFEST OUTPUT.cpp\n");
        return 2;
    }
    const std::string manifest = argv[1];
    const std::string output = argv[2];
    std::remove(output.c_str()); // a failed run leaves no stale tables behind

    tErrors errors;
    std::vector<tEntry> entries = ReadManifest(manifest, errors);
    for (tEntry& e : entries) ReadArt(e, errors);
    if (!errors.empty()) {
        for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }

    const size_t slash = manifest.rfind('/');
    const std::string name = slash == std::string::npos ? manifest : manifest.substr(slash + 1);
    const std::string temporary = output + ".part";
    {
        std::ofstream out(temporary, std::ios::binary);
        out << EmitSource(entries, name);
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot write\n", temporary.c_str());
            std::remove(temporary.c_str());
            return 2;
        }
    }
    if (std::rename(temporary.c_str(), output.c_str()) != 0) {
        std::fprintf(stderr, "%s: cannot write\n", output.c_str());
        std::remove(temporary.c_str());
        return 2;
    }
    return 0;
}
