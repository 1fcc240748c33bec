// tDataStore: the settings records of DataStorage, kept in RAM and saved to the image.
//
// A record is a record id (0..199) with up to 16 instances, each an opaque byte string.
// Writing changes RAM only; saving appends the instance to the settings flash image
// (tPersistant) and deletes its previous copy there. The store loads itself from the
// image on first use, exactly once, whichever task asks first.
//
// Every operation runs under the store mutex (re-entrant), which is taken before the
// image's own mutex, never after it.
#pragma once

#include "host/files/image_file.h"
#include "kernel/event_flags.h"
#include "lib/settings/settings_record.h"
#include "storage/settings/group_layout.h"
#include "storage/settings/persistant.h"
#include "kernel/server_mutex.h"

#include <string>

class tDataStore final : public tImageObjectSink, public tObjectMoveReport {
public:
    static constexpr u32 kRecordIds = 200;
    static constexpr u32 kInstances = 16;
    // Bytes a record instance holds in RAM, and the most an image object can carry.
    static constexpr u32 kMaxContent = 4096;
    static constexpr u32 kRecordObjectHeader = 6; // u16 record id, u16 instance, u16 length
    static constexpr u32 kMaxSavedContent = kObjectMaxData - kRecordObjectHeader;
    // The store's accounted bytes may not pass this; above kLowBytes it reports "low".
    static constexpr i32 kBudgetBytes = 0x90000;
    static constexpr i32 kLowBytes = 0x80000;
    // Accounting weights.
    static constexpr i32 kRecordCost = 28;
    static constexpr i32 kSlotCost = 28;

    explicit tDataStore(tPersistant& image);
    ~tDataStore();
    tDataStore(const tDataStore&) = delete;
    tDataStore& operator=(const tDataStore&) = delete;

    // Where the image lives. Set by start-up before any task uses the store.
    void SetImage(tImageFileSystem& fileSystem, const char* path);
    // Loads the store from the image unless that happened already.
    void EnsureLoaded();

    u32 WriteItem(u32 record, u32 instance, const u8* content, u32 length);
    // Copies the instance's bytes into out (capacity kMaxContent is always enough).
    u32 ReadItem(u32 record, i32 instance, u8* out, u32 capacity, u32* length);
    u32 SaveItem(u32 record, u32 instance);
    // Saves every unsaved layout entry, then every unsaved record instance in record and
    // instance order, then the group list; always 0.
    u32 SaveAll();
    void DeleteRecord(u32 record);
    void DeleteAllRecords();

    u16 GetRecordCount();
    u32 GetRecordIdAt(u32 index, u32* record);
    u32 GetRecordPosition(u32 record, u16* position);
    u32 GetInstanceCount(u32 record, u16* count);
    bool IsStorageLow();
    f32 GetStorageUsage();
    i32 AccountedBytes() const { return accounted_; }
    // True when the instance's content is in the image as it is in RAM.
    bool IsSaved(u32 record, u32 instance);
    u32 LocationOf(u32 record, u32 instance);
    u16 PurgeFlags() const { return purgeFlags_; }

    // The page layout kept beside the records.
    tGroupLayout& Layout() { return layout_; }
    tServerMutex& Mutex() { return mutex_; }
    // Bit 1: the image changed (an object appended or deleted).
    tEventFlags& Events() { return events_; }
    static constexpr u32 kImageChangedEvent = 2;

    // Loader and compaction hooks (tImageObjectSink, tObjectMoveReport).
    void OnImageObject(u32 location, u8 type, const u8* cached) override;
    bool OnObjectMoved(u32 newLocation, u8 type, u32 oldLocation, const u8* data, u16 length) override;

private:
    friend class tGroupLayout;

    struct tItem {
        u8* content = nullptr; // capacity bytes; null when the slot is empty
        u16 length = 0;        // 0 = empty slot
        u16 capacity = 0;
        u32 location = kNoLocation;
        u8 saved = 0;
    };
    struct tRecord {
        bool present = false;
        i16 position = 0; // index of the id in the order list
        u16 instanceCount = 0;
        tItem items[kInstances];
    };

    // True when a change that adds growth bytes must be refused under limit. The limits
    // apply to new changes only: loading takes everything the image holds, and a change
    // that does not grow the store is taken even when the store is over its budget (as
    // after loading an image that holds more).
    bool OverBudget(i32 growth, i32 limit) const;
    void Load();
    void LoadRecordObject(u32 location, const u8* cached);
    u32 WriteLocked(u32 record, u32 instance, const u8* content, u32 length);
    u32 SaveLocked(u32 record, u32 instance);
    void DeleteRecordLocked(u32 record);
    void DeleteImageObject(u32 record, u32 instance, u32 location);
    void InsertInOrder(u32 record);
    void RemoveFromOrder(u32 record);

    tPersistant& image_;
    tServerMutex mutex_;
    tEventFlags events_{kImageChangedEvent};
    tImageFileSystem* fileSystem_ = nullptr;
    std::string path_;
    bool loaded_ = false;
    bool loading_ = false;

    i16 recordCount_ = 0;
    tRecord records_[kRecordIds];
    u16 order_[kRecordIds] = {};
    i32 accounted_ = 0;
    u16 purgeFlags_ = 0;
    tGroupLayout layout_{*this};
};

// The store of this system (one static instance over SettingsImage()).
tDataStore& SettingsStore();
