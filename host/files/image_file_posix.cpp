// tImageFileSystem over POSIX file descriptors.

#include "host/host_globals.h"
#include "kernel/global_object.h"
#include "host/files/image_file.h"

#include "host/files/image_temporary.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Zero means success to the callers, so a failure that left errno at 0 is turned into EIO.
tFileError LastError() { return errno != 0 ? errno : EIO; }

// Owns the descriptor and, with it, the flock taken by Open or CreateTemporary; closing it gives
// up both. The path is kept for the later rename or unlink.
class tPosixImageFile final : public tImageFile {
public:
    tPosixImageFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    ~tPosixImageFile() override {
        if (fd_ >= 0) ::close(fd_);
    }

    tFileError ReadAt(u64 offset, void* bytes, u32 count) override {
        u8* p = static_cast<u8*>(bytes);
        while (count > 0) {
            // pread may deliver less than asked, so the loop goes on from where it stopped: 1000
            // bytes of 4096 leave 3096 to read at offset + 1000. An interrupted call is repeated
            // with nothing advanced.
            ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
            if (n < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            if (n == 0) return EIO; // past the end of the file
            p += n;
            offset += static_cast<u64>(n);
            count -= static_cast<u32>(n);
        }
        return 0;
    }

    tFileError WriteAt(u64 offset, const void* bytes, u32 count) override {
        const u8* p = static_cast<const u8*>(bytes);
        while (count > 0) {
            ssize_t n = ::pwrite(fd_, p, count, static_cast<off_t>(offset));
            if (n < 0) {
                if (errno == EINTR) continue;
                return LastError();
            }
            // Without this a write that makes no progress would loop for ever.
            if (n == 0) return EIO;
            p += n;
            offset += static_cast<u64>(n);
            count -= static_cast<u32>(n);
        }
        return 0;
    }

    tFileError Sync() override {
        // fdatasync writes the data and the metadata needed to read it back, such as a new size,
        // but may leave timestamps for later.
        while (::fdatasync(fd_) != 0) {
            if (errno != EINTR) return LastError();
        }
        return 0;
    }

    tFileError GetSize(u64* size) override {
        struct stat st {};
        if (::fstat(fd_, &st) != 0) return LastError();
        *size = static_cast<u64>(st.st_size);
        return 0;
    }

    const std::string& path() const { return path_; }
    void set_path(std::string path) { path_ = std::move(path); }

private:
    int fd_;
    std::string path_;
};

// Folder part of a path ("." when there is none), for syncing a rename.
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // For "/a.dat" the part before the slash is empty, so the root is named outright; "x/a.dat"
    // gives "x".
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A rename changes the folder, not the file, so the file's own sync does not make the new name
// durable.
void SyncFolder(const std::string& path) {
    int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir); // best effort: some file systems refuse fsync on folders
    ::close(dir);
}

// Name part of a path.
std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Removes the folder entry name when it is a stale temporary: a regular file (never
// followed through a symlink) of at most largest bytes, other than the image, whose lock
// nobody holds, still under that name once locked.
bool RemoveIfStale(int folder, const char* name, u64 largest, const struct stat& image) {
    struct stat before {};
    // The type is checked before opening, because opening a device or a FIFO can have effects of
    // its own.
    if (::fstatat(folder, name, &before, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(before.st_mode)) return false;
    // The entry may change after the check above: O_NOFOLLOW refuses a link put there, and
    // O_NONBLOCK avoids waiting on a FIFO.
    int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    bool removed = false;
    struct stat st {};
    // Checked again on the descriptor, which can no longer change to another file. Device and
    // inode together identify the image even under a second name. The lock is tried last; a
    // process still building its temporary holds it, so that file is passed over.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<u64>(st.st_size) <= largest &&
        !(st.st_dev == image.st_dev && st.st_ino == image.st_ino) && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now {};
        // Before the lock was gained, the owner may have renamed the file or another may have
        // taken the name. Unlinking goes by name, so the name must still lead to the locked inode.
        if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == st.st_dev &&
            now.st_ino == st.st_ino) {
            removed = ::unlinkat(folder, name, 0) == 0;
        }
    }
    ::close(fd);
    return removed;
}

// Renames without replacing an existing file: renameat2 when the file system has it,
// else a hard link (which fails on an existing name) and an unlink.
tFileError RenameNoReplace(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean that the flag or the call is not supported; others, EEXIST among them,
    // are real answers and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    // Between link and unlink both names lead to the same file, so a process stopped there leaves
    // the image complete.
    if (::link(from, to) != 0) return LastError();
    ::unlink(from);
    return 0;
}

