/*
 * Moves the settings between their packed storage record and the active server's copy. Loading
 * fills only the caller's struct, so the server sees the result only after
 * SetWindowFactorySettings; saving updates both.
 */
#include "windows/window_factory/window_factory_settings.h"

#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/window_factory/window_factory_servers.h"

namespace {

constexpr i32 kStoredBytes = 8;

void WriteSettings(const tWindowFactorySettings& s) {
    tPackedOptions content;
    // This order must match the reads in LoadWindowFactorySettings; the fields take 1 + 1 + 4 + 1
    // + 1 = 8 bytes, which is kStoredBytes.
    content << s.advancedUser << s.b1 << s.word << s.iceFishing << s.b3;
    u32 record = kWindowFactorySettingsRecord;
    tInterfaceDataStorage().WriteItem(&record, 0, content);
}

} // namespace

bool LoadWindowFactorySettings(tWindowFactorySettings& out) {
    out = tWindowFactorySettings{};
    tPackedOptions stored;
    u32 record = kWindowFactorySettingsRecord;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0 && stored.ContentLength() == kStoredBytes) {
        // Unpacks into a temporary, so `out` still holds the defaults if ReadShort rejects the
        // record.
        tWindowFactorySettings read;
        stored >> read.advancedUser >> read.b1 >> read.word >> read.iceFishing >> read.b3;
        if (!stored.ReadShort()) {
            out = read;
            return true;
        }
    }
    // Writes the defaults with WriteItem alone; only SaveWindowFactorySettings follows it with
    // SaveItem.
    WriteSettings(out);
    return false;
}

void SaveWindowFactorySettings(const tWindowFactorySettings& settings) {
    WriteSettings(settings);
    u32 record = kWindowFactorySettingsRecord;
    tInterfaceDataStorage().SaveItem(&record, 0);
    SetWindowFactorySettings(settings);
}

void SetWindowFactorySettings(const tWindowFactorySettings& settings) {
    if (tWindowFactoryServer* server = ActiveWindowFactoryServer()) server->SetSettings(settings);
}

tWindowFactorySettings WindowFactorySettings() {
    tWindowFactoryServer* server = ActiveWindowFactoryServer();
    return server ? server->Settings() : tWindowFactorySettings{};
}
