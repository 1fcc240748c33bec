/*
 * Runs the timed pass that marks which items have a valid value and may give one absent item a new
 * source, then stores the array.
 */
#include "services/overlay/overlay_refresh.h"

#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/overlay/overlay_store.h"

u32 OverlaySourceSelector(const tOverlayItem& item) {
    return item.ident.device.devicename.IsNone() ? kDataAnyDevice : kDataThisDevice;
}

bool RefreshOverlayArray(tOverlayItemArray& array, u32 nowMs) {
    // The signed difference stays right when the clock wraps: last 4294967280 and now 4985 are
    // 5001 ms apart.
    if (array.drawCount != 1 && i32(nowMs - array.lastRefreshMs) < i32(kOverlayRefreshMs)) return false;
    array.lastRefreshMs = nowMs;
    bool resolvedOne = false;
    for (i32 i = 0; i < array.Count(); ++i) {
        tOverlayItem& item = *array.At(i);
        tDataValue value;
        GetDataValue(value, item.ident, OverlaySourceSelector(item));
        const bool present = value.IsValid();
        item.Set(kOverlayPresent, present);
        if (present) continue;
        tDataIdent& data = item.ident.data;
        if (data.datatype == kDataTemperature && data.datamodifier == kTemperatureWater)
            data.dataflags |= kDataFlagFollowAny;
        if (resolvedOne || !(data.dataflags & kDataFlagFollowAny)) continue;
        // Stays false after a failed attempt, so the next absent follow-any item gets its try.
        resolvedOne = ResolveDataSource(item.ident);
    }
    SaveOverlayArray(array);
    return true;
}
