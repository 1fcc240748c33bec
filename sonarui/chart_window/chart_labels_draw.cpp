// Texts over the chart: a pane's zoom, frequency and "Stopped" labels, the sonar debug
// overlay, and the supply gauge of the ice-fishing unit.
#include "graphics/colors/color_ids.h"
#include "graphics/stream/graphic_stream.h"
#include "graphics/text/text_flags.h"
#include "lib/text_table.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_gauge.h"
#include "services/event_generator/event_generator_server.h"
#include "sonarui/chart_window/chart_text.h"
#include "sonarui/chart_window/sonar_chart_window.h"
#include "sonarui/records/sonar_noise_values.h"
#include "windows/window/window_factory_port.h"
#include "windows/window_factory/window_factory_settings.h"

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

void tWndSonarSonar::DrawStatusLabels(const tChartPane& pane) {
    tGraphicStream& s = *Stream();
    s.SetSchemeColor(kSlotTextHalo, kColorOverlayHalo);
    s.SetSchemeColor(kSlotText, kColorOverlayText);
    s.SetFont(kLabelFont);
    const i32 bottom = pane.y + pane.h - kLabelInset;
    if (pane.zoomLabel && pane.level != 0) {
        tString zoom(i32(1) << pane.level, false);
        if (pane.w > kWideZoomLabel) {
            zoom += tString("X ");
            zoom += TextString(language, kTextSonarZoom);
        } else {
            zoom += tString("X");
        }
        s.DrawText(pane.x + kLabelInset, bottom, kTextHalo | kTextBottom, 0, zoom);
    }
    const i32 middle = (pane.x + pane.x + pane.w - 1) / 2;
    i32 stoppedY = bottom;
    if (pane.frequencyLabel) {
        tString frequency(i32(kKilohertz[pane.channel < 5 ? pane.channel : 0]), false);
        frequency += TextString(language, kTextSonarKilohertz);
        s.DrawText(middle, bottom, kTextHalo | kTextBottom | kTextCentre, 0, frequency);
        stoppedY -= ChartTextHeight(kLabelFont, frequency);
    }
    if (ShowsStopped())
        s.DrawText(middle, stoppedY, kTextHalo | kTextBottom | kTextCentre, 0, TextString(language, kTextSonarStopped));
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
