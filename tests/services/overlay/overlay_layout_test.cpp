// The automatic layout: items inside the inset layout rectangle, apart from each other and
// from a menu's area, whatever they start from.
#include "services/overlay/overlay_layout.h"

#include <gtest/gtest.h>

#include <random>

namespace {

tOverlayItem Sized(i32 w, i32 h, i32 x = 0, i32 y = 0) {
    tOverlayItem item;
    item.overlaysize = 1;
    item.overlayflags = kOverlayDrawn;
    item.width = i16(w);
    item.height = i16(h);
    item.x = i16(x);
    item.y = i16(y);
    return item;
}

::testing::AssertionResult PlacedApart(const tOverlayItemArray& a, const tOverlayRect* keepOut = nullptr) {
    const tOverlayRect inner{i16(a.layout.left + 5), i16(a.layout.top + 5), i16(a.layout.right - 5),
                             i16(a.layout.bottom - 5)};
    for (i32 i = 0; i < a.Count(); ++i) {
        const tOverlayItem& item = *a.At(i);
        if (!item.Has(kOverlayDrawn)) continue;
        const tOverlayRect r = OverlayItemRect(item);
        if (r.left < inner.left || r.top < inner.top || r.right > inner.right || r.bottom > inner.bottom ||
            r.left < 0 || r.top < 0 || r.right > 480 || r.bottom > 480)
            return ::testing::AssertionFailure() << "item " << i << " at " << r.left << "," << r.top << " outside";
        if (keepOut && OverlayRectsOverlap(r, *keepOut))
            return ::testing::AssertionFailure() << "item " << i << " under the menu";
        for (i32 k = 0; k < i; ++k) {
            if (!a.At(k)->Has(kOverlayDrawn)) continue;
            if (OverlayRectsOverlap(r, OverlayItemRect(*a.At(k))))
                return ::testing::AssertionFailure() << "items " << k << " and " << i << " overlap";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(OverlayLayout, FreePlacesAreKeptAndOthersSetBesideWithTheGap) {
    tOverlayItemArray a;
    a.Append(Sized(100, 40, 50, 50)); // free: stays
    a.Append(Sized(100, 40, 60, 60)); // collides: first free place nearest the top-left
    LayoutOverlayItems(a);
    EXPECT_EQ(a.At(0)->x, 50);
    EXPECT_EQ(a.At(0)->y, 50);
    // The top-left corner of the inset area (5, 5) is free of item 0 (50..149, 50..89).
    EXPECT_EQ(a.At(1)->x, 5);
    EXPECT_EQ(a.At(1)->y, 5);
    // A third that cannot stand at the corner goes beside the nearest-to-top item, 5 apart.
    a.Append(Sized(100, 40, 5, 5));
    LayoutOverlayItems(a);
    EXPECT_EQ(a.At(2)->x, 5 + 100 + 5);
    EXPECT_EQ(a.At(2)->y, 5);
    EXPECT_TRUE(PlacedApart(a));
}

TEST(OverlayLayout, TheOppositeSideFlagStartsFromTheRight) {
    tOverlayItemArray a;
    a.Append(Sized(100, 40, 0, 0));
    tOverlayItem right = Sized(80, 30, 0, 0);
    right.overlayflags |= kOverlayOppositeSide;
    a.Append(right);
    a.Append(right);
    LayoutOverlayItems(a);
    EXPECT_EQ(a.At(0)->x, 5);
    EXPECT_EQ(a.At(1)->x, 474 - 80 + 1);
    EXPECT_EQ(a.At(1)->y, 5);
    EXPECT_EQ(a.At(2)->x, a.At(1)->x - 5 - 80); // beside it, on its left
    EXPECT_EQ(a.At(2)->y, 5);
    EXPECT_TRUE(PlacedApart(a));
}

TEST(OverlayLayout, ItemsNotDrawnAreLeftAlone) {
    tOverlayItemArray a;
    tOverlayItem hidden = Sized(100, 40, -30, 900);
    hidden.overlayflags = 0;
    a.Append(hidden);
    a.Append(Sized(10, 10, -30, 900));
    LayoutOverlayItems(a);
    EXPECT_EQ(a.At(0)->x, -30);
    EXPECT_EQ(a.At(0)->y, 900);
    EXPECT_TRUE(PlacedApart(a));
}

TEST(OverlayLayout, APaneRectangleAndAMenuAreaBoundThePlaces) {
    tOverlayItemArray a;
    a.layout = {0, 0, 239, 479}; // the left pane of a split page
    for (i32 i = 0; i < 6; ++i) a.Append(Sized(100, 40, 300, 300));
    const tOverlayRect menu{60, 100, 419, 380};
    LayoutOverlayItems(a, &menu);
    EXPECT_TRUE(PlacedApart(a, &menu));
}

// Random item sets that fit with room to spare end up inside and apart, whatever places
// they start from.
TEST(OverlayLayout, RandomLayoutsArePlacedInsideWithoutOverlaps) {
    std::mt19937 random(84);
    for (int round = 0; round < 500; ++round) {
        SCOPED_TRACE(round);
        tOverlayItemArray a;
        const bool pane = round % 3 == 0;
        a.layout = pane ? tOverlayRect{0, 0, 239, 479} : tOverlayRect{0, 0, 479, 479};
        const i32 n = 1 + i32(random() % (pane ? 6 : 12));
        for (i32 i = 0; i < n; ++i) {
            tOverlayItem item = Sized(20 + i32(random() % 90), 15 + i32(random() % 45), i32(random() % 700) - 100,
                                      i32(random() % 700) - 100);
            if (random() % 4 == 0) item.overlayflags |= kOverlayOppositeSide;
            if (random() % 5 == 0) item.overlayflags &= u16(~kOverlayDrawn);
            a.Append(item);
        }
        LayoutOverlayItems(a);
        ASSERT_TRUE(PlacedApart(a));
        // A second pass keeps every place.
        tOverlayItemArray again;
        for (i32 i = 0; i < a.Count(); ++i) again.Append(*a.At(i));
        again.layout = a.layout;
        LayoutOverlayItems(again);
        for (i32 i = 0; i < a.Count(); ++i) {
            ASSERT_EQ(again.At(i)->x, a.At(i)->x);
            ASSERT_EQ(again.At(i)->y, a.At(i)->y);
        }
    }
}
