// The comparison of the overlay tests: the fields of an item that record 84 and the
// layout file keep (not the read-out block, the reserved word or run-time state).
#pragma once

#include "services/overlay/overlay_item.h"

#include <gtest/gtest.h>

inline void ExpectSameStoredFields(const tOverlayItem& a, const tOverlayItem& b) {
    EXPECT_EQ(a.ident, b.ident);
    EXPECT_EQ(a.overlaysize, b.overlaysize);
    EXPECT_EQ(a.overlaystyle, b.overlaystyle);
    EXPECT_EQ(a.overlayflags, b.overlayflags);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}
