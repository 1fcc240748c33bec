// Reads the settings image a run of the emulator left in its folder with the store's own
// reader, from a copy (reading never touches the unit's file).
#pragma once

#include "host/files/image_file.h"
#include "lib/settings/packed_options.h"
#include "lib/settings/units.h"
#include "services/event_generator/event_generator_records.h"
#include "storage/settings/data_store.h"
#include "storage/settings/group_layout.h"
#include "storage/settings/persistant.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

// Every record of a store with the bytes of its item 0 (none when it has no item 0).
inline std::map<u32, std::vector<u8>> StoredRecordItems(tDataStore& store) {
    std::map<u32, std::vector<u8>> records;
    for (u32 i = 0; i < store.GetRecordCount(); ++i) {
        u32 record = 0;
        u8 content[tDataStore::kMaxContent];
        u32 n = 0;
        if (store.GetRecordIdAt(i, &record) != 0) continue;
        std::vector<u8>& kept = records[record];
        if (store.ReadItem(record, 0, content, sizeof content, &n) == 0) kept.assign(content, content + n);
    }
    return records;
}

// What a settings image holds of the units, the pages and the installation.
struct tStoredSettings {
    bool unitsFound = false;
    UnitsSettings units;
    u16 groups = 0;
    std::map<u32, u16> itemsOfGroup; // items summed over the group's pages
    bool installationFound = false;
    tSonarInstallation installation;
};

inline tStoredSettings ReadStoredSettings(const std::string& datPath) {
    tStoredSettings out;
    ReadStoredSettingsImage(datPath, [&](tDataStore& store) {
        tPackedOptions record;
        out.unitsFound = ReadStoredItem(store, kUnitsRecord, 0, record);
        if (out.unitsFound) record >> out.units;
        tPackedOptions installation;
        out.installationFound = ReadStoredItem(store, kSonarInstallationRecord, 0, installation) &&
                                DecodeSonarInstallation(installation, out.installation);
        tGroupLayout& layout = store.Layout();
        layout.GetGroupCount(&out.groups);
        for (u32 i = 0; i < out.groups; ++i) {
            u32 group = 0;
            u16 entries = 0;
            if (layout.GetGroupIdAt(i, &group) != 0 || layout.GetGroupEntryCount(group, &entries) != 0) continue;
            u16& sum = out.itemsOfGroup[group];
            for (u32 e = 0; e < entries; ++e) {
                u32 entry = 0;
                u16 items = 0;
                if (layout.GetGroupEntryAt(group, e, &entry) == 0 && layout.GetGroupEntryExtra(group, entry, &items) == 0)
                    sum = u16(sum + items);
            }
        }
    });
    return out;
}
