/*
 * Keeps files in RAM as a map from path to shared node. An open file shares the node, so its
 * writes show through the map and it outlives a change of name. Writes, creations, installs and
 * stale removals pass through BeginMutation, which counts them and, once a crash is armed, decides
 * how much of the chosen call takes effect. A temporary goes from CreateTemporary through WriteAt
 * to Install or Discard, and the name kept in its handle says which map entry those two act on.
 */
#include "host/files/image_file_memory.h"

#include "host/files/image_temporary.h"

#include <cerrno>
#include <cstring>

// One open file of the RAM file system. It keeps its node alive even when the name is
// replaced, as an open descriptor does.
class tMemoryImageFile final : public tImageFile {
public:
    tMemoryImageFile(tMemoryImageFileSystem* fs, std::shared_ptr<tMemoryImageFileSystem::tNode> node,
                     std::string path)
        : fs_(fs), node_(std::move(node)), path_(std::move(path)) {
        // The count serves as the lock: while it is above zero Open answers kLocked, and
        // RemoveStaleTemporaries leaves the file alone.
        ++node_->openCount;
    }
    ~tMemoryImageFile() override { --node_->openCount; }

    tFileError ReadAt(u64 offset, void* bytes, u32 count) override {
        if (fs_->crashed_) return EIO;
        if (tFileError e = IoError(offset, count)) return e;
        const auto& data = node_->bytes;
        // Written as a subtraction so that a huge offset cannot wrap round the check. With 10
        // bytes held, offset 8 and count 3 fail because 3 > 10 - 8; there are no short reads.
        if (offset > data.size() || count > data.size() - offset) return EIO;
        std::memcpy(bytes, data.data() + offset, count);
        return 0;
    }

    tFileError WriteAt(u64 offset, const void* bytes, u32 count) override {
        // Counted before the injected error is looked up, so a write that fails through SetIoError
        // still uses up a mutation number.
        i64 share = fs_->BeginMutation(count);
        if (share < 0) return EIO;
        if (tFileError e = IoError(offset, count)) return e;
        auto& data = node_->bytes;
        // A write beyond the end fills the gap with zeros: offset 10 in a 4-byte file makes bytes
        // 4 to 9 zero.
        if (offset + count > data.size()) data.resize(offset + count, 0);
        std::memcpy(data.data() + offset, bytes, static_cast<size_t>(share));
        // Looked up under the handle's present name, so after Install the image's own entry
        // applies. One bit of the middle byte is flipped (count 512 changes byte offset + 256) and
        // the call still reports success, so a read-back is what reveals it.
        auto corrupt = fs_->corruptWrites_.find(path_);
        if (corrupt != fs_->corruptWrites_.end() && corrupt->second > 0 && count > 0) {
            --corrupt->second;
            data[offset + count / 2] ^= 0x10;
        }
        return fs_->crashed_ ? EIO : 0;
    }

    tFileError Sync() override {
        return fs_->crashed_ ? EIO : 0;
    }

    tFileError GetSize(u64* size) override {
        if (fs_->crashed_) return EIO;
        *size = node_->bytes.size();
        return 0;
    }

    const std::string& path() const { return path_; }
    void set_path(std::string path) { path_ = std::move(path); }
    const std::shared_ptr<tMemoryImageFileSystem::tNode>& node() const { return node_; }

private:
    tFileError IoError(u64 offset, u64 count) const {
        const auto& n = *node_;
        if (n.ioError == 0 || count == 0) return 0;
        // Both ranges are half-open. An error set at offset 100 for 50 bytes fails a read of
        // 90..100, but not one that starts at 150; one shared byte fails the whole call.
        bool overlaps = offset < n.ioErrorOffset + n.ioErrorCount && n.ioErrorOffset < offset + count;
        return overlaps ? n.ioError : 0;
    }

    tMemoryImageFileSystem* fs_;
    std::shared_ptr<tMemoryImageFileSystem::tNode> node_;
    std::string path_;
};

// Makes a new node instead of changing the old one's bytes: a handle already open keeps the old
// content, and a lock or error set on the old node does not carry over.
void tMemoryImageFileSystem::SetFile(const std::string& path, tBytes bytes) {
    auto node = std::make_shared<tNode>();
    node->bytes = std::move(bytes);
    files_[path] = std::move(node);
}

// The pointer leads into the node, so it lasts until the entry is replaced or removed and no
// handle holds the node.
const tMemoryImageFileSystem::tBytes* tMemoryImageFileSystem::GetFile(const std::string& path) const {
    auto it = files_.find(path);
    return it == files_.end() ? nullptr : &it->second->bytes;
}

void tMemoryImageFileSystem::RemoveFile(const std::string& path) { files_.erase(path); }

std::vector<std::string> tMemoryImageFileSystem::FileNames() const {
    std::vector<std::string> names;
    for (const auto& file : files_) names.push_back(file.first);
    return names;
}

// An unknown path is ignored, so the file has to exist first. The mark sits on the node and moves
// with it when Install renames the file.
void tMemoryImageFileSystem::SetLockedElsewhere(const std::string& path, bool locked) {
    auto it = files_.find(path);
    if (it != files_.end()) it->second->lockedElsewhere = locked;
}

void tMemoryImageFileSystem::SetOpenError(const std::string& path, tFileError error) {
    auto it = files_.find(path);
    if (it != files_.end()) it->second->openError = error;
}

void tMemoryImageFileSystem::SetIoError(const std::string& path, u64 offset, u64 count,
                                        tFileError error) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    it->second->ioErrorOffset = offset;
    it->second->ioErrorCount = count;
    it->second->ioError = error;
}

