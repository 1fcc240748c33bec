// One run of the unit's settings store over an image in a RAM file system: loaded at
// construction, its records read and saved by number (instance 0).
#pragma once

#include "image_test_support.h"
#include "storage/settings/data_store.h"

#include <vector>

namespace imagetest {

struct tSettingsRun {
    explicit tSettingsRun(tMemoryImageFileSystem& fs) : store(image) {
        store.SetImage(fs, kPath);
        store.EnsureLoaded();
    }
    // The record's content; empty when the store has none.
    std::vector<u8> Read(u32 record) {
        u8 buffer[tDataStore::kMaxContent];
        u32 n = 0;
        if (store.ReadItem(record, 0, buffer, sizeof buffer, &n) != 0) return {};
        return std::vector<u8>(buffer, buffer + n);
    }
    // Writes and saves the record: 0, or the store's failure.
    u32 Save(u32 record, const std::vector<u8>& content) {
        const u32 written = store.WriteItem(record, 0, content.data(), static_cast<u32>(content.size()));
        return written != 0 ? written : store.SaveItem(record, 0);
    }
    tPersistant image;
    tDataStore store;
};

} // namespace imagetest