// Holds no data of its own: what must last between calls is in the tPosixImageFile handles, their
// locks and the folder.
class tPosixImageFileSystem final : public tImageFileSystem {
public:
    tImageOpenResult Open(const char* path, std::unique_ptr<tImageFile>* file,
                          tFileError* error) override {
        *error = 0;
        int fd = ::open(path, O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            *error = LastError();
            if (*error == ENOENT) return tImageOpenResult::kAbsent;
            if (*error == EISDIR) return tImageOpenResult::kNotRegular;
            return tImageOpenResult::kFailed;
        }
        // Nothing owns fd until the handle is made at the end, so the failing exits below close it
        // themselves, after saving errno, which close may change.
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            *error = LastError();
            ::close(fd);
            return tImageOpenResult::kFailed;
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            *error = EINVAL;
            return tImageOpenResult::kNotRegular;
        }
        // O_NONBLOCK only mattered for opening a FIFO safely; plain blocking I/O from here.
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        // LOCK_NB makes a held lock show at once as EWOULDBLOCK instead of waiting. The lock is
        // advisory: it keeps out programs that also use flock.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            *error = LastError();
            ::close(fd);
            return *error == EWOULDBLOCK ? tImageOpenResult::kLocked : tImageOpenResult::kFailed;
        }
        *file = std::make_unique<tPosixImageFile>(fd, path);
        return tImageOpenResult::kOpened;
    }

    tFileError CreateTemporary(const char* path, u64 size, u8 fill,
                               std::unique_ptr<tImageFile>* file) override {
        std::string name = TemporaryTemplateFor(path);
        // mkostemp writes the chosen letters into name itself and creates the file exclusively, so
        // an existing file is never reused.
        int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return LastError();
        // The handle closes fd from here on, so the failing exits below need only remove the name.
        auto temporary = std::make_unique<tPosixImageFile>(fd, name);
        // Tells RemoveStaleTemporaries in other processes that this file is in use. The lock
        // belongs to the open file, not its name, so it still holds once Install has made the file
        // the image.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            tFileError e = LastError();
            ::unlink(name.c_str());
            return e;
        }
        static constexpr u32 kChunk = 0x20000;
        u8* chunk = static_cast<u8*>(std::malloc(kChunk));
        if (chunk == nullptr) {
            ::unlink(name.c_str());
            return ENOMEM;
        }
        std::memset(chunk, fill, kChunk);
        tFileError e = 0;
        for (u64 at = 0; at < size && e == 0; at += kChunk) {
            // The smaller value is picked in 64 bits before the cast. A size of 300000 is written
            // as 131072, 131072 and 37856 bytes.
            u32 n = static_cast<u32>(size - at < kChunk ? size - at : kChunk);
            e = temporary->WriteAt(at, chunk, n);
        }
        std::free(chunk);
        if (e != 0) {
            ::unlink(name.c_str());
            return e;
        }
        *file = std::move(temporary);
        return 0;
    }

    tFileError Install(tImageFile* temporary, const char* path, bool replaceExisting) override {
        auto* file = static_cast<tPosixImageFile*>(temporary);
        // The data must be on disk before the name changes, or a power cut could leave the image's
        // name on a file with missing content.
        tFileError e = file->Sync();
        if (e == 0) {
            if (replaceExisting) {
                e = ::rename(file->path().c_str(), path) == 0 ? 0 : LastError();
            } else {
                e = RenameNoReplace(file->path().c_str(), path);
            }
        }
        // A failed install removes the temporary's name; the handle stays open and the caller
        // still has to destroy it.
        if (e != 0) {
            ::unlink(file->path().c_str());
            return e;
        }
        file->set_path(path);
        SyncFolder(path);
        return 0;
    }

    void Discard(tImageFile* temporary) override {
        ::unlink(static_cast<tPosixImageFile*>(temporary)->path().c_str());
    }

    u32 RemoveStaleTemporaries(const char* path, u64 largest) override {
        struct stat image {};
        // The image's device and inode are needed to avoid removing the image itself, so without
        // an image nothing is removed.
        if (::stat(path, &image) != 0) return 0;
        // readdir gives bare names, so the image's folder part has to go before the comparison.
        const std::string imageName = NameOf(path);
        DIR* folder = ::opendir(FolderOf(path).c_str());
        if (folder == nullptr) return 0;
        u32 removed = 0;
        while (const struct dirent* entry = ::readdir(folder)) {
            if (!IsTemporaryNameOf(imageName, entry->d_name)) continue;
            // Works relative to the open folder, so entries are looked up in the folder being
            // listed even if its path is renamed meanwhile.
            if (RemoveIfStale(::dirfd(folder), entry->d_name, largest, image)) ++removed;
        }
        ::closedir(folder);
        return removed;
    }
};

} // namespace

namespace {
constinit tGlobal<tPosixImageFileSystem> gFileSystem{"host image file system"};
} // namespace

void BuildHostImageFileSystem() { gFileSystem.Build(); }

tImageFileSystem& HostImageFileSystem() { return *gFileSystem; }

const char* FileErrorText(tFileError error) {
    // Gives null for an unknown number, otherwise a constant untranslated text that the caller
    // must not free.
    const char* text = ::strerrordesc_np(error);
    return text != nullptr ? text : "unknown error";
}
