// The draw pass over a page: when it draws at all, which items it draws, the colour slots
// it leaves, the layout inside a pane, and a golden picture of three items over a page.
#include "services/overlay/overlay_draw.h"
#include "services/overlay/overlay_layout.h"
#include "services/overlay/overlay_state.h"
#include "services/overlay/overlay_view.h"

#include "tests/services/event_generator_fixture.h"
#include "controls/base/control.h"
#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "host/display/screen_buffer.h"
#include "host/identity/model.h"
#include "kernel/virtual_clock.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "storage/settings/interface_data_storage.h"
#include "tests/support/golden.h"

#include <gtest/gtest.h>

namespace overlay_draw_test {

namespace {

tOverlayItem ItemOf(u32 type, i32 size, u16 extraFlags = 0, u8 modifier = 0) {
    tDeviceDataIdent ident;
    ident.data = {type, modifier, 0, 0};
    tOverlayItem item(ident, size, 0, false, false, false);
    item.overlayflags |= extraFlags;
    return item;
}

class OverlayDraw : public ::testing::Test {
protected:
    void SetUp() override {
        UseVirtualClock();
        UseTestSettingsImage();
        SelectProductModel();
        tInterfaceDataStorage().DeleteAllRecords();
        ClearDataValues();
        ResetOverlayState();
        SetOverlayDisplayReady(true);
        GraphicsServer().Reset();
        CreateScreenBuffer();
        stream.Assign(new tGraphicStream);
        ASSERT_TRUE(stream);
        ASSERT_TRUE(MakeCanvas(480, 480));
    }
    void TearDown() override {
        stream.Reset();
        canvasHandle.Release();
        ResetOverlayState();
        ClearDataValues();
        tInterfaceDataStorage().DeleteAllRecords();
        VirtualClockResetForTests();
    }

    bool MakeCanvas(i32 w, i32 h) {
        const tCanvasSize size{i16(w), i16(h)};
        const u32 mask = 0;
        const i32 kind = 0;
        const u8 bpp8 = 0;
        if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &canvasHandle) != 0) return false;
        canvas = CanvasOfHandle(canvasHandle);
        if (!canvas) return false;
        canvas->SetEnabled(1);
        stream->AttachCanvas(canvasHandle);
        return true;
    }

    // A page: the window face with a band in the shade colour, as a chart under the items.
    static constexpr u32 kPageColor = 6;
    static constexpr u32 kBandColor = 4;
    void DrawPage() {
        stream->SetSchemeColor(5, kPageColor);
        stream->FillRect(0, 0, 479, 479);
        stream->SetSchemeColor(5, kBandColor);
        stream->FillRect(0, 380, 479, 459);
    }

    i32 CountChanged(const std::vector<u8>& before) const {
        i32 n = 0;
        for (i32 y = 0; y < 480; ++y)
            for (i32 x = 0; x < 480; ++x) n += canvas->GetPixel(x, y) != before[size_t(y * 480 + x)];
        return n;
    }
    std::vector<u8> Pixels() const {
        std::vector<u8> p(480 * 480);
        for (i32 y = 0; y < 480; ++y)
            for (i32 x = 0; x < 480; ++x) p[size_t(y * 480 + x)] = canvas->GetPixel(x, y);
        return p;
    }

    static void StoreDemoValues() {
        ASSERT_TRUE(StoreDataValue(DeviceDataIdentOf(kDataDepth, 0, 0), 42.5));
        ASSERT_TRUE(StoreDataValue(DeviceDataIdentOf(kDataTemperature, 0, 0), 18.0));
    }

    tGraphicStreamRef stream;
    tResourceHandle canvasHandle;
    tCanvas* canvas = nullptr;
};

} // namespace

TEST_F(OverlayDraw, NothingIsDrawnWhileSwitchedOffNotReadyOrEmpty) {
    StoreDemoValues();
    enum Off { kSwitch, kReady, kEmpty };
    for (Off off : {kSwitch, kReady, kEmpty}) {
        ResetOverlayState();
        SetOverlayDisplayReady(off != kReady);
        SetOverlaySwitch(off != kSwitch);
        DrawPage();
        const std::vector<u8> before = Pixels();
        tOverlayItemArray a;
        if (off != kEmpty) a.Append(ItemOf(kDataDepth, kOverlayLarge));
        DrawOverlayArray(a, *stream);
        EXPECT_EQ(CountChanged(before), 0) << off;
        EXPECT_EQ(a.drawCount, 0u);
    }
}

