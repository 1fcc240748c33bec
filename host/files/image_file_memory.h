// A tImageFileSystem held in RAM, for tests, fuzzing and benchmarks.
//
// It can simulate a crash: the Nth mutating call (a write, a temporary file's creation or
// an install) takes effect only in part (a write keeps a random prefix of its bytes) and
// every later call fails with EIO and changes nothing, as if the process had been killed
// at that moment. The files keep what the "killed" process had written.
#pragma once

#include "host/files/image_file.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class tMemoryImageFileSystem final : public tImageFileSystem {
public:
    using tBytes = std::vector<u8>;

    // Puts a file with these bytes under path (replacing any).
    void SetFile(const std::string& path, tBytes bytes);
    // The bytes under path, or null when there is no such file.
    const tBytes* GetFile(const std::string& path) const;
    bool Exists(const std::string& path) const { return GetFile(path) != nullptr; }
    void RemoveFile(const std::string& path);
    // Every file's name, in order.
    std::vector<std::string> FileNames() const;

    // Marks path as held by another process (Open reports kLocked).
    void SetLockedElsewhere(const std::string& path, bool locked);
    // Makes Open of path fail with this error (EACCES, EISDIR...); 0 clears it.
    void SetOpenError(const std::string& path, tFileError error);
    // Makes creating temporary files fail with this error; 0 clears it.
    void SetCreateError(tFileError error) { createError_ = error; }
    // Makes reads and writes at [offset, offset + count) of path fail with error.
    void SetIoError(const std::string& path, u64 offset, u64 count, tFileError error);
    // Makes the next `count` writes of path store a flipped bit (a read-back mismatch).
    void CorruptNextWrites(const std::string& path, u32 count) { corruptWrites_[path] = count; }

    // Crash at the Nth mutating call from now (1 = the next one); prefixSeed picks the
    // part of that call that takes effect. 0 disarms.
    void CrashAtMutation(u64 n, u64 prefixSeed);
    // Crash just before the Nth mutating call from now: none of it takes effect.
    void CrashBeforeMutation(u64 n);
    bool Crashed() const { return crashed_; }
    // The "restarted process": the files stay as the crash left them, calls work again.
    void Revive() {
        crashed_ = false;
        crashAt_ = 0;
        crashBefore_ = false;
    }
    // Mutating calls made so far (to size a sweep).
    u64 Mutations() const { return mutations_; }

    tImageOpenResult Open(const char* path, std::unique_ptr<tImageFile>* file,
                          tFileError* error) override;
    tFileError CreateTemporary(const char* path, u64 size, u8 fill,
                               std::unique_ptr<tImageFile>* file) override;
    tFileError Install(tImageFile* temporary, const char* path, bool replaceExisting) override;
    void Discard(tImageFile* temporary) override;
    u32 RemoveStaleTemporaries(const char* path, u64 largest) override;

private:
    friend class tMemoryImageFile;
    struct tNode {
        tBytes bytes;
        bool lockedElsewhere = false;
        tFileError openError = 0;
        u64 ioErrorOffset = 0;
        u64 ioErrorCount = 0;
        tFileError ioError = 0;
        int openCount = 0; // open files of this process (an image is opened once)
    };
    // Counts a mutating call; returns the share (0..count) of it that takes effect, or
    // -1 when the file system has already "crashed".
    i64 BeginMutation(u64 count);

    std::map<std::string, std::shared_ptr<tNode>> files_;
    std::map<std::string, u32> corruptWrites_;
    tFileError createError_ = 0;
    u64 mutations_ = 0;
    u64 crashAt_ = 0;
    u64 crashSeed_ = 0;
    bool crashBefore_ = false;
    bool crashed_ = false;
    u64 temporaryCounter_ = 0;
};
