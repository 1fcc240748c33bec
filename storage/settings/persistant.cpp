/*
 * Keeps checksummed objects as a circular log in a fixed-size image file: appends go in at head_,
 * compaction frees the oldest block at tail_, and remaining_ counts the free bytes between them.
 * Open attaches the file, but Scan must follow before an append can find room, because Close
 * leaves remaining_ at 0. A new object is streamed between BeginObject and CommitObject, which
 * hold imageMutex_ across the whole span. Building, reading and moving objects share
 * objectBuffer_, so each of them overwrites what another left there. Deleting only zeroes an
 * object; its space returns when compaction erases the block.
 */
#include "storage/settings/persistant.h"

#include "kernel/global_object.h"
#include "storage/storage_globals.h"
#include <array>

#include "kernel/interrupt.h"
#include "kernel/trace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

namespace {

// Constant fill patterns for erasing and zeroing, one block long.
constexpr auto kErasedBlock = [] {
    std::array<u8, kImageBlockSize> b{};
    for (u8& x : b) x = 0xFF;
    return b;
}();
const u8* ErasedBlock() { return kErasedBlock.data(); }

constexpr std::array<u8, kImageBlockSize> kZeroBlock{};
const u8* ZeroBlock() { return kZeroBlock.data(); }

// True when one of the 8 bytes of w is 0xFF.
inline bool HasErasedByte(u64 w) {
    // Inverting turns an erased byte into 0x00, and the next line is the usual test for a zero
    // byte in a word. A byte 0xFF gives v = 0x00; subtracting 1 sets its top bit, and ~v keeps
    // that bit. With no 0xFF byte in w the result is 0.
    u64 v = ~w;
    return ((v - 0x0101010101010101ull) & ~v & 0x8080808080808080ull) != 0;
}

// Results of AppendBuiltObject. Only kNoRoom makes CommitObject compact and try again; after
// kIoFailed the commit fails at once.
enum : u32 { kAppended = 0, kNoRoom = 1, kIoFailed = 2 };

// Host file calls may be slow: the calling task gives up the processor meanwhile.
template <class F>
auto OffCpu(F&& call) {
    // A false return from HostWait is taken to mean that the call was not made, so it is then made
    // directly in the calling task.
    decltype(call()) result{};
    if (!HostWait([&] { result = call(); })) result = call();
    return result;
}

} // namespace

// The work buffers are allocated once and kept for the object's lifetime. objects_ has one slot
// for each page, which is enough because a valid object begins at a page start and no two share
// one.
tPersistant::tPersistant()
    : blockBuffer_(new u8[kImageBlockSize]),
      objects_(new tFoundObject[kImagePageCount]),
      pageDirtyBytes_(new u16[kImagePageCount]),
      pageLive_(new u8[kImagePageCount]) {
    std::memset(objectBuffer_, 0, sizeof objectBuffer_);
}

tPersistant::~tPersistant() = default;

// The stream works on objectBuffer_ alone. There is nothing behind it to fetch more bytes from, so
// reading ends at the write position.
bool tPersistant::Refill(u8* endOut) {
    if (endOut) *endOut = 0;
    return false;
}

// A full buffer cannot be emptied anywhere, so an object that is too long is caught by the
// Overflowed() test in CommitObject.
bool tPersistant::Flush() { return false; }

// ---------------------------------------------------------------------------------------
// Opening

bool tPersistant::Open(tImageFileSystem& fileSystem, const char* path) {
    // The guard nests: Close takes the same mutex again, as ReadObject and DeleteObject do when
    // Scan, Purge or compaction call them. The mutex must therefore allow its owner to lock it
    // repeatedly.
    tServerLockGuard guard(imageMutex_);
    Close();
    fileSystem_ = &fileSystem;
    path_ = path;
    if (!OpenOrCreate(path)) return false;
    // Holding the image now: no one else is making a temporary of it, unless another
    // process is creating a missing image, and that one holds its temporary's lock.
    const u32 removed = OffCpu([&] { return fileSystem.RemoveStaleTemporaries(path, kImageSize); });
    if (removed > 0) DbgPrintf("DS: removed %u stale temporary file(s) beside %s", removed, path);
    return true;
}

// Only an absent file leads to a new image. In the other failing cases the existing file is left
// as it is, file_ stays empty, and the store goes on without persistence.
bool tPersistant::OpenOrCreate(const char* path) {
    tImageFileSystem& fileSystem = *fileSystem_;
    tFileError error = 0;
    switch (OffCpu([&] { return fileSystem.Open(path, &file_, &error); })) {
    case tImageOpenResult::kOpened:
        if (!EnsureImageSize()) {
            file_.reset();
            return false;
        }
        state_ = tImageState::kOpened;
        return true;
    case tImageOpenResult::kAbsent:
        return CreateImage(path);
    case tImageOpenResult::kNotRegular:
        DbgPrintf("DS: %s is not a regular file - settings will not be kept", path);
        return false;
    case tImageOpenResult::kLocked:
        DbgPrintf("DS: %s is in use by another program - settings will not be kept", path);
        return false;
    case tImageOpenResult::kFailed:
        break;
    }
    DbgPrintf("DS: cannot open %s: %s (errno %i) - settings will not be kept", path,
              FileErrorText(error), error);
    return false;
}

// Returns the accounting to its unscanned state: with remaining_ at 0, AppendBuiltObject finds no
// room. frozen_ is left alone, so a freeze outlasts closing and reopening.
void tPersistant::Close() {
    tServerLockGuard guard(imageMutex_);
    file_.reset();
    state_ = tImageState::kClosed;
    DropCache();
    head_ = tail_ = remaining_ = 0;
    std::memset(deletedBytes_, 0, sizeof deletedBytes_);
    std::memset(deletedPages_, 0, sizeof deletedPages_);
    objectCount_ = 0;
}

