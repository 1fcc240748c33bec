/*
 * Finds the mounted removable drives and gives them letters, labels, serials and sizes. The
 * kernel's mount table is parsed, the device number of an entry is looked up in sysfs for the
 * removable flag, and the surviving mount points, joined with folders from an environment
 * variable, are sorted; a letter is an index into that list. Nothing is cached: a letter lookup
 * builds the list afresh, so a letter may name another folder once drives come or go. The paths to
 * read from are shared state behind a lock and are copied out before use.
 */
#include "host/files/drives.h"

#include "host/host_globals.h"
#include "kernel/global_object.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <limits.h>
#include <mutex>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constinit std::mutex gSourcesLock;
constinit tGlobal<tDriveSources> gSources{"drive sources"};

// Returned by value so that the slow file reads happen without the lock and SetDriveSources cannot
// change the paths in the middle of a listing.
tDriveSources Sources() {
    std::lock_guard<std::mutex> g(gSourcesLock);
    return *gSources;
}

std::string ReadWholeFile(const std::string& path) {
    // Read to the end instead of by size, since files under /proc report a size of 0. A missing
    // file gives empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// mountinfo escapes space, tab, newline and backslash as \ooo.
std::string DecodeOctal(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i >= 4 &&
            s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' &&
            s[i + 3] <= '7') {
            // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a space. The first digit stops at 3, which
            // keeps the value within a byte.
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// udev writes unsafe characters of a by-label name as \xHH.
std::string DecodeHex(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i >= 4 && s[i + 1] == 'x' && std::isxdigit(u8(s[i + 2])) &&
            std::isxdigit(u8(s[i + 3]))) {
            out += char(std::strtol(s.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ReadsOne(const std::string& path) {
    std::string text = ReadWholeFile(path);
    return !text.empty() && text[0] == '1';
}

bool IsRemovableBlockDevice(const tDriveSources& src, u32 major, u32 minor) {
    std::string dev = src.sysfs + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
    if (ReadsOne(dev + "/removable")) return true;
    // A partition: the disk it belongs to is the folder above it.
    struct stat st {};
    // A partition's sysfs folder has no removable attribute of its own: for 8:17 (sdb1) the flag
    // is read from sdb.
    if (::stat((dev + "/partition").c_str(), &st) == 0) return ReadsOne(dev + "/../removable");
    return false;
}

std::vector<std::string> SplitList(const char* text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::string item;
    // The closing zero goes through the same branch as ':', so the last item is stored too.
    // "/a/::/b" yields "/a" and "/b".
    for (const char* p = text;; ++p) {
        if (*p == ':' || *p == 0) {
            while (item.size() > 1 && item.back() == '/') item.pop_back();
            if (!item.empty()) out.push_back(item);
            item.clear();
            if (*p == 0) break;
        } else {
            item += *p;
        }
    }
    return out;
}

// The mount that holds a folder: the entry with that device number whose mount point is
// the longest prefix of the folder (0 when none is found).
const tMountEntry* MountOf(const std::vector<tMountEntry>& mounts, const std::string& folder, dev_t dev) {
    const tMountEntry* best = nullptr;
    for (const tMountEntry& m : mounts) {
        if (m.major != major(dev) || m.minor != minor(dev)) continue;
        const std::string& mp = m.mountPoint;
        // The character after the prefix must be a slash, or /media/ab would count as lying on
        // /media/a.
        bool prefix = folder.compare(0, mp.size(), mp) == 0 &&
                      (folder.size() == mp.size() || mp == "/" || folder[mp.size()] == '/');
        if (prefix && (!best || mp.size() > best->mountPoint.size())) best = &m;
    }
    return best;
}

std::vector<tMountEntry> ReadMounts(const tDriveSources& src) {
    return ParseMountInfo(ReadWholeFile(src.mountInfo));
}

std::string LabelOf(const tDriveSources& src, const std::string& source) {
    // Sources such as tmpfs or proc are names, not paths, and have no label link.
    if (source.empty() || source[0] != '/') return {};
    char wanted[PATH_MAX];
    if (!::realpath(source.c_str(), wanted)) return {};
    DIR* dir = ::opendir(src.byLabel.c_str());
    if (!dir) return {};
    std::string label;
    while (dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.') continue;
        char target[PATH_MAX];
        std::string link = src.byLabel + "/" + e->d_name;
        // Both sides are resolved through their symbolic links, since a by-label entry is itself a
        // link to the device node.
        if (::realpath(link.c_str(), target) && std::strcmp(target, wanted) == 0) {
            label = DecodeHex(e->d_name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

std::string BaseName(const std::string& folder) {
    size_t slash = folder.find_last_of('/');
    std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    return name.empty() ? folder : name;
}

u32 Fold(u32 mountId, dev_t dev) {
    u64 d = u64(dev);
    u32 v = (mountId * 0x9E3779B1u) ^ u32(d) ^ u32(d >> 32);
    // kNoDrive reports a failed lookup, so a real drive whose fold happens to equal it gets 0
    // instead.
    return v == kNoDrive ? 0 : v;
}

} // namespace

void SetDriveSources(const tDriveSources* sources) {
    std::lock_guard<std::mutex> g(gSourcesLock);
    *gSources = sources ? *sources : tDriveSources{};
}

std::vector<tMountEntry> ParseMountInfo(const std::string& text) {
    std::vector<tMountEntry> out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        std::string word;
        while (words >> word) w.push_back(word);
        // id parent major:minor root mount-point options [optional...] - type source ...
        auto dash = std::find(w.begin(), w.end(), "-");
        // In "36 35 8:17 / /media/usb rw - vfat /dev/sdb1 rw" the dash is word 6 and the source
        // two words on. Optional fields vary in number, so the source is counted from the dash.
        if (w.size() < 6 || dash == w.end() || dash - w.begin() < 6 || w.end() - dash < 3) continue;
        tMountEntry m;
        char* end = nullptr;
        m.mountId = u32(std::strtoul(w[0].c_str(), &end, 10));
        unsigned maj = 0, min = 0;
        if (std::sscanf(w[2].c_str(), "%u:%u", &maj, &min) != 2) continue;
        m.major = maj;
        m.minor = min;
        // Decoding waits until the words are split; an unescaped space would otherwise cut the
        // mount point in two.
        m.mountPoint = DecodeOctal(w[4]);
        m.source = DecodeOctal(*(dash + 2));
        out.push_back(m);
    }
    return out;
}

std::vector<std::string> ListRemovableDrives() {
    tDriveSources src = Sources();
    std::vector<std::string> drives = SplitList(std::getenv("FISHFINDER_REMOVABLE"));
    for (const tMountEntry& m : ReadMounts(src))
        if (IsRemovableBlockDevice(src, m.major, m.minor)) drives.push_back(m.mountPoint);
    std::sort(drives.begin(), drives.end());
    // unique drops neighbours alone, so the sort must come first. A folder named by both the
    // variable and the mount table then takes one letter.
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    if (drives.size() > size_t(kLastDriveLetter - kFirstDriveLetter + 1))
        drives.resize(size_t(kLastDriveLetter - kFirstDriveLetter + 1));
    return drives;
}

bool GetDriveFolder(char letter, std::string* folder) {
    letter = char(std::toupper(u8(letter)));
    if (letter < kFirstDriveLetter || letter > kLastDriveLetter) return false;
    std::vector<std::string> drives = ListRemovableDrives();
    size_t index = size_t(letter - kFirstDriveLetter);
    if (index >= drives.size()) return false;
    if (folder) *folder = drives[index];
    return true;
}

bool IsRemovableDriveLetter(char letter) { return GetDriveFolder(letter, nullptr); }

bool GetVolumeInformation(const std::string& folder, tVolumeInformation* info) {
    struct stat st {};
    struct statvfs vfs {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || ::statvfs(folder.c_str(), &vfs) != 0)
        return false;
    tDriveSources src = Sources();
    std::vector<tMountEntry> mounts = ReadMounts(src);
    // The result points into mounts, so that vector must stay alive while it is used. When it is
    // null, the folder's own name becomes the label and the serial is folded with mount id 0.
    const tMountEntry* mount = MountOf(mounts, folder, st.st_dev);
    info->label = mount ? LabelOf(src, mount->source) : std::string();
    if (info->label.empty()) info->label = BaseName(folder);
    info->serial = Fold(mount ? mount->mountId : 0, st.st_dev);
    info->totalBytes = u64(vfs.f_blocks) * vfs.f_frsize;
    return true;
}

bool GetDiskFreeSpace(const std::string& folder, u64* freeBytes) {
    struct statvfs vfs {};
    // The free count is taken from f_bavail, the blocks open to unprivileged users, which can be
    // less than f_bfree.
    if (::statvfs(folder.c_str(), &vfs) != 0) return false;
    *freeBytes = u64(vfs.f_bavail) * vfs.f_frsize;
    return true;
}

u32 GetDriveIdentity(const std::string& folder) {
    tVolumeInformation info;
    return GetVolumeInformation(folder, &info) ? info.serial : kNoDrive;
}

u32 GetDriveLetterIdentity(char letter) {
    std::string folder;
    return GetDriveFolder(letter, &folder) ? GetDriveIdentity(folder) : kNoDrive;
}

void BuildDriveSources() { gSources.Build(); }
