/*
 * Builds an item from a source identity, turning the option arguments into flag bits.
 */
#include "services/overlay/overlay_item.h"

tOverlayItem::tOverlayItem(const tDeviceDataIdent& source, i32 size, i32 style, bool hideWhenAbsent, bool option8,
                           bool followAny)
    : ident(source), overlaysize(size), overlaystyle(style), overlayflags(0) {
    if (hideWhenAbsent) overlayflags |= kOverlayHideWhenAbsent;
    if (option8) overlayflags |= kOverlayOption8;
    // Written both ways, since the copied identity may arrive with the bit already set.
    if (followAny)
        ident.data.dataflags |= kDataFlagFollowAny;
    else
        ident.data.dataflags &= u8(~kDataFlagFollowAny);
}
