// The dial over the ring: the start's radial line and label, the scale's ticks and labels,
// the split ring's bottom zoom, the depth read-out, "Stopped" and the frequency.
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_flags.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "services/demo_mode/demo_mode.h"
#include "services/overlay/overlay_draw.h"
#include "sonarui/flasher/flasher_fonts.h"
#include "sonarui/flasher/flasher_scale.h"
#include "sonarui/flasher/flasher_window.h"

#include <cmath>

namespace {

constexpr i32 kMinorTickStyle = 0;
constexpr i32 kMajorTickStyle = 1;
// Labels centred on their point, with a halo.
constexpr u32 kLabelFlags = kTextHalo | kTextSizeMiddle | kTextCentre;
constexpr u32 kReadOutFlags = kTextCentre | kTextMiddle;
constexpr u32 kBottomLabelFlags = kTextHalo | kTextBottom | kTextCentre;
constexpr i32 kKilohertz[] = {200, 50, 83, 455, 800};
// From the dial's centre to a text under it: past the outer outline (outer radius + 5) and
// a gap.
constexpr i32 kBelowRing = 5 + 4;
constexpr i32 kDialLabelGap = 0;

// The read-out: 3 digits and a decimal below 1000, 4 whole digits below 10000, else 5.
tString ReadOutText(f32 depth) {
    const f64 d = depth;
    if (d < 1000.0) return tString(d, i16(3), i16(1));
    if (d < 10000.0) return tString(d, i16(4), i16(0));
    return tString(d, i16(5), i16(0));
}

i32 FontHeight(i32 font) {
    i32 height = 0, descent = 0, size = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&font, &height, &descent, &size, &halo);
    return height;
}

} // namespace

void tWndSonarFlasher::DrawRadial(i32 cx, i32 cy, i32 step, i32 style) {
    const tFlasherPoint from = FlasherStepPoint(geometry_.tables[kFlasherRingInnerTable], step);
    const tFlasherPoint to = FlasherStepPoint(geometry_.tables[kFlasherTickTable], step);
    Stream()->DrawLine(cx + from.x, cy + from.y, cx + to.x, cy + to.y, style, true);
}

bool tWndSonarFlasher::DrawClearText(i32 font, i32 atX, i32 atY, u32 flags, const tString& text,
                                     tLabelKeepOut& labels) {
    tRect ink;
    tInterfaceGraphics().GetTextInkBox(&font, &text, atX, atY, flags, &ink);
    if (!ink.IsValid() || labels.Met(ink)) return false;
    labels.Add(ink);
    tGraphicStream& s = *Stream();
    s.SetFont(font);
    s.DrawText(atX, atY, flags, 0, text);
    return true;
}

void tWndSonarFlasher::DrawLabel(i32 cx, i32 cy, i32 step, const tString& text, i32 font, tLabelKeepOut& labels) {
    const tFlasherPoint p = FlasherStepPoint(FlasherLabelTable(geometry_, text.Length()), step);
    DrawClearText(font, cx + p.x, cy + p.y, kLabelFlags, text, labels);
}

// By rank: what stays readable over the dial (the status label, the data boxes), the
// depth read-out, the start label, the scale's labels from the start round, the bottom
// zoom's, then "Stopped" and the frequency label.
void tWndSonarFlasher::DrawDial(const tFlasherPane& pane, i32 cx, i32 cy) {
    tGraphicStream& s = *Stream();
    s.SetSchemeColor(0, kColorInk);
    s.SetSchemeColor(kSlotText, kColorText);
    s.SetSchemeColor(kSlotTextHalo, kColorWindowBack);
    // The dial's labels stand close round the read-out: their halos keep them apart.
    tLabelKeepOut labels(kDialLabelGap);
    KeepOutStatusLabel(labels);
    KeepOutShownOverlays(overlayView_.Items(), labels, tLabelKeepOut::kCapacity / 4);
    DrawReadOut(cx, cy, labels);
    if (geometry_.radii.outer > 0 && FlasherRangeUsable(range_)) {
        DrawRadial(cx, cy, 0, kMajorTickStyle);
        DrawLabel(cx, cy, 0, FlasherStartLabel(range_.start), kFlasherLabelFont, labels);
        DrawScale(cx, cy, labels);
        if (options_.ringMode == kFlasherSplitRing) DrawZoomScale(cx, cy, labels);
    }
    DrawPaneTexts(pane, cx, cy, labels);
}

void tWndSonarFlasher::DrawScale(i32 cx, i32 cy, tLabelKeepOut& labels) {
    tFlasherTick ticks[kFlasherMaxTicks];
    const i32 n = FlasherScaleTicks(range_, options_.ringMode, ticks, kFlasherMaxTicks);
    const tFlasherScaleSteps steps = FlasherScaleSteps(range_.span);
    for (i32 i = 0; i < n; ++i) {
        const tFlasherTick& t = ticks[i];
        if (t.step < 0 || t.step >= kFlasherSteps) continue;
        DrawRadial(cx, cy, t.step, t.major ? kMajorTickStyle : kMinorTickStyle);
        if (t.major)
            DrawLabel(cx, cy, t.step, FlasherScaleLabel(t.value, steps),
                      t.endFont ? kFlasherEndLabelFont : kFlasherLabelFont, labels);
    }
}

void tWndSonarFlasher::DrawZoomScale(i32 cx, i32 cy, tLabelKeepOut& labels) {
    for (i32 n = 0; n < kFlasherZoomTicks; ++n) {
        const i32 step = FlasherZoomTickStep(n);
        const bool labelled = n % 2 == 0;
        DrawRadial(cx, cy, step, labelled ? kMajorTickStyle : kMinorTickStyle);
        if (labelled) DrawLabel(cx, cy, step, tString(n / 2, false), kFlasherLabelFont, labels);
    }
}

void tWndSonarFlasher::DrawReadOut(i32 cx, i32 cy, tLabelKeepOut& labels) {
    if ((depthValid_ || DemoModeFlag.load() != 0) && std::isfinite(depth_))
        DrawClearText(geometry_.depthFont, cx, cy, kReadOutFlags, ReadOutText(depth_), labels);
}

// "Stopped" at the window's bottom; the frequency under the read-out, or where the dial's
// labels leave it no room there, under the dial's outer ring.
void tWndSonarFlasher::DrawPaneTexts(const tFlasherPane& pane, i32 cx, i32 cy, tLabelKeepOut& labels) {
    if (!running_)
        DrawClearText(kFlasherLabelFont, cx, y + h - 4, kBottomLabelFlags, TextString(language, kTextSonarStopped),
                      labels);
    if (GetProductChannelCount() > 1 && !simulating_ && pane.frequency < sizeof kKilohertz / sizeof kKilohertz[0]) {
        const tString text = tString(kKilohertz[pane.frequency], false) + TextString(language, kTextSonarKilohertz);
        if (!DrawClearText(kFlasherLabelFont, cx, cy + FontHeight(geometry_.depthFont) / 2, kTextCentre, text, labels))
            DrawClearText(kFlasherLabelFont, cx, cy + geometry_.radii.outer + kBelowRing, kTextCentre, text, labels);
    }
}
