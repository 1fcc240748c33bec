/*
 * Answers questions about host folders and files through POSIX calls: which regular files a folder
 * holds, how large one is, whether new ones can be made there, and which mount a path lies on. The
 * functions share no state. A descriptor from either opening call belongs to the caller, who can
 * hand it to the resizing call.
 */
#include "host/files/drives_files.h"

#include "host/files/device_io.h"
#include "host/files/drives.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

std::vector<std::string> ListFolderFiles(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        // Skips only "." and ".."; other names with a leading dot are listed.
        if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
        struct stat st {};
        std::string path = folder + "/" + e->d_name;
        // stat follows symbolic links, so a link to a regular file is listed and a dangling one is
        // left out.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

bool HostFileSize(const std::string& path, u64* size) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    *size = u64(st.st_size);
    return true;
}

i32 HostFileCreateNew(const std::string& path) {
    // O_EXCL makes the check for an existing name and the creation one step, so two callers cannot
    // both create the file.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
    return fd >= 0 ? fd : -(errno ? errno : EIO);
}

// Only a regular file: never a FIFO, a device node or a disk named by mistake.
i32 HostFileOpenOrCreate(const std::string& path) {
    return DeviceFileOpen(path.c_str(), tDeviceFileMode::kReadWriteCreate);
}

bool HostFileSetLength(i32 fd, u64 length) {
    int r;
    do {
        r = ::ftruncate(fd, off_t(length));
    } while (r != 0 && errno == EINTR);
    return r == 0;
}

bool FolderIsWritable(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

bool MountPointOf(const std::string& path, std::string* mountPoint) {
    std::string p = path;
    struct stat st {};
    // Drops trailing components until something exists: with only /media/card present,
    // /media/card/new/a.bin becomes /media/card/new, then /media/card. When no component is left,
    // the search ends at "/" or, for a relative path, at ".".
    while (::stat(p.c_str(), &st) != 0) {
        size_t slash = p.find_last_of('/');
        if (slash == std::string::npos || slash == 0) {
            p = slash == 0 ? "/" : ".";
            if (::stat(p.c_str(), &st) != 0) return false;
            break;
        }
        p.resize(slash);
    }
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    const tMountEntry* best = nullptr;
    std::vector<tMountEntry> mounts = ParseMountInfo(text.str());
    char resolved[4096];
    // Mount points are absolute, so a relative path or one through a symbolic link must be
    // resolved before the prefix test.
    std::string full = ::realpath(p.c_str(), resolved) ? std::string(resolved) : p;
    for (const tMountEntry& m : mounts) {
        if (m.major != major(st.st_dev) || m.minor != minor(st.st_dev)) continue;
        const std::string& mp = m.mountPoint;
        // The character after the prefix must be a slash, otherwise /media/card would also claim
        // /media/card2/x. Among nested matches the longest mount point wins.
        bool prefix = full.compare(0, mp.size(), mp) == 0 &&
                      (full.size() == mp.size() || mp == "/" || full[mp.size()] == '/');
        if (prefix && (!best || mp.size() > best->mountPoint.size())) best = &m;
    }
    if (!best) return false;
    *mountPoint = best->mountPoint;
    return true;
}