TEST_F(OverlayDraw, HiddenItemsAreSkippedUnlessAlwaysDrawn) {
    // Only the depth has a value.
    ASSERT_TRUE(StoreDataValue(DeviceDataIdentOf(kDataDepth, 0, 0), 42.5));
    struct Case {
        tOverlayItem item;
        bool drawn;
    };
    const Case cases[] = {
        {ItemOf(kDataDepth, kOverlaySmall), true},
        {ItemOf(kDataDepth, kOverlayHidden), false},
        {ItemOf(kDataDepth, kOverlayHidden, kOverlayAlwaysDraw), true},
        {ItemOf(kDataSpeed, kOverlayMedium), true},                          // no value: "-.-"
        {ItemOf(kDataSpeed, kOverlayMedium, kOverlayHideWhenAbsent), false}, // option 2
        {ItemOf(kDataSpeed, kOverlayMedium, kOverlayHideWhenAbsent | kOverlayAlwaysDraw), true},
        {ItemOf(kDataDepth, kOverlayMedium, kOverlayHideWhenAbsent), true},  // it has a value
    };
    tOverlayItemArray a;
    for (const Case& c : cases) a.Append(c.item);
    DrawPage();
    DrawOverlayArray(a, *stream);
    EXPECT_EQ(a.drawCount, 1u);
    for (i32 i = 0; i < a.Count(); ++i) EXPECT_EQ(a.At(i)->Has(kOverlayDrawn), cases[i].drawn) << i;
    // The drawn ones lie inside and apart; the others keep their place.
    for (i32 i = 0; i < a.Count(); ++i) {
        if (!cases[i].drawn) {
            EXPECT_EQ(a.At(i)->x, 0);
            continue;
        }
        EXPECT_GT(a.At(i)->width, 2 * kOverlayPadding) << i;
        EXPECT_GE(a.At(i)->x, 5);
        for (i32 k = 0; k < i; ++k) {
            if (!cases[k].drawn) continue;
            EXPECT_FALSE(OverlayRectsOverlap(OverlayItemRect(*a.At(i)), OverlayItemRect(*a.At(k))));
        }
    }
    // The pass leaves the overlay colours in slots 1 and 2.
    const u8 slot1 = canvas->Slot(1), slot2 = canvas->Slot(2);
    canvas->SetSchemeColor(9, kOverlayTextColor);
    canvas->SetSchemeColor(10, kOverlayHaloColor);
    EXPECT_EQ(slot1, canvas->Slot(9));
    EXPECT_EQ(slot2, canvas->Slot(10));
}

TEST_F(OverlayDraw, TheViewLaysItemsOutInThePaneRectangle) {
    StoreDemoValues();
    tOverlayItemArray set;
    set.Append(ItemOf(kDataDepth, kOverlayLarge));
    set.Append(ItemOf(kDataTemperature, kOverlaySmall));
    tOverlayView view;
    view.SetSource(set, stream.Get());
    EXPECT_TRUE(view.Items().SharesItemsWith(set));
    tOverlayRectRecord pane = OverlayRectOf(set);
    EXPECT_EQ(pane.right, 479);
    EXPECT_EQ(pane.flag, 1);
    pane.x = 240; // the right half of a split page
    DrawPage();
    DrawOverlayArray(view, pane, kOverlayVariantChart);
    for (i32 i = 0; i < 2; ++i) {
        EXPECT_GE(set.At(i)->x, 245) << i; // the window's set sees the places too
        EXPECT_LE(set.At(i)->x + set.At(i)->width - 1, 474) << i;
    }
    // A menu's area keeps items out of the middle of the screen on the next layout.
    PublishMenuOverlayArea(10);
    SetOverlayLayoutRequest(true);
    pane.x = 0;
    DrawOverlayArray(view, pane, kOverlayVariantChart);
    const tOverlayRect menu = *MenuOverlayArea();
    EXPECT_EQ(menu.left, 60);
    EXPECT_EQ(menu.right, 419);
    for (i32 i = 0; i < 2; ++i) EXPECT_FALSE(OverlayRectsOverlap(OverlayItemRect(*set.At(i)), menu)) << i;
}

// Three items over a page: a large depth, a small water temperature and a medium speed
// without a value, on the chart variant; and the same depth as the flasher draws it.
TEST_F(OverlayDraw, ItemsOverAPageGolden) {
    StoreDemoValues();
    tOverlayItemArray a;
    a.Append(ItemOf(kDataDepth, kOverlayLarge));
    a.Append(ItemOf(kDataTemperature, kOverlaySmall));
    a.Append(ItemOf(kDataSpeed, kOverlayMedium, 0, kSpeedWater));
    tOverlayItem flasher = ItemOf(kDataDepth, kOverlayMedium);
    DrawPage();
    DrawOverlayArray(a, *stream);
    // The flasher's variant: text with a halo, no box.
    tOverlayItemArray b;
    b.Append(flasher);
    b.layout = {0, 380, 479, 479};
    DrawOverlayArray(b, *stream, kOverlayVariantFlasher);

    const u8 text = GraphicsServer().GreyOfColorId(kOverlayTextColor);
    const u8 halo = GraphicsServer().GreyOfColorId(kOverlayHaloColor);
    const u8 page = GraphicsServer().GreyOfColorId(kPageColor);
    const u8 band = GraphicsServer().GreyOfColorId(kBandColor);
    ASSERT_NE(text, halo);
    ASSERT_NE(page, halo);
    ASSERT_NE(page, text);
    ASSERT_NE(band, page);
    // By hand: the first item stands at the inset corner (5, 5): its frame is text-coloured,
    // the padding inside it halo-coloured, and the page just outside it untouched.
    const tOverlayItem& depth = *a.At(0);
    EXPECT_EQ(depth.x, 5);
    EXPECT_EQ(depth.y, 5);
    EXPECT_EQ(canvas->GetPixel(5, 5), text);
    EXPECT_EQ(canvas->GetPixel(5 + depth.width - 1, 5 + depth.height - 1), text);
    EXPECT_EQ(canvas->GetPixel(6, 6), halo);
    EXPECT_EQ(canvas->GetPixel(4, 5), page);
    EXPECT_EQ(canvas->GetPixel(5, 5 + depth.height), page);
    // The second is set beside the first with a 5-unit gap.
    EXPECT_EQ(a.At(1)->x, 5 + depth.width + 5);
    EXPECT_EQ(a.At(1)->y, 5);
    EXPECT_EQ(canvas->GetPixel(5 + depth.width + 2, 20), page); // the gap shows the page
    // The flasher item has no box: its corner shows the band of the page.
    EXPECT_EQ(canvas->GetPixel(b.At(0)->x, b.At(0)->y), band);
    EXPECT_TRUE(MatchesGolden(*canvas, "overlay_items_over_page"));
}

} // namespace overlay_draw_test