// Makes sure offsets up to kImageSize exist in the file. A longer file is accepted, since ReadAt
// and WriteAt never go past kImageSize; a shorter one grows by 0xFF bytes, which the scan takes
// for free space.
bool tPersistant::EnsureImageSize() {
    u64 size = 0;
    tFileError e = OffCpu([&] { return file_->GetSize(&size); });
    if (e != 0) {
        DbgPrintf("DS: cannot read the size of %s: %s (errno %i) - settings will not be kept",
                  path_.c_str(), FileErrorText(e), e);
        return false;
    }
    if (size > kImageSize) {
        DbgPrintf("DS: %s holds %llu bytes - using its first %u", path_.c_str(),
                  static_cast<unsigned long long>(size), kImageSize);
        return true;
    }
    if (size == kImageSize) return true;

    DbgPrintf("DS: %s holds only %llu bytes - extending it to %u with erased bytes",
              path_.c_str(), static_cast<unsigned long long>(size), kImageSize);
    // The first step runs only to the next block boundary, since ErasedBlock() holds a single
    // block. If the file ends 10 bytes into a block, that step writes kImageBlockSize - 10 bytes
    // and the later ones whole blocks.
    for (u32 at = static_cast<u32>(size); at < kImageSize && e == 0;) {
        u32 n = std::min(kImageBlockSize - at % kImageBlockSize, kImageSize - at);
        e = WriteAt(at, ErasedBlock(), n);
        at += n;
    }
    if (e == 0) e = SyncFile();
    if (e != 0) {
        DbgPrintf("DS: cannot extend %s: %s (errno %i) - settings will not be kept",
                  path_.c_str(), FileErrorText(e), e);
        return false;
    }
    return true;
}

// The image is prepared completely under a temporary name and then installed, so the final path
// does not show a half-filled file. The last argument of Install is false here: a file already at
// the path is kept and reported as EEXIST.
bool tPersistant::CreateImage(const char* path) {
    std::unique_ptr<tImageFile> created;
    tFileError e = OffCpu([&] { return fileSystem_->CreateTemporary(path, kImageSize, 0xFF, &created); });
    if (e == 0) e = OffCpu([&] { return fileSystem_->Install(created.get(), path, false); });
    if (e == EEXIST) {
        // Someone made the file in the meantime: use theirs.
        created.reset();
        tFileError openError = 0;
        if (OffCpu([&] { return fileSystem_->Open(path, &file_, &openError); }) == tImageOpenResult::kOpened &&
            EnsureImageSize()) {
            state_ = tImageState::kOpened;
            return true;
        }
        file_.reset();
        DbgPrintf("DS: cannot open %s - settings will not be kept", path);
        return false;
    }
    if (e != 0) {
        DbgPrintf("DS: cannot create %s: %s (errno %i) - settings will not be kept", path,
                  FileErrorText(e), e);
        return false;
    }
    DbgPrintf("DS: created %s", path);
    // The handle of the temporary stays in use as the handle of the installed image; nothing is
    // reopened.
    file_ = std::move(created);
    state_ = tImageState::kCreated;
    return true;
}

// ---------------------------------------------------------------------------------------
// Plain access

tFileError tPersistant::WriteAt(u32 offset, const void* bytes, u32 count) {
    if (!file_) return EBADF;
    // Compares count with the space left instead of adding it to offset, because a u32 sum could
    // wrap and pass the test.
    if (offset > kImageSize || count > kImageSize - offset) return EINVAL;
    tFileError e = OffCpu([&] { return file_->WriteAt(offset, bytes, count); });
    // Keep the bytes held in memory equal to the file.
    if (cacheBytes_ > 0 && count > 0) {
        // Finds the overlap of the written range and the cached range. With bytes 4096 to 8191
        // cached, a write of 100 bytes at 4090 gives from = 4096 and to = 4190: 94 bytes are
        // copied to the cache start, taken from bytes + 6.
        u32 from = std::max(offset, cacheFrom_);
        u32 to = std::min(offset + count, cacheFrom_ + cacheBytes_);
        if (e != 0) {
            DropCache(); // unknown what reached the file
        } else if (from < to) {
            std::memcpy(cache_ + (from - cacheFrom_), static_cast<const u8*>(bytes) + (from - offset),
                        to - from);
        }
    }
    return e;
}

tFileError tPersistant::SyncFile() {
    if (!file_) return EBADF;
    return OffCpu([&] { return file_->Sync(); });
}

// Reads the file, never the cache. The readback check in AppendBuiltObject and the second attempt
// in ReadObject depend on that.
tFileError tPersistant::ReadAt(u32 offset, void* bytes, u32 count) {
    if (!file_) return EBADF;
    if (offset > kImageSize || count > kImageSize - offset) return EINVAL;
    return OffCpu([&] { return file_->ReadAt(offset, bytes, count); });
}

// After success CachedAt works for the whole block, served either from the whole image or from
// blockBuffer_. Loading another block reuses blockBuffer_, so pointers into the earlier block must
// not be kept. After a failed read the cache is empty.
bool tPersistant::LoadScanBlock(u32 block) {
    const u32 from = block * kImageBlockSize;
    if (cacheBytes_ > 0 && from >= cacheFrom_ && from + kImageBlockSize <= cacheFrom_ + cacheBytes_) {
        return true;
    }
    DropCache();
    tFileError e = ReadAt(from, blockBuffer_.get(), kImageBlockSize);
    if (e != 0) {
        DbgPrintf("DS: image read at %X failed: %s (errno %i)", from, FileErrorText(e), e);
        return false;
    }
    cache_ = blockBuffer_.get();
    cacheFrom_ = from;
    cacheBytes_ = kImageBlockSize;
    return true;
}

// Running out of memory is no failure: it returns true with an empty cache, and LoadScanBlock then
// fetches the blocks singly. False means that the file could not be read.
bool tPersistant::LoadWholeImage() {
    DropCache();
    wholeImage_.reset(new (std::nothrow) u8[kImageSize]);
    if (!wholeImage_) return true; // the walks read block by block instead
    tFileError e = ReadAt(0, wholeImage_.get(), kImageSize);
    if (e != 0) {
        DbgPrintf("DS: image read failed: %s (errno %i)", FileErrorText(e), e);
        wholeImage_.reset();
        return false;
    }
    cache_ = wholeImage_.get();
    cacheFrom_ = 0;
    cacheBytes_ = kImageSize;
    return true;
}

