// tPersistant: the settings flash image, a 4 MB host file used as a circular log.
//
// Objects (see image_format.h) are appended at the head; a superseded copy is zeroed;
// space comes back by moving the live objects out of the oldest block (the tail) and
// erasing it. Every write is read back and compared.
//
// Durability: an object's magic byte is written after all its other bytes, and the file
// is synced before CommitObject reports success, so a killed process leaves either the
// whole object or bytes without a magic, whose type and length still say how far they
// reach: the scan takes nothing inside them for an object. A delete zeroes the magic
// first and the length last. A compaction step syncs its moves before it deletes the old
// copies and erases the block.
//
// The scan replays the log from the tail to the head (oldest first), so an owner that
// meets two copies of one object keeps the later one.
#pragma once

#include "host/files/image_file.h"
#include "lib/serialize/serialize.h"
#include "storage/settings/image_format.h"
#include "kernel/server_mutex.h"

#include <memory>
#include <string>

// Receives every valid object of the image, oldest first. `cached` points at the object's
// bytes in the scan buffer (or is null); pass it on to ReadObject.
class tImageObjectSink {
public:
    virtual void OnImageObject(u32 location, u8 type, const u8* cached) = 0;

protected:
    ~tImageObjectSink() = default;
};

// Told by the compaction that an object moved. data/length are the object's data at its
// new place. Answers false when the owner no longer wants the object (the new copy is
// then deleted too).
class tObjectMoveReport {
public:
    virtual bool OnObjectMoved(u32 newLocation, u8 type, u32 oldLocation, const u8* data,
                               u16 length) = 0;

protected:
    ~tObjectMoveReport() = default;
};

// How the image came to be usable (or not) after Open.
enum class tImageState : u8 {
    kClosed,     // not opened yet, or could not be opened: the store runs without an image
    kOpened,     // an existing image
    kCreated,    // a new image made because there was none
};

class tPersistant final : public tSerialize {
public:
    // Reserve by object type: an object of type t is appended only while at least
    // reserve[t] bytes stay free besides it.
    static constexpr u32 kReserveBytes[kObjectTypeCount] = {
        2048 * 1024, 128 * 1024, 512 * 1024, 1024 * 1024, 1024 * 1024, 256 * 1024,
        256 * 1024,  256 * 1024, 256 * 1024, 256 * 1024,  256 * 1024,  512 * 1024};
    // The scan compacts the whole image when less than this is free.
    static constexpr u32 kMinimumFreeAtLoad = 0x60000;
    // Below this much room plus deleted space the image counts as nearly full.
    static constexpr u32 kLittleRoomBytes = 0xC0000;
    // Compaction starts when deleted space reaches a quarter of the image.
    static constexpr u32 kCompactionThreshold = kImageSize / 4;
    // Moves of a compaction step keep this much free so the scan always finds the gap.
    static constexpr u32 kMoveFloorBytes = 4 * kImagePageSize;

    tPersistant();
    ~tPersistant() override;

    // Opens the image at path, creating it (atomically, all 0xFF) only when there is no
    // file. A short file is extended with 0xFF; a longer one is used up to 4 MB. Returns
    // false (one trace line says why) when there is no usable image; the store then runs
    // without one. Once open, removes the temporaries of this image that killed
    // processes left beside it.
    bool Open(tImageFileSystem& fileSystem, const char* path);
    bool IsOpen() const { return file_ != nullptr; }
    tImageState State() const { return state_; }
    // Closes the file (tests and tools; the firmware keeps it open for ever).
    void Close();

    // Starts building an object of this type in the object buffer (takes the image mutex
    // until CommitObject). Write the data with the stream writers.
    void BeginObject(u8 type);
    // Appends the object built since BeginObject: 0 appended (its offset through
    // location), 1 refused (no room, too long, or a host I/O error). Releases the mutex.
    // With a move report given, a refusal for room when a quarter of the image is
    // deleted compacts and tries once more.
    u32 CommitObject(u32* location, tObjectMoveReport* moveReport = nullptr);

    // Reads and checks the object at location into the object buffer: 0 valid, 1 not.
    // The stream then reads its data (read position after the header).
    u32 ReadObject(u32 location, u32* type, u16* length, const u8* cached = nullptr);
    // The data of the object last read or built.
    const u8* ObjectData() const { return objectBuffer_ + kObjectHeaderBytes; }

    // Zeroes the valid object at location, when it is of expectedType and its data starts
    // with the key bytes (the owner's identity). Returns true when it was deleted.
    bool DeleteObject(u32 location, u8 expectedType, const u8* key = nullptr, u32 keyBytes = 0);

    // Walks the image, finds head and tail, compacts the whole image through a temporary
    // file when too little is free, traces the statistics, then reports every valid
    // object oldest first.
    void Scan(tImageObjectSink* sink);

    // Bit 0: deletes every record object except records 85 and 86. Bit 1: deletes every
    // group, entry and group-list object.
    void Purge(u16 flags);

    // One compaction step: moves the live objects out of the oldest block, then erases
    // it. Returns true when there is nothing (more) to do.
    bool CompactOldestBlock(tObjectMoveReport* moveReport);

