/*
 * Moves overlay arrays and the on/off setting between memory and their storage records, packing
 * them through tPackedOptions, and supplies default items where no record exists. WriteItem puts
 * content in a record; a separate SaveItem, called after it, marks the record for the flash image.
 */
#include "services/overlay/overlay_store.h"

#include "lib/settings/packed_options.h"
#include "lib/time/time_clock.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/overlay/overlay_hooks.h"
#include "services/overlay/overlay_record.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {

constexpr u32 kLayoutStoreRecord = 1;

tOverlayItem DefaultItem(u32 dataType, i32 size) {
    tDeviceDataIdent ident;
    ident.data.datatype = dataType;
    return tOverlayItem(ident, size, 0, false, false, true);
}

} // namespace

void AddDefaultOverlayItems(tOverlayItemArray& array) {
    array.Append(DefaultItem(kDataDepth, kOverlayLarge));
    // The hook may be unset; the temperature item is then added.
    const auto suppress = OverlayHooks().suppressDefaultTemperature;
    if (!(suppress && suppress())) array.Append(DefaultItem(kDataTemperature, kOverlaySmall));
}

void LoadOverlayArray(tOverlayItemArray& array, u16 instance) {
    array.Clear();
    array.instance = instance;
    tPackedOptions stored;
    u32 record = kOverlayRecord;
    if (tInterfaceDataStorage().ReadItem(&record, i16(instance), stored) == 0) {
        // A record that holds no items leaves the array empty: the defaults are for a missing
        // record only, so they do not return once an emptied array has been saved.
        ReadOverlayRecord(stored, array);
    } else {
        array = tOverlayItemArray();
        if (HasOwnDepthSource()) AddDefaultOverlayItems(array);
    }
    // Set again because the branch above may have replaced the whole array, instance included.
    array.instance = instance;
    array.drawCount = 0;
    array.lastRefreshMs = GetMilliseconds();
}

void SaveOverlayArray(const tOverlayItemArray& array) {
    tPackedOptions content;
    WriteOverlayRecord(content, array);
    // Content that did not fit is dropped whole, and the record keeps what it had.
    if (content.Overflowed()) return;
    u32 record = kOverlayRecord;
    tInterfaceDataStorage().WriteItem(&record, array.instance, content);
}

void SaveAndCommitOverlayArray(const tOverlayItemArray& array) {
    SaveOverlayArray(array);
    tInterfaceDataStorage storage;
    u32 record = kOverlayRecord;
    storage.SaveItem(&record, array.instance);
    record = kLayoutStoreRecord;
    storage.SaveItem(&record, 0);
    tInterfaceGroupManager().OptionsChanged();
}

bool IsOverlayEnabled() {
    tPackedOptions stored;
    u32 record = kOverlayEnableRecord;
    if (tInterfaceDataStorage().ReadItem(&record, 0, stored) == 0) {
        bool on = true;
        stored >> on;
        if (!stored.ReadShort()) return on;
    }
    SetOverlayEnabled(true);
    return true;
}

void SetOverlayEnabled(bool on) {
    tPackedOptions content;
    content << on;
    u32 record = kOverlayEnableRecord;
    tInterfaceDataStorage().WriteItem(&record, 0, content);
}