void tPersistant::DropCache() {
    cache_ = nullptr;
    cacheFrom_ = 0;
    cacheBytes_ = 0;
    wholeImage_.reset();
}

// ---------------------------------------------------------------------------------------
// Accounting

void tPersistant::AccountDeleted(u32 location, u32 bytes) {
    // Splits the range at page borders, so deletedPages_ counts touched pages and not objects.
    // With 512-byte pages, 700 bytes at 1024 add 512 and then 188 bytes, and two areas. The block
    // is found anew for each piece, since a range may cross into the next block.
    while (bytes > 0 && location < kImageSize) {
        u32 inPage = std::min(bytes, kImagePageSize - location % kImagePageSize);
        u32 block = location / kImageBlockSize;
        deletedBytes_[block] += inPage;
        ++deletedPages_[block];
        location += inPage;
        bytes -= inPage;
    }
}

u32 tPersistant::DeletedBytes() const {
    u32 sum = 0;
    for (u32 b : deletedBytes_) sum += b;
    return sum;
}

// Callers multiply this by kImagePageSize to estimate what compaction can win back, and compare
// that with kCompactionThreshold.
u32 tPersistant::DeletedAreas() const {
    u32 sum = 0;
    for (u16 p : deletedPages_) sum += p;
    return sum;
}

bool tPersistant::HasLittleRoom() const {
    // Deleted bytes count as room because compaction can recover them. The sum is formed in 64
    // bits so that it cannot wrap.
    return static_cast<u64>(remaining_) + DeletedBytes() < kLittleRoomBytes;
}

f32 tPersistant::GetUsage() const {
    // A quarter of the image and a further 1048576 bytes are left out of the usable size. An 8 MiB
    // image would have 5 MiB usable, so 2.5 MiB in use gives 0.5. Deleted space not yet erased
    // still counts as used, and the result is capped at 1 because use can go beyond the usable
    // size.
    constexpr u32 usable = kImageSize - kImageSize * 25 / 100 - 1048576;
    f32 usage = static_cast<f32>(kImageSize - remaining_) / static_cast<f32>(usable);
    return usage > 1.0f ? 1.0f : usage;
}

// ---------------------------------------------------------------------------------------
// Building and appending objects

void tPersistant::BeginObject(u8 type) {
    // The lock is taken here and released at the end of CommitObject. Each BeginObject needs its
    // CommitObject, even when the object turns out not to be wanted, or the image stays locked.
    imageMutex_.Lock();
    // The stream's limit leaves out the check bytes, so CommitObject can always place them behind
    // the data.
    Attach(objectBuffer_, static_cast<i32>(kObjectMaxBytes - kObjectCheckBytes));
    ClearErrorFlags();
    *this << kObjectMagic << type << static_cast<u16>(0);
    currentType_ = type;
}

// Returns 0 once the object is stored and verified, otherwise 1. Without a moveReport no
// compaction is tried, because the owner of the moved objects could not learn their new locations.
u32 tPersistant::CommitObject(u32* location, tObjectMoveReport* moveReport) {
    u32 result = 1;
    if (!file_ || frozen_) {
        // No image, or one kept as it is: nothing can be saved (the store keeps running
        // on RAM).
    } else if (Overflowed() || currentType_ >= kObjectTypeCount ||
               WritePosition() < static_cast<i32>(kObjectHeaderBytes)) {
        DbgPrintf("DS: object of type %u does not fit an image object - not saved", currentType_);
    } else {
        // The length is known only now; BeginObject streamed 0 in its place. 300 data bytes
        // (0x012C) give 0x2C in byte 2 and 0x01 in byte 3. The check value is computed afterwards,
        // so it covers the length too.
        u32 dataLength = static_cast<u32>(WritePosition()) - kObjectHeaderBytes;
        objectBuffer_[2] = static_cast<u8>(dataLength);
        objectBuffer_[3] = static_cast<u8>(dataLength >> 8);
        u16 check = ObjectCheckValue(objectBuffer_, kObjectHeaderBytes + dataLength);
        objectBuffer_[4 + dataLength] = static_cast<u8>(check);
        objectBuffer_[5 + dataLength] = static_cast<u8>(check >> 8);
        u32 bytes = ObjectBytes(dataLength);

        u32 r = AppendBuiltObject(bytes, false, location);
        if (r == kNoRoom && moveReport != nullptr &&
            DeletedAreas() * kImagePageSize >= kCompactionThreshold) {
            // Win space back, then try once more with the object kept aside meanwhile.
            std::memcpy(spareObject_, objectBuffer_, bytes);
            // Compaction reads other objects into objectBuffer_, hence the spare copy. A true
            // result means that it can do no more; the step limit ends the loop even if each pass
            // keeps freeing a block.
            for (u32 step = 0; step <= kImageBlockCount && !CompactOldestBlock(moveReport); ++step) {
            }
            std::memcpy(objectBuffer_, spareObject_, bytes);
            r = AppendBuiltObject(bytes, false, location);
        }
        result = r == kAppended ? 0 : 1;
    }
    // Every path through the function comes here, to release the lock taken by BeginObject.
    imageMutex_.Unlock();
    return result;
}

// Zeros are not erased bytes, so Survey counts the skipped end as used and does not offer it as
// free log space.
bool tPersistant::ZeroToImageEnd() {
    for (u32 at = head_; at < kImageSize;) {
        u32 n = std::min(kImageBlockSize - at % kImageBlockSize, kImageSize - at);
        tFileError e = WriteAt(at, ZeroBlock(), n);
        if (e != 0) {
            DbgPrintf("DS: image write at %X failed: %s (errno %i)", at, FileErrorText(e), e);
            return false;
        }
        at += n;
    }
    return true;
}

