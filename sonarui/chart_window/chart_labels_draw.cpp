// Texts over the chart: a pane's zoom, frequency and "Stopped" labels, the sonar debug
// overlay, and the supply gauge of the ice-fishing unit.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "lib/text/text_table.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_gauge.h"
#include "services/event_generator/event_generator_server.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/history_bar.h"
#include "sonarui/chart_window/pane_labels.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/records/sonar_noise_values.h"
#include "windows/window/window_factory_port.h"
#include "windows/window_factory/window_factory_settings.h"

#include <algorithm>

namespace {

constexpr i32 kLabelFont = 16;
constexpr i32 kLabelInset = 4;
constexpr i32 kWideZoomLabel = 240;
constexpr u32 kKilohertz[] = {200, 50, 83, 455, 800};
// The pages whose panes draw no "Stopped" (the flasher's) and no supply gauge.
constexpr u32 kFlasherPage = 5;
constexpr u32 kDualFlasherPage = 6;

constexpr i32 kDebugFont = 14;
constexpr i32 kDebugLeft = 10;
constexpr i32 kDebugTop = 80;
constexpr i32 kDebugLinePitch = 15;

// The supply gauge's box, from the window's left and bottom.
constexpr i32 kGaugeLeft = 10, kGaugeRight = 106, kGaugeTop = 60, kGaugeBottom = 30;

} // namespace

bool tWndSonarSonar::ShowsStopped() const { return !record7_.sonarOn && pageId_ != kFlasherPage; }

// At the pane's bottom: the zoom label left, the frequency label in the middle and
// "Stopped" above it. On a stopped chart they stand above the history bar. Each keeps
// clear of the depth scale's labels and of what the pane keeps readable by moving left
// (the zoom label, at the pane's left edge, cannot), and is left out when it cannot.
void tWndSonarSonar::DrawStatusLabels(const tChartPane& pane, tLabelKeepOut& labels) {
    tGraphicStream& s = *Stream();
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetFont(kLabelFont);
    const tRect room{pane.x, pane.y, pane.x + pane.w - 1, pane.y + pane.h - 1};
    i32 bottom = pane.y + pane.h - kLabelInset;
    if (view_.cursorMode && record7_.sonarOn && viewsValid_)
        bottom = std::min<i32>(bottom, Bottom() - kHistoryBarRows - kLabelInset);
    auto draw = [&](const tString& text, i32 atX, i32 atY, u32 flags, const tRect& within) {
        const tChartLabel label = PlaceChartLabel(kLabelFont, text, atX, atY, flags, within, labels, tLabelWay::kLeft);
        if (!label.shown) return;
        labels.Add(label.ink);
        s.DrawText(label.x, label.y, flags, 0, text);
    };
    if (pane.zoomLabel && pane.level != 0) {
        tString zoom(i32(1) << pane.level, false);
        if (pane.w > kWideZoomLabel) {
            zoom += tString("X ");
            zoom += TextString(language, kTextSonarZoom);
        } else {
            zoom += tString("X");
        }
        const i32 left = pane.x + kLabelInset;
        draw(zoom, left, bottom, kTextHalo | kTextBottom, tRect{left - 1, room.top, room.right, room.bottom});
    }
    const i32 middle = (pane.x + pane.x + pane.w - 1) / 2;
    i32 stoppedY = bottom;
    if (pane.frequencyLabel) {
        tString frequency(i32(kKilohertz[pane.channel < 5 ? pane.channel : 0]), false);
        frequency += TextString(language, kTextSonarKilohertz);
        draw(frequency, middle, bottom, kTextHalo | kTextBottom | kTextCentre, room);
        stoppedY -= ChartTextHeight(kLabelFont, frequency);
    }
    if (ShowsStopped())
        draw(TextString(language, kTextSonarStopped), middle, stoppedY, kTextHalo | kTextBottom | kTextCentre, room);
}

void tWndSonarSonar::DrawDebugOverlay() {
    // The depth finder's values for both channels, at the lines the overlay keeps for them.
    struct tLine {
        i32 line;
        tTextId label;
        tString values[2];
    } lines[] = {{7, kTextSonarDebugNoiseCount, {}},
                 {9, kTextSonarDebugNoiseAverage, {}},
                 {14, kTextSonarDebugLastValidDepth, {}},
                 {15, kTextSonarDebugConfidence, {}},
                 {16, kTextSonarDebugMaxNoise, {}}};
    tSonarNoiseValues values[2];
    ReadSonarNoiseValues(values);
    for (i32 c = 0; c < 2; ++c) {
        lines[0].values[c] = tString(values[c].smoothedNoise, false);
        lines[1].values[c] = tString(f64(values[c].noiseAverage), 2);
        lines[2].values[c] = tString(f64(values[c].lastValidDepth), 2);
        lines[3].values[c] = tString(values[c].confidence, false);
        lines[4].values[c] = tString(values[c].maxNoise, false);
    }
    tGraphicStream& s = *Stream();
    s.SetFont(kDebugFont);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    for (const tLine& line : lines) {
        tString text = TextString(language, line.label);
        text += line.values[0];
        text += tString(",");
        text += line.values[1];
        s.DrawText(x + kDebugLeft, y + kDebugTop + kDebugLinePitch * line.line, kTextHalo, 0, text);
    }
}

void tWndSonarSonar::DrawSupplyGauge() {
    tWindowFactorySettings settings;
    if (!Factory() || !Factory()->ActiveSettings(settings) || settings.iceFishing != 1) return;
    if (pageId_ == kFlasherPage || pageId_ == kDualFlasherPage) return;
    tDataValue supply;
    supply.ident.datatype = kDataVoltage;
    supply.ident.dataflags = kDataFlagValid;
    supply.value = EventGenerator().SupplyVoltage() / 100.0;
    DrawDataGauge(*Stream(), supply, tRect{x + kGaugeLeft, Bottom() - kGaugeTop, x + kGaugeRight, Bottom() - kGaugeBottom});
}
