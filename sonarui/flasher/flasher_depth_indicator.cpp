// The depth indicator: a thick line across the ring at the depth's step, with a dot at
// each end.
#include "graphics/colors/color_ids.h"
#include "sonarui/flasher/flasher_window.h"

namespace {

constexpr i32 kIndicatorLineStyle = 2;
constexpr i32 kDotRadius = 5;
constexpr i32 kDotStyle = 3;

} // namespace

void tWndSonarFlasher::DrawDepthIndicator(i32 cx, i32 cy) {
    if (!depthValid_) return;
    const i32 step = FlasherIndicatorStep(range_, depth_, options_.ringMode);
    if (step < 0) return;
    const tFlasherPoint inner = FlasherStepPoint(geometry_.tables[kFlasherRingInnerTable], step);
    const tFlasherPoint outer = FlasherStepPoint(geometry_.tables[kFlasherRingOuterTable], step);
    tGraphicStream& s = *Stream();
    s.SetSchemeColor(0, kColorInk);
    s.DrawLine(cx + inner.x, cy + inner.y, cx + outer.x, cy + outer.y, kIndicatorLineStyle, true);
    s.SetSchemeColor(5, kColorInk);
    s.DrawCircle(cx + inner.x, cy + inner.y, kDotRadius, kDotStyle);
    s.DrawCircle(cx + outer.x, cy + outer.y, kDotRadius, kDotStyle);
    s.SetSchemeColor(5, kColorWindowBack);
}