// Writes the finished object in objectBuffer_ at head_ and sets *location only on success. If the
// readback differs, the spot is given up and the next one tried; each retry lowers remaining_, so
// the loop ends with kNoRoom at the latest.
u32 tPersistant::AppendBuiltObject(u32 objectBytes, bool isMove, u32* location) {
    const u8 type = objectBuffer_[1];
    const u32 rounded = RoundUpToPage(objectBytes);
    for (;;) {
        head_ %= kImageSize;
        // An object never reaches the image end: the rest is zeroed and the log goes on at 0.
        u32 wrapLoss = head_ + objectBytes >= kImageSize ? kImageSize - head_ : 0;
        // Moves keep back one fixed amount whatever the type. Otherwise the type selects the
        // reserve, so it must be below kObjectTypeCount, which CommitObject checks before the
        // append.
        u32 keepFree = isMove ? kMoveFloorBytes : kReserveBytes[type];
        if (static_cast<u64>(remaining_) < static_cast<u64>(wrapLoss) + rounded + keepFree) {
            return kNoRoom;
        }
        if (wrapLoss != 0) {
            bool zeroed = ZeroToImageEnd();
            // The end of the image is given up even if zeroing it failed. It is booked as deleted,
            // so compaction can win it back later.
            AccountDeleted(head_, wrapLoss);
            remaining_ -= wrapLoss;
            head_ = 0;
            if (!zeroed) return kIoFailed;
        }

        // Everything but the magic first, the magic last: a magic on the medium means the
        // whole object is there, and bytes without one tell the scan how far they reach.
        const u32 at = head_;
        tFileError e = WriteAt(at + 1, objectBuffer_ + 1, objectBytes - 1);
        if (e == 0) e = WriteAt(at, objectBuffer_, 1);
        u8* readback = readbackBuffer_;
        if (e == 0) e = ReadAt(at, readback, objectBytes);
        // A move is not synced here: CompactOldestBlock syncs once after all its moves and before
        // it deletes an original.
        if (e == 0 && !isMove) e = SyncFile();
        if (e != 0) {
            // A host I/O error: fail this commit once. Whatever reached the medium is
            // made invalid and its space skipped.
            DbgPrintf("DS: image write at %X failed: %s (errno %i)", at, FileErrorText(e), e);
            WriteAt(at, ZeroBlock(), 1);
            AccountDeleted(at, rounded);
            remaining_ -= rounded;
            head_ = (at + rounded) % kImageSize;
            return kIoFailed;
        }
        if (std::memcmp(readback, objectBuffer_, objectBytes) != 0) {
            u32 i = 0;
            while (readback[i] == objectBuffer_[i]) ++i;
            DbgPrintf("DS: Write failed - retrying %X", at);
            DbgPrintf("Buffer[%i]=%X, Readback=%X", static_cast<int>(i), objectBuffer_[i], readback[i]);
            ZeroObjectAt(at, objectBytes);
            AccountDeleted(at, objectBytes);
            // The whole rounded span leaves the free space, so the next attempt begins on fresh
            // pages. The room test at the top of the loop then applies again.
            remaining_ -= rounded;
            head_ = (at + rounded) % kImageSize;
            continue;
        }
        remaining_ -= rounded;
        head_ = (at + rounded) % kImageSize;
        *location = at;
        return kAppended;
    }
}

// ---------------------------------------------------------------------------------------
// Reading and deleting

u32 tPersistant::ReadObject(u32 location, u32* type, u16* length, const u8* cached) {
    // Loads an object into objectBuffer_ and leaves the stream ready to read its data. It returns
    // 0 on success; on failure it returns 1 with type and length 0. The first attempt may use
    // cached bytes, the second goes to the file.
    tServerLockGuard guard(imageMutex_);
    *type = 0;
    *length = 0;
    if (!file_ || location >= kImageSize || location % kImagePageSize != 0) return 1;

    for (int attempt = 0; attempt < 2; ++attempt) {
        bool ok = false;
        u8 t = 0;
        u16 n = 0;
        // The pointer is used only while it lies inside the current cache. After the cache was
        // dropped cacheBytes_ is 0, and the object is read from the file.
        const bool inCache = attempt == 0 && cached != nullptr && cacheBytes_ > 0 &&
                             cached >= cache_ && cached < cache_ + cacheBytes_;
        // An object that runs past the cached bytes, such as one crossing into the next block,
        // also takes the file path below.
        if (inCache && ParseObjectHeader(cached, &t, &n) &&
            cached + ObjectBytes(n) <= cache_ + cacheBytes_) {
            std::memcpy(objectBuffer_, cached, ObjectBytes(n));
            ok = true;
        } else if (ReadAt(location, objectBuffer_, kObjectHeaderBytes) == 0 &&
                   ParseObjectHeader(objectBuffer_, &t, &n) &&
                   location + ObjectBytes(n) <= kImageSize &&
                   ReadAt(location + kObjectHeaderBytes, objectBuffer_ + kObjectHeaderBytes,
                          n + kObjectCheckBytes) == 0) {
            ok = true;
        }
        if (ok) {
            // The check value lies behind the data, low byte first. It covers the header as well,
            // so a wrong type or length is noticed along with wrong data.
            u16 stored = static_cast<u16>(objectBuffer_[4 + n] | (objectBuffer_[5 + n] << 8));
            ok = stored == ObjectCheckValue(objectBuffer_, kObjectHeaderBytes + n);
        }
        if (ok) {
            if (attempt > 0) DbgPrintf("Object Retry Passed: %X", location);
            // The stream ends before the check bytes, so they cannot be read as data.
            Attach(objectBuffer_, static_cast<i32>(kObjectHeaderBytes + n));
            SetReadPosition(static_cast<i32>(kObjectHeaderBytes));
            SetWritePosition(static_cast<i32>(kObjectHeaderBytes + n));
            ClearErrorFlags();
            *type = t;
            *length = n;
            return 0;
        }
        if (attempt == 0) {
            // objectFailures_ counts failed first attempts, invalidObjects_ the objects that
            // failed twice. An object that passes on the retry raises only the first.
            ++objectFailures_;
            DbgPrintf("Object Failed, retrying: %X", location);
        }
    }
    ++invalidObjects_;
    return 1;
}

