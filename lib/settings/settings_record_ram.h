// The RAM settings store: records kept in heap blocks, lost at exit. It serves until the
// storage layer installs the flash-backed store, and in tests.
#pragma once

#include "lib/settings/settings_record.h"

class tRamSettingsRecords final : public tSettingsRecordPort {
public:
    tRamSettingsRecords() = default;
    ~tRamSettingsRecords();
    tRamSettingsRecords(const tRamSettingsRecords&) = delete;
    tRamSettingsRecords& operator=(const tRamSettingsRecords&) = delete;

    u32 WriteItem(u32 recordId, u32 instance, const tPackedOptions& content) override;
    u32 ReadItem(u32 recordId, i16 instance, tPackedOptions& out) override;
    u32 SaveItem(u32 recordId, u32 instance) override;

    // Whether the instance's current content was saved (false when there is none).
    bool IsSaved(u32 recordId, u32 instance) const;
    // Drops every record.
    void Clear();

private:
    struct tItem {
        u8* data = nullptr; // heap block, null when the slot is empty
        i32 length = 0;
        bool saved = false;
    };
    struct tRecord {
        i32 instanceCount = 0; // 0: no record with this id
        tItem items[kSettingsInstanceCount];
    };

    tRecord records_[kSettingsRecordCount];
};

// The store installed by default.
tRamSettingsRecords& RamSettingsRecords();
