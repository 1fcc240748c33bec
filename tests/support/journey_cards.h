// Memory cards for a journey's unit: a FAT card image made by the host's tools with
// files on it, or the folder card beside the executable, and the options that put the
// card in the unit's slots.
#pragma once

#include "tests/support/card_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/journey.h"
#include "tests/support/slgtool.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fftest {

struct tCardFile {
    std::string name;
    std::vector<u8> bytes;
};

// A FAT card image of the size, made by mkfs.fat, the files copied onto its root by
// mcopy. Empty when it worked, else what failed with the tool's output.
inline std::string MakeFatCard(const std::string& image, u32 megabytes, const std::vector<tCardFile>& files) {
    std::string out;
    if (FatToolShell("truncate -s " + std::to_string(u64(megabytes) << 20) + " '" + image + "'", &out) != 0 ||
        FatToolShell("mkfs.fat '" + image + "'", &out) != 0)
        return "mkfs.fat: " + out;
    const std::string host = image + ".in";
    for (const tCardFile& f : files) {
        if (!WriteFileBytes(host, f.bytes)) return "cannot write " + host;
        if (FatToolShell("mcopy -i " + MtoolsVolume(image) + " '" + host + "' '::/" + f.name + "'", &out) != 0)
            return "mcopy " + f.name + ": " + out;
    }
    std::filesystem::remove(host);
    return "";
}

// The names mtools lists in the card's root, one a line (long names where there are).
inline std::string FatCardListing(const std::string& image) {
    std::string out;
    FatToolShell("mdir -b -i " + MtoolsVolume(image) + " ::/", &out);
    return out;
}

// The unit's folder card ("folder:0"): the folder Maps0 beside its executable, with the
// files. False when a file could not be written.
inline bool MakeFolderCard(const tUnitFolder& unit, const std::vector<tCardFile>& files) {
    std::filesystem::create_directories(unit.Path("Maps0"));
    for (const tCardFile& f : files)
        if (!WriteFileBytes(unit.Path("Maps0/" + f.name), f.bytes)) return false;
    return true;
}

// The bytes of a 20-record sonar log slgtool writes (flat bottom), made in the unit's
// folder under `name` and removed again; empty when slgtool failed.
inline std::vector<u8> SonarLogBytes(const tUnitFolder& unit, const std::string& name) {
    const std::string path = unit.Path(name);
    if (!SlgtoolWrite(path, "20 --profile flat")) return {};
    std::vector<u8> bytes = FileBytes(path);
    std::filesystem::remove(path);
    return bytes;
}

// A journey's options (trace on, virtual clock) with the unit's slots in the
// FISHFINDER_SLOTS form ("mmc:/path/card.img", "folder:0"); "" keeps the default slots.
inline tJourneyOptions WithSlots(const std::string& slots) {
    tJourneyOptions options;
    if (!slots.empty()) options.env.push_back("FISHFINDER_SLOTS=" + slots);
    return options;
}

} // namespace fftest