void tMemoryImageFileSystem::CrashAtMutation(u64 n, u64 prefixSeed) {
    // Turned into an absolute number: with 7 mutations made, n = 1 arms number 8. Zero can mean
    // "disarmed" because mutations_ is raised before it is compared.
    crashAt_ = n == 0 ? 0 : mutations_ + n;
    crashSeed_ = prefixSeed;
    crashBefore_ = false;
}

void tMemoryImageFileSystem::CrashBeforeMutation(u64 n) {
    CrashAtMutation(n, 0);
    // Has to follow CrashAtMutation, which clears the flag.
    crashBefore_ = true;
}

// Callers must tell the results apart: -1 means do nothing, while 0 can mean that the crash
// happened in this very call. Calls made after the crash are not counted.
i64 tMemoryImageFileSystem::BeginMutation(u64 count) {
    if (crashed_) return -1;
    ++mutations_;
    if (crashAt_ == 0 || mutations_ != crashAt_) return static_cast<i64>(count);
    crashed_ = true;
    if (crashBefore_) return 0;
    // A simple mix of the seed picks how much of this call reaches the file.
    u64 x = crashSeed_ * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull;
    x ^= x >> 31;
    // The + 1 lets the whole call be a possible outcome: count 4 gives 0 to 4, and an
    // all-or-nothing step passes 1 to get 0 or 1.
    return static_cast<i64>(count == 0 ? 0 : x % (count + 1));
}

tImageOpenResult tMemoryImageFileSystem::Open(const char* path, std::unique_ptr<tImageFile>* file,
                                              tFileError* error) {
    *error = 0;
    if (crashed_) {
        *error = EIO;
        return tImageOpenResult::kFailed;
    }
    auto it = files_.find(path);
    if (it == files_.end()) {
        *error = ENOENT;
        return tImageOpenResult::kAbsent;
    }
    tNode& node = *it->second;
    // Tested ahead of the general error because this one value has its own result, kNotRegular.
    if (node.openError == EISDIR) {
        *error = EISDIR;
        return tImageOpenResult::kNotRegular;
    }
    if (node.openError != 0) {
        *error = node.openError;
        return tImageOpenResult::kFailed;
    }
    // A second open within this process is refused too, as flock does between two separate opens
    // of one file.
    if (node.lockedElsewhere || node.openCount > 0) {
        *error = EWOULDBLOCK;
        return tImageOpenResult::kLocked;
    }
    *file = std::make_unique<tMemoryImageFile>(this, it->second, path);
    return tImageOpenResult::kOpened;
}

tFileError tMemoryImageFileSystem::CreateTemporary(const char* path, u64 size, u8 fill,
                                                   std::unique_ptr<tImageFile>* file) {
    // Comes before BeginMutation, so a creation refused this way is not counted and cannot set off
    // the crash.
    if (createError_ != 0) return createError_;
    i64 share = BeginMutation(size);
    if (share < 0) return EIO;
    // The host's pattern: the image's name, ".tmp." and six letters or digits.
    std::string name = TemporaryTemplateFor(path);
    // Writes the counter in base 36, lowest digit first: 1 gives "100000" and 37 gives "110000".
    // Names therefore differ from one creation to the next.
    u64 n = ++temporaryCounter_;
    for (size_t i = name.size() - kTemporaryRandomLength; i < name.size(); ++i, n /= 36) {
        name[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[n % 36];
    }
    auto node = std::make_shared<tNode>();
    node->bytes.assign(static_cast<size_t>(share), fill);
    files_[name] = node;
    // The shortened file stays in files_ without a handle, so its openCount is 0 and
    // RemoveStaleTemporaries can collect it after Revive.
    if (crashed_) return EIO;
    *file = std::make_unique<tMemoryImageFile>(this, node, name);
    return 0;
}

tFileError tMemoryImageFileSystem::Install(tImageFile* temporary, const char* path,
                                           bool replaceExisting) {
    // The cast requires a handle that this class made.
    auto* file = static_cast<tMemoryImageFile*>(temporary);
    // A rename happens whole or not at all, hence a count of 1. With share 1 at the crash, the new
    // name is in place although the caller gets EIO.
    i64 share = BeginMutation(1);
    if (share <= 0) return EIO; // killed before the rename took effect
    if (!replaceExisting && files_.count(path) != 0) {
        files_.erase(file->path());
        return EEXIST;
    }
    // The handle's own reference keeps the node alive between the erase and the insertion.
    files_.erase(file->path());
    files_[path] = file->node();
    // From here the handle goes by the image's name, so a Discard would erase the image: it is
    // meant for temporaries not yet installed.
    file->set_path(path);
    return crashed_ ? EIO : 0;
}

void tMemoryImageFileSystem::Discard(tImageFile* temporary) {
    files_.erase(static_cast<tMemoryImageFile*>(temporary)->path());
}

u32 tMemoryImageFileSystem::RemoveStaleTemporaries(const char* path, u64 largest) {
    u32 removed = 0;
    for (auto it = files_.begin(); it != files_.end();) {
        const tNode& node = *it->second;
        // The map's keys are whole paths, so the image's whole path is matched against them.
        if (!IsTemporaryNameOf(path, it->first) || node.openCount > 0 || node.lockedElsewhere ||
            node.bytes.size() > largest) {
            ++it;
            continue;
        }
        // Each removal is a mutation of its own, so a crash can fall between two of them.
        if (BeginMutation(1) <= 0) break; // killed before this removal
        it = files_.erase(it);
        ++removed;
        if (crashed_) break;
    }
    return removed;
}