// The type and the leading data bytes must match before anything is zeroed, because the location
// may by now hold another object. remaining_ does not grow: the space is only booked as deleted
// until its block is erased. The object's bytes replace whatever was in objectBuffer_, and the
// change is not synced here.
bool tPersistant::DeleteObject(u32 location, u8 expectedType, const u8* key, u32 keyBytes) {
    tServerLockGuard guard(imageMutex_);
    if (!file_ || frozen_ || location == kNoLocation) return false;
    u32 type = 0;
    u16 length = 0;
    if (ReadObject(location, &type, &length) != 0) return false;
    if (type != expectedType || keyBytes > length ||
        (keyBytes > 0 && std::memcmp(ObjectData(), key, keyBytes) != 0)) {
        DbgPrintf("DS: object at %X belongs to someone else - not deleted", location);
        return false;
    }
    tFileError e = ZeroObjectAt(location, ObjectBytes(length));
    if (e != 0) {
        DbgPrintf("DS: image write at %X failed: %s (errno %i)", location, FileErrorText(e), e);
        return false;
    }
    AccountDeleted(location, ObjectBytes(length));
    return true;
}

tFileError tPersistant::ZeroObjectAt(u32 location, u32 objectBytes) {
    // The magic first: once it is gone the object no longer exists. The length last: until
    // then a scan still knows how far the object's bytes reach.
    tFileError e = WriteAt(location, ZeroBlock(), 1);
    if (e == 0) e = WriteAt(location + kObjectHeaderBytes, ZeroBlock(), objectBytes - kObjectHeaderBytes);
    if (e == 0) e = WriteAt(location + 1, ZeroBlock(), kObjectHeaderBytes - 1);
    return e;
}

// ---------------------------------------------------------------------------------------
// Scanning

bool tPersistant::DeadObjectAt(const u8* pageStart, u16* length) {
    return ParseDeadObjectHeader(pageStart, length);
}

// Walks the image once, filling objects_ in address order, the two page tables and the largest
// free gap. It returns false only when a block cannot be read. head_, tail_ and remaining_ are
// left alone; ComputeHeadAndTail derives them from the gap.
bool tPersistant::Survey() {
    objectCount_ = 0;
    std::memset(pageDirtyBytes_.get(), 0, kImagePageCount * sizeof(u16));
    std::memset(pageLive_.get(), 0, kImagePageCount);

    // A "terminator" is a valid object or a run of 512 or more non-erased bytes; the free
    // gaps lie between terminators. The largest gap is the free space of the log.
    bool anyTerminator = false;
    u32 firstStart = 0;
    u32 previousEnd = 0;
    gapStart_ = 0;
    gapLength_ = 0;
    auto consider = [&](u32 start, u32 length) {
        if (length > gapLength_) {
            gapStart_ = start;
            gapLength_ = length;
        }
    };
    // The first terminator has no predecessor, so only its start is kept. The space before it is
    // joined to the space behind the last one at the end of the walk.
    auto terminator = [&](u32 start, u32 end) {
        if (!anyTerminator) {
            anyTerminator = true;
            firstStart = start;
        } else {
            consider(previousEnd, start - previousEnd);
        }
        previousEnd = end;
    };
    u32 runStart = 0;
    u32 runLength = 0;
    // A run shorter than a page does not split a gap: 100 stray bytes between two erased stretches
    // leave one gap, 600 make two. The page table counts the bytes in both cases.
    auto closeRun = [&] {
        if (runLength >= kImagePageSize) terminator(runStart, runStart + runLength);
        runLength = 0;
    };
    // The n bytes must lie within one page, because all of them are booked on the page of at.
    auto dirty = [&](u32 at, u32 n) {
        if (runLength == 0) runStart = at;
        runLength += n;
        pageDirtyBytes_[at / kImagePageSize] = static_cast<u16>(pageDirtyBytes_[at / kImagePageSize] + n);
    };
    // Bytes up to here belong to an object without a valid magic (an append or delete cut
    // short, or a damaged object): deleted bytes, erased ones among them included, and no
    // page start inside them begins an object.
    u32 deadUntil = 0;

    u32 at = 0;
    while (at < kImageSize) {
        if (!LoadScanBlock(at / kImageBlockSize)) return false;
        const u32 cacheEnd = cacheFrom_ + cacheBytes_;
        while (at < cacheEnd) {
            if (at < deadUntil) {
                // Stops at the end of the cache, since CachedAt reaches no further; deadUntil
                // carries the rest into the next block. The run grows by the full span, but only
                // bytes other than 0xFF are counted for the pages.
                const u32 end = std::min(deadUntil, cacheEnd);
                if (runLength == 0) runStart = at;
                runLength += end - at;
                for (; at < end; ++at) {
                    if (*CachedAt(at) != 0xFF) ++pageDirtyBytes_[at / kImagePageSize];
                }
                continue;
            }
            const u8* p = CachedAt(at);
            if (at % kImagePageSize == 0) {
                u32 type = 0;
                u16 length = 0;
                // The magic byte is tested first so that the full check with its checksum runs
                // only for likely objects.
                if (*p == kObjectMagic && ReadObject(at, &type, &length, p) == 0) {
                    const u32 bytes = ObjectBytes(length);
                    // The dirty run in front is closed first, so that terminators arrive in
                    // address order. The object's own terminator ends at its last byte, and the
                    // unused rest of its page falls into the following gap.
                    closeRun();
                    terminator(at, at + bytes);
                    objects_[objectCount_++] = {at, length, static_cast<u8>(type)};
                    for (u32 page = at / kImagePageSize; page <= (at + bytes - 1) / kImagePageSize; ++page) {
                        pageLive_[page] = 1;
                    }
                    // This may lie beyond the cached bytes; the inner loop then ends and the outer
                    // one loads the block that holds at.
                    at += bytes;
                    continue;
                }
                if (DeadObjectAt(p, &length)) {
                    deadUntil = std::min(at + ObjectBytes(length), kImageSize);
                    continue;
                }
            }
            if (at % 8 == 0) {
                // Whole words up to the next page start, where an object may begin.
                const u32 pageEnd = at - at % kImagePageSize + kImagePageSize;
                bool mixed = false;
                const u8* base = CachedAt(at);
                const u32 baseAt = at;
                // 64 bytes at a time through runs of erased or of deleted bytes.
                while (at % 64 == 0 && at + 64 <= pageEnd) {
                    u64 w[8];
                    std::memcpy(w, base + (at - baseAt), 64);
                    // The AND of the eight words has all bits set only if each of the 64 bytes is
                    // 0xFF.
                    u64 all = w[0] & w[1] & w[2] & w[3] & w[4] & w[5] & w[6] & w[7];
                    if (all == ~0ull) {
                        closeRun();
                    } else if (!HasErasedByte(w[0]) && !HasErasedByte(w[1]) && !HasErasedByte(w[2]) &&
                               !HasErasedByte(w[3]) && !HasErasedByte(w[4]) && !HasErasedByte(w[5]) &&
                               !HasErasedByte(w[6]) && !HasErasedByte(w[7])) {
                        dirty(at, 64);
                    } else {
                        break;
                    }
                    at += 64;
                }
                while (at < pageEnd) {
                    u64 w;
                    std::memcpy(&w, base + (at - baseAt), 8);
                    if (w == ~0ull) {
                        closeRun();
                    } else if (!HasErasedByte(w)) {
                        dirty(at, 8);
                    } else {
                        // The word holds both erased and used bytes. It is stepped through singly
                        // below until at is a multiple of 8 again, since a run may begin or end
                        // inside it.
                        mixed = true;
                        break;
                    }
                    at += 8;
                }
                if (!mixed) continue;
                p = CachedAt(at);
            }
            if (*p == 0xFF) {
                closeRun();
            } else {
                dirty(at, 1);
            }
            ++at;
        }
    }
    closeRun();
    if (!anyTerminator) {
        gapStart_ = 0;
        gapLength_ = kImageSize;
    } else {
        // The last gap wraps round the image end. If the last terminator ends 1000 bytes before
        // the end and the first starts at 3000, the gap is 4000 bytes long. The modulo maps an end
        // at exactly kImageSize to 0.
        consider(previousEnd % kImageSize, kImageSize - previousEnd + firstStart);
    }
    return true;
}

