// Reads the settings image a run of the emulator left in its folder with the store's own
// reader, from a copy (reading never touches the unit's file).
#pragma once

#include "host/files/image_file.h"
#include "lib/packed_options.h"
#include "storage/settings/data_store.h"
#include "storage/settings/persistant.h"

#include <filesystem>
#include <string>

// Calls read(tDataStore&) on the image at datPath.
template <class F> void ReadStoredSettingsImage(const std::string& datPath, F&& read) {
    const std::string copy = datPath + ".copy";
    std::filesystem::copy_file(datPath, copy, std::filesystem::copy_options::overwrite_existing);
    {
        tPersistant image;
        tDataStore store(image);
        store.SetImage(HostImageFileSystem(), copy.c_str());
        read(store);
    }
    std::filesystem::remove(copy);
}

// One item of a record as packed options; false when it is missing or unreadable.
inline bool ReadStoredItem(tDataStore& store, u32 record, u32 instance, tPackedOptions& out) {
    u8 buffer[tDataStore::kMaxContent];
    u32 n = 0;
    return store.ReadItem(record, instance, buffer, sizeof buffer, &n) == 0 && out.Load(buffer, i32(n));
}
