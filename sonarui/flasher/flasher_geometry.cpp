/*
 * Works out where everything on the dial stands, from the pane's size and the measured fonts.
 * BuildFlasherGeometry takes the radii first, derives the label radii from them and fills one
 * quarter table per radius. Drawing then looks its points up with FlasherStepPoint and needs no
 * trigonometry for a tick or label. The geometry has to be built again when the pane's size
 * changes.
 */
#include "sonarui/flasher/flasher_geometry.h"

#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "lib/math/math_round.h"
#include "lib/text/string.h"
#include "sonarui/flasher/flasher_fonts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Entry 0 is straight up and entry 46 straight right: radius 100 gives (0, -100) and (100, 0).
// Both axes are held so that the mirrored quarters find their end points.
void FillFlasherStepTable(tFlasherStepTable& table, i32 radius) {
    for (i32 i = 0; i < kFlasherTableEntries; ++i) {
        const f64 angle = f64(i) * std::numbers::pi / f64(2 * kFlasherQuarterSteps);
        table.point[i] = {i16(RoundToInt(f64(radius) * std::sin(angle))), i16(-RoundToInt(f64(radius) * std::cos(angle)))};
    }
}

tFlasherPoint FlasherStepPoint(const tFlasherStepTable& table, i32 step) {
    if (step < 0 || step >= kFlasherSteps) return {};
    const tFlasherPoint* p = table.point;
    // The second and fourth quarters read the table backwards. Step 60 takes entry 32 with y
    // negated, step 92 gives (0, r) from entry 0, and step 138 gives (-r, 0) from entry 46.
    switch (step / kFlasherQuarterSteps) {
    case 0: return p[step];
    case 1: return {p[92 - step].x, i16(-p[92 - step].y)};
    case 2: return {i16(-p[step - 92].x), i16(-p[step - 92].y)};
    default: return {i16(-p[184 - step].x), p[184 - step].y};
    }
}

tFlasherRadii FlasherRadii(i32 paneWidth, i32 paneHeight) {
    // A pane of 300 x 400 gives outer 135, inner 101 and tick 91.
    const i32 outer = std::min(paneWidth / 2 - 15, paneHeight / 2 - 15);
    if (outer <= 0) return {};
    const i32 inner = outer * 3 / 4;
    return {outer, inner, inner - 10};
}

i32 FlasherDialPaneWidth(i32 windowWidth, bool dual) { return dual ? windowWidth / 2 - 1 : windowWidth; }

i32 FlasherLabelRadius(i32 tickRadius, i32 patternWidth, i32 patternHeight, i32 zeroWidth) {
    // With tick radius 91, a 20 x 16 pattern and a zero 10 wide, z is 15 and the labels stand at
    // 91 - 35 / 2 = 74.
    const i32 z = zeroWidth * 3 / 2;
    return tickRadius - std::max(patternWidth + z, patternHeight) / 2;
}

namespace {

tTextSize Measure(i32 font, const char* text) {
    tTextSize size;
    const tString s(text);
    tInterfaceGraphics().GetTextSize(&font, &s, &size);
    return size;
}

} // namespace

void BuildFlasherGeometry(tFlasherGeometry& g, i32 paneWidth, i32 paneHeight) {
    g.radii = FlasherRadii(paneWidth, paneHeight);
    const i32 zeroWidth = Measure(kFlasherLabelFont, "0").width;
    const char* const patterns[4] = {"0", "00", "000", "0000"};
    for (i32 n = 0; n < 4; ++n) {
        const tTextSize size = Measure(kFlasherLabelFont, patterns[n]);
        g.labelRadius[n] = FlasherLabelRadius(g.radii.tick, size.width, size.height, zeroWidth);
    }
    // The order must match the table indexes in the header, since the tables are filled by
    // position.
    const i32 radius[kFlasherTableCount] = {g.radii.inner,   g.radii.outer,   g.radii.tick,   g.labelRadius[0],
                                            g.labelRadius[1], g.labelRadius[2], g.labelRadius[3]};
    for (u32 t = 0; t < kFlasherTableCount; ++t) FillFlasherStepTable(g.tables[t], radius[t]);

    // The read-out's font: the largest from its own down in which "00.0" fits inside the
    // ticks (the end label's font when none does). The fitting hands back its smallest font
    // even when the text is still too wide, so the fit is judged by the size it measured.
    const i32 font = kFlasherDepthFont;
    const tString pattern("00.0");
    const i32 width = g.radii.inner * 3 / 2 - 4;
    const i32 height = 1;
    i32 fitted = 0;
    tString fittedText;
    tTextSize size;
    const u32 r = tInterfaceGraphics().GetRichTextSize(&font, &pattern, &width, &height, &fitted, &fittedText, &size);
    g.depthFont = r == 0 && fitted > 0 && size.width <= width ? fitted : kFlasherEndLabelFont;
}

// A length of 0 falls to the one-character table.
const tFlasherStepTable& FlasherLabelTable(const tFlasherGeometry& g, i32 length) {
    return g.tables[kFlasherLabelTable + u32(std::clamp(length, 1, 4) - 1)];
}