// Appending starts at the first page border in the gap, and the tail is the start of the block in
// which the gap ends, because space is freed by whole blocks. Assuming 512-byte pages and 64 KiB
// blocks, a gap of 200000 bytes at 1000 ends at 201000: head_ is 1024, tail_ 196608 and remaining_
// 195584.
void tPersistant::ComputeHeadAndTail() {
    if (gapLength_ >= kImageSize) {
        head_ = tail_ = 0;
        remaining_ = kImageSize;
        return;
    }
    const u32 gapEnd = (gapStart_ + gapLength_) % kImageSize;
    const u32 toHead = RoundUpToPage(gapStart_) - gapStart_;
    const u32 toTailBlock = gapLength_ - gapEnd % kImageBlockSize;
    head_ = (gapStart_ + toHead) % kImageSize;
    tail_ = BlockStartOf(gapEnd);
    // The first test guards the unsigned subtraction above: a gap shorter than its end's offset
    // within the block would make toTailBlock wrap to a huge value.
    if (gapLength_ >= gapEnd % kImageBlockSize && toTailBlock >= toHead) {
        remaining_ = toTailBlock - toHead;
    } else {
        // The free space does not reach a whole block: nothing can be appended until the
        // image is compacted.
        remaining_ = 0;
    }
}

// Rebuilds the per-block counts from the page tables. ComputeHeadAndTail must have run first,
// since the free range is described by head_ and remaining_.
void tPersistant::ComputeDeletedSpace() {
    std::memset(deletedBytes_, 0, sizeof deletedBytes_);
    std::memset(deletedPages_, 0, sizeof deletedPages_);
    for (u32 page = 0; page < kImagePageCount; ++page) {
        const u32 offset = page * kImagePageSize;
        // This is the page's distance from head_ going forward round the image. With head_ 1024
        // bytes before the end and 2048 bytes remaining, page 0 has distance 1024 and is free.
        if ((offset - head_ + kImageSize) % kImageSize < remaining_) continue; // free space
        const u32 block = page / kImagePagesPerBlock;
        // The dirty bytes of such a page are those outside its live object. They count as deleted
        // bytes, but the page is no area of its own.
        if (pageLive_[page]) {
            deletedBytes_[block] += pageDirtyBytes_[page];
            continue;
        }
        // Outside the free space a page without a live object is space that compaction
        // wins back, erased or not: erased pages cut off from the free space by a few
        // dirty ones must not wait for other deletions to be reclaimed.
        deletedBytes_[block] += pageDirtyBytes_[page] != 0 ? pageDirtyBytes_[page] : kImagePageSize;
        ++deletedPages_[block];
    }
}

// objects_ is in address order, so the oldest object is the first one at or behind the gap's end.
// If none lies there the log begins at the image start, at index 0. Callers step on from this
// index modulo objectCount_.
u32 tPersistant::FirstObjectInLogOrder() const {
    // The log starts where the free gap ends.
    const u32 gapEnd = (gapStart_ + gapLength_) % kImageSize;
    for (u32 i = 0; i < objectCount_; ++i) {
        if (objects_[i].location >= gapEnd) return i;
    }
    return 0;
}

