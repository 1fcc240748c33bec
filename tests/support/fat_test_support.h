// Helpers of the FAT tests: temporary folders, host tools, images and volume building.
#pragma once

#include "storage/fat/fat.h"
#include "tests/support/fat_test_device.h"
#include "tests/support/card_image.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fattest {

// A path or word quoted for the shell commands of the tests (paths the tests make hold no ').
inline std::string Q(const std::string& s) { return "'" + s + "'"; }

using fftest::CardToolPath;

// Runs a shell command; returns its exit status and (optionally) its output.
inline int Shell(const std::string& command, std::string* output = nullptr) {
    return fftest::FatToolShell(command, output);
}

class TempDir {
public:
    std::string operator/(const std::string& name) const { return folder_ / name; }
    const std::string& path() const { return folder_.Path(); }

private:
    tTempFolder folder_{"fat_test_"};
};

// A sparse image file of the given number of sectors.
inline bool MakeSparse(const std::string& path, u64 sectors) {
    return Shell("truncate -s " + std::to_string(sectors * 512) + " '" + path + "'") == 0;
}

inline std::vector<u8> ReadFile(const std::string& path) { return ReadFileBytes(path); }

inline void WriteFile(const std::string& path, const std::vector<u8>& bytes) { WriteFileBytes(path, bytes); }

inline std::vector<u8> Pattern(size_t n, u32 seed) {
    std::vector<u8> v(n);
    u32 x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = u8(x >> 16);
    }
    return v;
}

inline void Put16(std::vector<u8>& img, size_t at, u16 v) {
    img[at] = u8(v);
    img[at + 1] = u8(v >> 8);
}
inline void Put32(std::vector<u8>& img, size_t at, u32 v) {
    for (int i = 0; i < 4; ++i) img[at + i] = u8(v >> (8 * i));
}
inline u16 Get16(const std::vector<u8>& img, size_t at) { return u16(img[at] | (img[at + 1] << 8)); }
inline u32 Get32(const std::vector<u8>& img, size_t at) {
    return u32(img[at]) | u32(img[at + 1]) << 8 | u32(img[at + 2]) << 16 | u32(img[at + 3]) << 24;
}

struct VolumeShape {
    u32 totalSectors;
    u8 sectorsPerCluster;
    u16 reserved;
    u8 fats;
    u16 rootEntries; // 0 and fat32: FAT32 layout
    u32 fatSectors;
    bool fat32;
};

// A bare volume from sector 0 (no partition table) with empty FATs and root.
inline std::vector<u8> BuildVolume(const VolumeShape& s) {
    std::vector<u8> img(size_t(s.totalSectors) * 512, 0);
    img[0] = 0xEB; img[1] = 0x3C; img[2] = 0x90;
    std::memcpy(&img[3], "TESTVOL ", 8);
    Put16(img, 11, 512);
    img[13] = s.sectorsPerCluster;
    Put16(img, 14, s.reserved);
    img[16] = s.fats;
    Put16(img, 17, s.rootEntries);
    if (s.totalSectors < 0x10000 && !s.fat32) Put16(img, 19, u16(s.totalSectors));
    else Put32(img, 32, s.totalSectors);
    img[21] = 0xF8;
    if (s.fat32) {
        Put32(img, 36, s.fatSectors);
        Put32(img, 44, 2);
        Put16(img, 48, 1);
        Put16(img, 50, 6);
        img[66] = 0x29;
        std::memcpy(&img[71], "NO NAME    FAT32   ", 19);
        Put32(img, 512 + 0, 0x41615252);
        Put32(img, 512 + 484, 0x61417272);
        Put32(img, 512 + 488, 0xFFFFFFFF);
        Put32(img, 512 + 492, 0xFFFFFFFF);
        img[512 + 510] = 0x55; img[512 + 511] = 0xAA;
    } else {
        Put16(img, 22, u16(s.fatSectors));
        img[38] = 0x29;
        std::memcpy(&img[43], "NO NAME    FAT     ", 19);
    }
    img[510] = 0x55; img[511] = 0xAA;
    for (u32 f = 0; f < s.fats; ++f) {
        size_t at = (size_t(s.reserved) + size_t(f) * s.fatSectors) * 512;
        img[at] = 0xF8; img[at + 1] = 0xFF; img[at + 2] = 0xFF;
        u32 meta = s.reserved + s.fats * s.fatSectors + (s.rootEntries * 32 + 511) / 512;
        u32 count = s.totalSectors > meta ? (s.totalSectors - meta) / (s.sectorsPerCluster ? s.sectorsPerCluster : 1) : 0;
        bool fat12 = !s.fat32 && count < 4085;
        if (!fat12) img[at + 3] = s.fat32 ? 0x0F : 0xFF;
        if (s.fat32) {
            Put32(img, at + 4, 0x0FFFFFFF);
            Put32(img, at + 8, 0x0FFFFFFF);
        }
    }
    return img;
}

// Binds a device as drive 0 (dropping whatever was mounted) and mounts it.
inline bool Attach(tFatBlockDevice* device) {
    FatBindDevice(0, device);
    return FatMountDrive(0);
}

inline void Detach() {
    FatDetachDrive(0);
    FatBindDevice(0, nullptr);
}

// Writes a whole file; true when every byte went.
inline bool PutFile(const char* path, const std::vector<u8>& data, u32 chunk = 0) {
    i16 h = FatOpen(path, kFatOpenWrite);
    if (h < 0) return false;
    bool ok = true;
    if (chunk == 0) chunk = data.empty() ? 1 : u32(data.size());
    for (size_t at = 0; ok && at < data.size(); at += chunk) {
        u32 n = u32(std::min<size_t>(chunk, data.size() - at));
        ok = FatWrite(h, data.data() + at, n) == i32(n);
    }
    return FatClose(h) == 0 && ok;
}

inline bool GetFile(const char* path, std::vector<u8>* data) {
    i16 h = FatOpen(path, kFatOpenRead);
    if (h < 0) return false;
    FatStatus st;
    FatFileStatus(h, &st);
    data->assign(st.size, 0);
    i32 n = st.size ? FatRead(h, data->data(), st.size) : 0;
    FatClose(h);
    return n == i32(st.size);
}

// Names in a directory (long name when present, else the 8.3 form), "." and ".." left out.
inline std::vector<std::string> List(const std::string& pattern) {
    std::vector<std::string> names;
    FatFindData f;
    for (bool ok = FatFindFirst(&f, pattern.c_str()); ok; ok = FatFindNext(&f)) {
        if (f.name[0] == '.' || (f.attributes & kFatAttrVolume)) continue;
        if (f.longName[0]) {
            names.push_back(f.longName);
        } else {
            std::string n = f.name;
            if (f.ext[0]) n += std::string(".") + f.ext;
            names.push_back(n);
        }
    }
    FatFindClose(&f);
    return names;
}

} // namespace fattest

namespace fattest {

// A card of the given size formatted by the layer's card format and mounted.
struct FormattedCard {
    explicit FormattedCard(u32 sectors, u16 type = kFatDeviceTypeMmc, bool drive = false)
        : device(type, sectors) {
        FatBindDevice(0, &device);
        formatted = drive ? FatFormatVolume(0, 0) : FatFormatDrive(0);
        mounted = formatted && FatMountDrive(0);
    }
    ~FormattedCard() { Detach(); }
    tFatTestDevice device;
    bool formatted = false;
    bool mounted = false;
};

} // namespace fattest

namespace fattest {

// Unbinds the drive when a test's device goes out of scope (declare it after the device).
struct DetachOnExit {
    ~DetachOnExit() { Detach(); }
};

} // namespace fattest
