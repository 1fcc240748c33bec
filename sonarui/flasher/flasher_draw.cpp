// The flasher's drawing: the depth, then each dial's pane, the split's separator, the
// overlay items of the dual flasher and the supply gauge of the ice look.
#include "graphics/colors/color_ids.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_gauge.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "services/event_generator/event_generator_server.h"
#include "services/overlay/overlay_draw.h"
#include "sonarui/flasher/flasher_window.h"

namespace {

constexpr i32 kFillStyle = 0;
constexpr i32 kOverlayTopGap = 2;
constexpr i32 kOverlayBelowDial = 15;

} // namespace

// The depth is stored even when the value is invalid, because the read-out still shows it in demo
// mode; the indicator is drawn only when depthValid_ is set. factor_ turns it into display units,
// and ColourRing divides it out again to get feet.
void tWndSonarFlasher::UpdateDepth() {
    tDataValue value;
    GetDataValue(value, DeviceDataIdentOf(kDataDepth, 0, 0), kDataAnyDevice);
    depth_ = f32(value.value * factor_);
    depthValid_ = value.IsValid();
}

void tWndSonarFlasher::Draw() {
    UpdateDepth();
    tGraphicStream* s = Stream();
    if (!s) return;
    for (u32 i = 0; i < PaneCount(); ++i) DrawPane(Pane(i));
    // Each pane leaves the clip at its own rectangle, so it is widened to the window again;
    // otherwise the separator and the overlays would be cut off outside the last pane drawn.
    s->SetClipRect({x, y, Right(), Bottom()});
    if (Dual()) {
        const tFlasherPane right = Pane(1);
        s->SetSchemeColor(0, kColorLight);
        s->DrawVLineRaw(right.x - 1, y, Bottom());
        DrawOverlays(right.CentreY() + geometry_.radii.outer + kOverlayBelowDial);
    }
}

void tWndSonarFlasher::DrawPane(const tFlasherPane& pane) {
    tGraphicStream& s = *Stream();
    const i32 right = pane.x + pane.w - 1;
    const i32 bottom = pane.y + pane.h - 1;
    s.SetClipRect({pane.x, pane.y, right, bottom});
    s.SetSchemeColor(5, kColorListBack);
    s.DrawBox(pane.x, pane.y, right, bottom, kFillStyle);
    // Slot 5 goes back to the window colour once the pane is filled, since DrawEchoRing draws the
    // hole's disc without setting a colour itself.
    s.SetSchemeColor(5, kColorWindowBack);
    s.SetSchemeColor(0, kColorInk);
    s.DrawVLineRaw(right, pane.y, bottom);
    const i32 cx = pane.CentreX();
    const i32 cy = pane.CentreY();
    // The ring goes first, so that the dial's ticks and labels lie over it.
    DrawEchoRing(pane, cx, cy);
    DrawDial(pane, cx, cy);
    if (IceLook()) DrawSupplyGauge(pane);
}

void tWndSonarFlasher::DrawOverlays(i32 dialBottom) {
    overlayRect_.x = x;
    overlayRect_.y = u16(y + kOverlayTopGap);
    overlayRect_.right = Right();
    overlayRect_.bottom = u16(dialBottom);
    DrawOverlayArray(overlayView_, overlayRect_, IceLook() ? kOverlayVariantFlasherIce : kOverlayVariantFlasher);
}

void tWndSonarFlasher::DrawSupplyGauge(const tFlasherPane& pane) {
    tDataValue supply;
    supply.ident.datatype = kDataVoltage;
    supply.ident.dataflags = kDataFlagValid;
    // The supply reading is divided by 100, so 1260 reaches the gauge as 12.6.
    supply.value = f64(EventGenerator().SupplyVoltage()) / 100.0;
    DrawDataGauge(*Stream(), supply, {pane.x + 10, y + h - 60, pane.x + 106, y + h - 30});
}
