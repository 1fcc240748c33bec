// The settings-record port: how the runtime library reads and writes its numbered
// settings records (time, units) without depending on the storage package.
//
// A record is a record id (0..199) and an instance (0..15) holding the bytes of one
// tPackedOptions. Until the storage layer installs its adapter, a RAM store serves.
// Owners read their record, fill defaults when it is missing, and write it back only
// where their record's rules say so.
#pragma once

#include "kernel/types.h"

class tPackedOptions;

inline constexpr u32 kSettingsRecordCount = 200;
inline constexpr u32 kSettingsInstanceCount = 16;

// Result codes of WriteItem.
enum : u32 {
    kWriteItemDone = 0,        // stored, or the same content was already there
    kWriteItemOverBudget = 2,  // no room (also: content that overflowed its stream)
    kWriteItemBadRecord = 3,   // record id outside 0..199
    kWriteItemBadInstance = 4, // instance outside 0..15
};
// Result codes of ReadItem; on failure the output is emptied.
enum : u32 {
    kReadItemFound = 0,
    kReadItemNoRecord = 2,   // no record with this id (or an id of 200 or more)
    kReadItemNoInstance = 3, // the record has no content at this instance
};
// Result codes of SaveItem.
enum : u32 {
    kSaveItemDone = 0,        // written, or already saved
    kSaveItemNoRecord = 1,
    kSaveItemNoInstance = 2,
    kSaveItemWriteFailed = 3,
};

class tSettingsRecordPort {
public:
    // Stores the stream's content (the bytes before its write position).
    virtual u32 WriteItem(u32 recordId, u32 instance, const tPackedOptions& content) = 0;
    // Copies the stored bytes into out (its read position stays).
    virtual u32 ReadItem(u32 recordId, i16 instance, tPackedOptions& out) = 0;
    // Makes the instance survive a restart.
    virtual u32 SaveItem(u32 recordId, u32 instance) = 0;

protected:
    ~tSettingsRecordPort() = default;
};

// Installs the port every settings owner in lib uses; null goes back to the RAM store.
void InstallSettingsRecordPort(tSettingsRecordPort* port);
tSettingsRecordPort& SettingsRecords();