// Copies the readable objects, oldest first and packed to page starts, into a temporary image that
// then replaces the current one. On failure the old image stays in use. After success all
// locations have changed, so the caller must survey again.
bool tPersistant::RewriteCompacted() {
    std::unique_ptr<tImageFile> compacted;
    tFileError e = OffCpu(
        [&] { return fileSystem_->CreateTemporary(path_.c_str(), kImageSize, 0xFF, &compacted); });
    if (e != 0) {
        DbgPrintf("DS: cannot make a compacted image beside %s: %s (errno %i)", path_.c_str(),
                  FileErrorText(e), e);
        return false;
    }
    const u32 first = FirstObjectInLogOrder();
    u32 at = 0;
    for (u32 k = 0; k < objectCount_ && e == 0; ++k) {
        const tFoundObject& object = objects_[(first + k) % objectCount_];
        const u32 block = object.location / kImageBlockSize;
        if (!LoadScanBlock(block)) {
            e = EIO;
            break;
        }
        u32 type = 0;
        u16 length = 0;
        // ReadObject leaves the complete object, header and check included, in objectBuffer_, from
        // where it is written below. An object that no longer reads correctly is left out.
        if (ReadObject(object.location, &type, &length,
                       CachedAt(object.location)) != 0) {
            continue;
        }
        const u32 bytes = ObjectBytes(length);
        if (at + bytes >= kImageSize) break; // cannot happen: the objects came from an image
        e = OffCpu([&] { return compacted->WriteAt(at, objectBuffer_, bytes); });
        at = RoundUpToPage(at + bytes);
    }
    if (e != 0) {
        DbgPrintf("DS: cannot write the compacted image: %s (errno %i)", FileErrorText(e), e);
        fileSystem_->Discard(compacted.get());
        return false;
    }
    // Here the last argument is true: the compacted image takes the place of the file at the path.
    e = OffCpu([&] { return fileSystem_->Install(compacted.get(), path_.c_str(), true); });
    if (e != 0) {
        DbgPrintf("DS: cannot put the compacted image in place of %s: %s (errno %i)",
                  path_.c_str(), FileErrorText(e), e);
        return false;
    }
    file_ = std::move(compacted);
    // The cache still holds bytes of the old image, which no longer match file_.
    DropCache();
    return true;
}

void tPersistant::TraceStatistics() const {
    DbgPrintf("DS: NewDataAdd: %X", head_);
    DbgPrintf("DS: StartDataAdd: %X", tail_);
    DbgPrintf("DataStorageSize = %i ", static_cast<int>(kImageSize));
    DbgPrintf("DS: Remaining: %i", static_cast<int>(remaining_));
    DbgPrintf("DS: Deleted Bytes: %i", static_cast<int>(DeletedBytes()));
    DbgPrintf("DS: NuNumDeletedObjectsAreas: %i", static_cast<int>(DeletedAreas()));
    DbgPrintf("DS: InvObjs = %i", static_cast<int>(invalidObjects_));
    DbgPrintf("DS: ValObjs = %i", static_cast<int>(objectCount_));
    DbgPrintf("DS: ObjFailures = %i", static_cast<int>(objectFailures_));
}

// Reports the oldest object first, so that a sink meets an object written later after those
// written before it.
void tPersistant::ReportInLogOrder(tImageObjectSink* sink) {
    if (sink == nullptr || objectCount_ == 0) return;
    const u32 first = FirstObjectInLogOrder();
    for (u32 k = 0; k < objectCount_; ++k) {
        const tFoundObject object = objects_[(first + k) % objectCount_];
        const u32 block = object.location / kImageBlockSize;
        // If the block cannot be read, the object is still reported, with a null pointer. The
        // pointer is good only during the call, because the next block may replace the cached one.
        const u8* cached = LoadScanBlock(block) ? CachedAt(object.location) : nullptr;
        sink->OnImageObject(object.location, object.type, cached);
    }
}

bool tPersistant::ReadAndSurvey() {
    objectFailures_ = 0;
    invalidObjects_ = 0;
    if (!LoadWholeImage() || !Survey()) {
        DbgPrintf("DS: cannot read %s - settings will not be kept", path_.c_str());
        // Closing the image keeps later commits from writing into a log whose contents are
        // unknown.
        Close();
        return false;
    }
    ComputeHeadAndTail();
    return true;
}

void tPersistant::Scan(tImageObjectSink* sink) {
    tServerLockGuard guard(imageMutex_);
    if (!file_) return;
    if (!ReadAndSurvey()) return;
    if (gapLength_ < kMinimumFreeAtLoad) {
        DbgPrintf("**Not Enough DS: Entering FreeDataStorage()!");
        // If the rewrite fails, the first survey still describes the file and the scan goes on
        // with it. If it succeeds, a second survey is needed for the new locations, and a failure
        // there has already closed the image.
        if (RewriteCompacted() && !ReadAndSurvey()) return;
    }
    // Deleted space depends on the final head_ and remaining_, so it is computed after a possible
    // rewrite. The cache is kept until the sink has seen all objects.
    ComputeDeletedSpace();
    TraceStatistics();
    ReportInLogOrder(sink);
    DropCache();
}

// Bit 0 of flags removes records except 85 and 86, bit 1 removes groups, entries and group lists.
// The survey only refreshes the object list; head_, tail_ and remaining_ stay valid, since
// deleting frees no log space.
void tPersistant::Purge(u16 flags) {
    tServerLockGuard guard(imageMutex_);
    if (!file_ || frozen_ || (flags & 3) == 0) return;
    if (!LoadWholeImage() || !Survey()) return;
    for (u32 i = 0; i < objectCount_; ++i) {
        const tFoundObject object = objects_[i];
        bool purge = false;
        if (object.type == kObjectTypeRecord && (flags & 1) != 0) {
            const u32 block = object.location / kImageBlockSize;
            u32 type = 0;
            u16 length = 0;
            if (LoadScanBlock(block) &&
                ReadObject(object.location, &type, &length,
                           CachedAt(object.location)) == 0 &&
                length >= 2) {
                // The record number is the first two data bytes, low byte first: 85 is stored as
                // 0x55 0x00. A record that is unreadable or shorter than two bytes is not purged.
                const u16 record = static_cast<u16>(ObjectData()[0] | (ObjectData()[1] << 8));
                purge = record != 85 && record != 86;
            }
        } else if ((object.type == kObjectTypeGroup || object.type == kObjectTypeEntry ||
                    object.type == kObjectTypeGroupList) &&
                   (flags & 2) != 0) {
            purge = true;
        }
        // The zeros go through WriteAt, which also updates the cached bytes, so the loop can go on
        // using the cache.
        if (purge) DeleteObject(object.location, object.type);
    }
    DropCache();
    SyncFile();
}

