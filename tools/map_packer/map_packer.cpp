// map_packer: packs files into a demo map.
//
//   map_packer OUT TYPE=FILE...   packs each FILE under its type code
//   map_packer --demo OUT [TYPE=FILE...]
//                                 writes the demo map: the files given, then the demo
//                                 files made here
#include "tools/map_packer/demo_overlay_layout.h"
#include "tools/map_packer/map_format.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool ReadFile(const char* path, std::vector<std::uint8_t>& out) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.insert(out.end(), buffer, buffer + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
    std::string temporary = std::string(path) + ".tmp";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temporary.c_str(), path) == 0;
    if (!ok) std::remove(temporary.c_str());
    return ok;
}

std::vector<std::uint8_t> Text(const char* text) {
    return std::vector<std::uint8_t>(text, text + std::strlen(text));
}

// The demo files given on the command line (the demo sonar log comes from slgtool), then
// those made here.
int PackDemo(const char* outPath, std::vector<mapfile::Entry> entries) {
    entries.push_back({5000, Text(kDemoOverlayLayout)});
    if (!WriteFile(outPath, mapfile::Pack(entries))) {
        std::fprintf(stderr, "map_packer: cannot write %s\n", outPath);
        return 1;
    }
    return 0;
}

// Reads the TYPE=FILE arguments from `first` on; 0, or the exit status of the failure.
int ReadEntries(int argc, char** argv, int first, std::vector<mapfile::Entry>& entries) {
    for (int i = first; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        char* end = nullptr;
        long type = std::strtol(argv[i], &end, 10);
        if (!eq || end != eq || type < 0 || type > 65535) {
            std::fprintf(stderr, "map_packer: expected TYPE=FILE, got %s\n", argv[i]);
            return 2;
        }
        mapfile::Entry e;
        e.typeCode = std::uint16_t(type);
        if (!ReadFile(eq + 1, e.bytes)) {
            std::fprintf(stderr, "map_packer: cannot read %s\n", eq + 1);
            return 1;
        }
        entries.push_back(std::move(e));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool demo = argc >= 2 && std::strcmp(argv[1], "--demo") == 0;
    if (argc < 2 || (demo && argc < 3)) {
        std::fprintf(stderr, "usage: map_packer OUT TYPE=FILE...\n       map_packer --demo OUT [TYPE=FILE...]\n");
        return 2;
    }
    std::vector<mapfile::Entry> entries;
    if (int status = ReadEntries(argc, argv, demo ? 3 : 2, entries)) return status;
    if (demo) return PackDemo(argv[2], std::move(entries));
    if (entries.size() > mapfile::kMaxEntries) {
        std::fprintf(stderr, "map_packer: at most %u files\n", unsigned(mapfile::kMaxEntries));
        return 2;
    }
    if (!WriteFile(argv[1], mapfile::Pack(entries))) {
        std::fprintf(stderr, "map_packer: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