    // Fills every block with 0xFF; head, tail and counters stay as they are.
    void EraseAll();

    // From now until the process exits the image stays as it is: appends are refused and
    // deletes, purges, compaction and erasing do nothing (one trace line says so). The
    // power-off of a chosen start mode, so that no later save lands in what it prepared.
    void FreezeUntilExit();

    bool HasLittleRoom() const;
    // Used bytes over the usable part (2 MB of the 4 MB image), at most 1.
    f32 GetUsage() const;

    // Plain file access at an offset: 0 done, else an errno value (EBADF without image).
    tFileError WriteAt(u32 offset, const void* bytes, u32 count);
    tFileError ReadAt(u32 offset, void* bytes, u32 count);
    // Makes every write so far durable.
    tFileError SyncFile();

    u32 Head() const { return head_; }
    u32 Tail() const { return tail_; }
    u32 Remaining() const { return remaining_; }
    u32 DeletedBytes() const;
    u32 DeletedAreas() const;
    u32 InvalidObjects() const { return invalidObjects_; }
    u32 ObjectFailures() const { return objectFailures_; }
    u32 ValidObjects() const { return objectCount_; }

protected:
    bool Refill(u8* endOut) override;
    bool Flush() override;

private:
    struct tFoundObject {
        u32 location;
        u16 length;
        u8 type;
    };
    struct tMove {
        u32 oldLocation;
        u32 newLocation;
        u8 type;
    };

    bool OpenOrCreate(const char* path);
    bool EnsureImageSize();
    bool CreateImage(const char* path);

    // Writes the object buffer's object (objectBytes long) at the head, wrapping and
    // retrying as needed. isMove: a compaction move (no reserve, keeps the move floor).
    u32 AppendBuiltObject(u32 objectBytes, bool isMove, u32* location);
    bool ZeroToImageEnd();
    // Zeroes the object of objectBytes at location so that no cut leaves its bytes
    // readable as objects.
    tFileError ZeroObjectAt(u32 location, u32 objectBytes);

    // True when the page start begins the bytes of an append or delete cut short (no
    // magic, a header that names an object); gives their data length. A damaged object
    // that still has its magic is not one: its length may be the damaged part, so it
    // says nothing of where its bytes end, and the whole objects at page starts after
    // it must still load. Call it once the page start is known not to hold a valid object.
    static bool DeadObjectAt(const u8* pageStart, u16* length);

    // Walks the whole image: objects, dirty bytes per page, and the largest free gap.
    // Returns false on a read error.
    bool Survey();
    // Reads and surveys the whole image and finds its head and tail; on a read error
    // traces it and closes the image (settings are then not kept).
    bool ReadAndSurvey();
    bool RewriteCompacted();
    void ComputeHeadAndTail();
    void ComputeDeletedSpace();
    void TraceStatistics() const;
    void ReportInLogOrder(tImageObjectSink* sink);
    // Index of the first found object at or after the tail in log order.
    u32 FirstObjectInLogOrder() const;
    // Makes the block's bytes available through CachedAt.
    bool LoadScanBlock(u32 block);
    bool LoadWholeImage();
    void DropCache();
    const u8* CachedAt(u32 offset) const { return cache_ + (offset - cacheFrom_); }

    void AccountDeleted(u32 location, u32 bytes);
    tFileError EraseBlock(u32 block);

    tServerMutex imageMutex_;
    u8 objectBuffer_[kObjectMaxBytes];
    u8 spareObject_[kObjectMaxBytes]; // keeps a built object while a compaction runs
    u8 readbackBuffer_[kObjectMaxBytes];
    // Image bytes held in memory: one block, or the whole image while loading. Writes
    // keep them equal to the file.
    std::unique_ptr<u8[]> blockBuffer_;
    std::unique_ptr<u8[]> wholeImage_;
    u8* cache_ = nullptr;
    u32 cacheFrom_ = 0;
    u32 cacheBytes_ = 0;

    tImageFileSystem* fileSystem_ = nullptr;
    std::unique_ptr<tImageFile> file_;
    std::string path_;
    tImageState state_ = tImageState::kClosed;

    u32 tail_ = 0;
    u32 head_ = 0;
    u32 remaining_ = 0;
    u8 currentType_ = 0;
    u32 objectFailures_ = 0;
    u32 invalidObjects_ = 0;
    bool frozen_ = false;

    // Deleted (neither erased nor live) bytes and 512-byte pages, per block.
    u32 deletedBytes_[kImageBlockCount] = {};
    u16 deletedPages_[kImageBlockCount] = {};

    // Result of the last survey.
    std::unique_ptr<tFoundObject[]> objects_; // kImagePageCount entries
    u32 objectCount_ = 0;
    std::unique_ptr<u16[]> pageDirtyBytes_; // non-0xFF bytes outside objects per page
    std::unique_ptr<u8[]> pageLive_;        // 1 when a valid object touches the page
    u32 gapStart_ = 0;
    u32 gapLength_ = 0;
};

// The image of this system (one static instance).
tPersistant& SettingsImage();
