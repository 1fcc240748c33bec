#include "host/files/output_file.h"

#include "host/files/fd_io.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kMaxLinks = 40; // as the kernel's own limit on a path's symbolic links

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// The name a chain of symbolic links ends at (path itself when it is no link). False on
// a loop or a link that cannot be read.
bool FollowLinks(const std::string& path, std::string& target, std::string* error) {
    target = path;
    for (int hops = 0; hops <= kMaxLinks; ++hops) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char link[PATH_MAX];
        ssize_t n = ::readlink(target.c_str(), link, sizeof link - 1);
        if (n < 0) return Fail(error, std::strerror(errno));
        link[n] = 0;
        if (link[0] == '/') {
            target = link;
        } else {
            size_t slash = target.rfind('/');
            target = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
        }
    }
    return Fail(error, std::strerror(ELOOP));
}

// A regular file (or a new one): beside it, then renamed over it.
bool WriteByRename(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string temp = path + ".part";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Fail(error, std::strerror(errno));
    bool ok = WriteAll(fd, data, size);
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(error, std::strerror(savedErrno));
    }
    return true;
}

// A FIFO or a character device: opened without waiting for a reader (a FIFO nobody reads
// is refused rather than waited on), then written with ordinary blocking writes.
bool WriteInPlace(const std::string& path, bool fifo, const void* data, size_t size, std::string* error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (fifo && errno == ENXIO) return Fail(error, "a FIFO that nobody reads");
        return Fail(error, std::strerror(errno));
    }
    int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && WriteAll(fd, data, size);
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    return ok || Fail(error, std::strerror(savedErrno));
}

} // namespace

bool WriteOutputFile(const std::string& path, const void* data, size_t size, std::string* error) {
    std::string target;
    if (!FollowLinks(path, target, error)) return false;
    struct stat st;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return Fail(error, std::strerror(errno));
        return WriteByRename(target, data, size, error); // a new file
    }
    if (S_ISREG(st.st_mode)) return WriteByRename(target, data, size, error);
    if (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)) return WriteInPlace(target, S_ISFIFO(st.st_mode), data, size, error);
    if (S_ISDIR(st.st_mode)) return Fail(error, std::strerror(EISDIR));
    if (S_ISBLK(st.st_mode)) return Fail(error, "a block device, which a picture would overwrite");
    if (S_ISSOCK(st.st_mode)) return Fail(error, "a socket");
    return Fail(error, "not a file that can be written");
}
