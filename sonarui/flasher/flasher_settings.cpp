// The flasher's reload of its settings: the preset's sonar records, the units, the keel
// offset, the overlay items, its own record and the title.
#include "services/overlay/overlay_state.h"
#include "services/overlay/overlay_store.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/flasher/flasher_title.h"
#include "sonarui/flasher/flasher_window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_layer.h"
#include "windows/window_factory/window_factory_settings.h"

bool tWndSonarFlasher::IceLook() const {
    tWindowFactorySettings settings;
    // Without a factory or active settings the ordinary look applies.
    return Factory() && Factory()->ActiveSettings(settings) && settings.iceFishing == 1;
}

// The order matters: the preset is read first because the records and the colour table are fetched
// by it, the units come before the depth factor, and the title comes last because it needs the
// running state, the simulation state and the suffix.
void tWndSonarFlasher::OnGroupEvent() {
    tInterfaceSonar::GetRecord108(&preset_);
    variant_ = IceLook() ? kFlasherIceVariant : kFlasherVariant;
    tInterfaceSonar().SetChannelAlternate(Dual() ? 1 : 0, 0);

    LoadUnitsSettings(units_);
    LoadOverlayArray(overlays_, GetOverlayInstance());
    overlayRect_ = OverlayRectOf(overlays_);
    SetOverlaySwitch(IsOverlayEnabled());
    overlayView_.SetSource(overlays_, Stream());

    tInterfaceSonar::GetRecord5(preset_, &record5_);
    tInterfaceSonar::GetRecord7(preset_, &record7_);
    running_ = record7_.sonarOn != 0;
    LoadFlasherOptions(options_);
    // Both channels are read even for a single dial, whose pane uses channel 0 only.
    for (u32 channel = 0; channel < 2; ++channel) tInterfaceSonar::GetRecord94({channel, preset_}, &record94_[channel]);
    tInterfaceSonar::GetColourTable(preset_, &record12_);

    factor_ = DisplayDepthFactor(units_);
    offset_ = SonarSource().DataSource().KeelOffset();
    // The suffix takes the offset already in display units, while FlasherRangeOf gets the raw
    // offset and the factor separately.
    suffix_ = FlasherRangeSuffix(f32(f64(offset_) * factor_), language);
    range_ = FlasherRangeOf(record7_.rangeStart, record7_.rangeEnd, offset_, factor_);

    // Cleared first, so a sonar that has stopped since the last reload does not keep the old
    // state.
    simulating_ = false;
    if (running_) {
        u8 simulate = 0, flag = 0;
        u32 file = 0;
        tInterfaceSonar::GetSimulation(&simulate, &file, &flag);
        simulating_ = simulate != 0;
    }
    title = FitFlasherTitle(FlasherTitleText(running_, simulating_, suffix_, language), FlasherTitleSpace(w),
                            LayoutMetrics().dialogFont);
}