// ---------------------------------------------------------------------------------------
// Compaction and erasing

tFileError tPersistant::EraseBlock(u32 block) {
    return WriteAt(block * kImageBlockSize, ErasedBlock(), kImageBlockSize);
}

// Frees the block at tail_ by copying its objects to head_, syncing, deleting the originals and
// erasing it. False means that a block was freed and another call may help; true means stop,
// because there is too little to gain or a step failed.
bool tPersistant::CompactOldestBlock(tObjectMoveReport* moveReport) {
    tServerLockGuard guard(imageMutex_);
    if (!file_ || frozen_ || DeletedAreas() * kImagePageSize < kCompactionThreshold) return true;
    const u32 used = kImageSize - remaining_;
    if (used == 0) return true;

    const u32 blockStart = BlockStartOf(tail_);
    const u32 block = blockStart / kImageBlockSize;
    const u32 blockEnd = blockStart + kImageBlockSize;
    if (head_ >= blockStart && head_ < blockEnd) {
        // Moved objects would have to go into the very block that is to be erased.
        if (head_ < tail_ || used > kImageBlockSize) return true; // the log fills the image
        // The whole log sits in this block: go on appending in the next one.
        const u32 skipped = blockEnd - head_;
        // The rest of the block is booked as deleted and taken from remaining_. Erasing the block
        // later adds its full size back, so the sum comes out right.
        AccountDeleted(head_, skipped);
        remaining_ -= skipped;
        head_ = blockEnd % kImageSize;
    }

    // Move the block's objects (an object running into the next block belongs here).
    tMove moves[kImagePagesPerBlock];
    u32 moveCount = 0;
    bool stopped = false;
    for (u32 at = tail_; at < blockEnd;) {
        // Loaded again on each step, because a failed write during a move drops the cache.
        if (!LoadScanBlock(block)) return true;
        const u8* cached = CachedAt(at);
        u32 type = 0;
        u16 length = 0;
        if (*cached != kObjectMagic || ReadObject(at, &type, &length, cached) != 0) {
            if (!DeadObjectAt(cached, &length)) {
                at += kImagePageSize;
                continue;
            }
            // The bytes of a change cut short are zeroed before the block is erased: an
            // erase cut short, or their part in the next block, would leave them without
            // the header that tells the scan they are no objects.
            if (length > 0) ZeroObjectAt(at, ObjectBytes(length));
            at += RoundUpToPage(ObjectBytes(length));
            continue;
        }
        u32 newLocation = 0;
        // ReadObject has just left this object in objectBuffer_, ready to be appended unchanged.
        if (AppendBuiltObject(ObjectBytes(length), true, &newLocation) != kAppended) {
            stopped = true;
            break;
        }
        moves[moveCount++] = {at, newLocation, static_cast<u8>(type)};
        at = RoundUpToPage(at + ObjectBytes(length));
    }
    // The copies must be on the medium before an original is touched. If the sync fails the
    // originals stay, and an object may exist twice but is not lost.
    if (moveCount > 0) {
        tFileError e = SyncFile();
        if (e != 0) {
            DbgPrintf("DS: image sync failed: %s (errno %i)", FileErrorText(e), e);
            return true;
        }
    }
    for (u32 i = 0; i < moveCount; ++i) {
        const tMove& move = moves[i];
        bool keep = true;
        u32 type = 0;
        u16 length = 0;
        // The buffer holds another object by now, so each copy is read back before its data is
        // handed to the report.
        if (ReadObject(move.newLocation, &type, &length) == 0 && moveReport != nullptr) {
            keep = moveReport->OnObjectMoved(move.newLocation, move.type, move.oldLocation,
                                             ObjectData(), length);
        }
        // The original goes only after the report has given the new location. If the report
        // returns false the object is no longer wanted, and the new copy is deleted as well.
        DeleteObject(move.oldLocation, move.type);
        if (!keep) DeleteObject(move.newLocation, move.type);
    }
    // Objects that found no room are still in the block, so it must not be erased. The moves
    // already made remain in force.
    if (stopped) return true;

    tFileError e = EraseBlock(block);
    if (e != 0) {
        DbgPrintf("DS: erasing the image block at %X failed: %s (errno %i)", blockStart,
                  FileErrorText(e), e);
        return true;
    }
    // The whole block returns to the free space, and its deleted counts are cleared so that the
    // same bytes are not counted twice.
    remaining_ += kImageBlockSize;
    deletedBytes_[block] = 0;
    deletedPages_[block] = 0;
    tail_ = blockEnd % kImageSize;
    return false;
}

// Overwrites the image block by block and stops at the first failure. The counters in memory are
// not touched; a following Scan rebuilds them.
void tPersistant::EraseAll() {
    tServerLockGuard guard(imageMutex_);
    if (!file_ || frozen_) return;
    for (u32 block = 0; block < kImageBlockCount; ++block) {
        tFileError e = EraseBlock(block);
        if (e != 0) {
            DbgPrintf("DS: erasing the image block at %X failed: %s (errno %i)",
                      block * kImageBlockSize, FileErrorText(e), e);
            return;
        }
    }
    SyncFile();
}

// CommitObject, DeleteObject, Purge, CompactOldestBlock and EraseAll test this flag and then
// change nothing, while objects can still be read. No method here clears it.
void tPersistant::FreezeUntilExit() {
    tServerLockGuard guard(imageMutex_);
    if (frozen_) return;
    frozen_ = true;
    DbgPrintf("DS: the settings image takes no more changes until exit");
}

namespace {
constinit tGlobal<tPersistant> gSettingsImage{"settings flash image"};
} // namespace

// The image object is built by this call and not during static initialization, so it has to come
// before the first use of SettingsImage().
void BuildSettingsImage() { gSettingsImage.Build(); }

tPersistant& SettingsImage() { return *gSettingsImage; }
