#include "services/overlay/overlay_record.h"

#include "lib/settings/device_ident.h"

namespace {

void WriteItem(tSerialize& s, const tOverlayItem& item) {
    s << item.ident;
    WriteEnum16(s, item.overlaysize);
    WriteEnum16(s, item.overlaystyle);
    s << item.overlayflags << item.x << item.y << item.width << item.height;
}

void ReadItem(tSerialize& s, tOverlayItem& item) {
    s >> item.ident;
    ReadEnum16(s, item.overlaysize);
    ReadEnum16(s, item.overlaystyle);
    s >> item.overlayflags >> item.x >> item.y >> item.width >> item.height;
}

} // namespace

void WriteOverlayRecord(tSerialize& s, const tOverlayItemArray& array) {
    const i32 count = array.Count();
    s << u16(count);
    for (i32 i = 0; i < count; ++i) WriteItem(s, *array.At(i));
}

bool ReadOverlayRecord(tSerialize& s, tOverlayItemArray& array) {
    array.Clear();
    s.ClearErrorFlags(); // a cut is told by this read alone
    u16 count = 0;
    s >> count;
    if (count == 0 || count > kOverlayMaxStoredItems) {
        const u16 instance = array.instance;
        array = tOverlayItemArray();
        array.instance = instance;
        return false;
    }
    for (i32 i = 0; i < count; ++i) {
        tOverlayItem item;
        ReadItem(s, item);
        // A read that ran short filled only part of the item: it and what follows are lost.
        if (s.ReadShort()) return false;
        if (!array.Append(item)) return false;
    }
    return true;
}
