// The adjust dialog's sensitivity and colour value: what it shows, and how the user's
// changes reach the sonar.
#include "controls/slider/slider.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/adjust/adjust_layout.h"
#include "sonarui/adjust/adjust_sonar_window.h"

#include <algorithm>

namespace {

constexpr u32 kVariantsPerChannel = 3;
constexpr u32 kFlasherVariant = 1;
constexpr u32 kFlasherIceVariant = 2;

} // namespace

u16 tWndSonarAdjustSonar::Frequency() const {
    u32 b = 0, c = 0;
    SonarSource().ChannelFrequencies(&b, &c);
    return u16(channel_ == 0 ? b : c);
}

void tWndSonarAdjustSonar::ShowSensitivity() {
    if (!sensitivity_) return;
    const u16 current = SonarSource().DataSource().Sensitivity(Frequency(), variant_);
    // The cut to 100 comes before the narrowing to i16, so a large reading cannot turn negative.
    sensitivity_->SetValue(i16(std::min<u16>(current, kAdjustSensitivityMaximum)));
    if (!autoOn_) {
        // This becomes the base that ApplySensitivity subtracts from, so a change that came from
        // the sonar is not sent back as the user's step.
        previous_ = sensitivity_->GetValue();
        previousSet_ = true;
        sensitivity_->SetText(AdjustPercentLabel(sensitivity_->GetValue()), 0);
        return;
    }
    // A stored offset beyond the limits shows clamped.
    autoOffset_ = std::clamp(autoOffset_, -kAdjustOffsetLimit, kAdjustOffsetLimit);
    // Offsets lie channel by channel: channel 1, variant 2 is entry 1 * 3 + 2 = 5, the last of the
    // six.
    shownOffsets_[channel_ * kVariantsPerChannel + variant_] = i16(autoOffset_);
    sensitivity_->SetText(AdjustOffsetLabel(autoOffset_), 0);
}

void tWndSonarAdjustSonar::ShowColour() {
    if (colour_) colour_->SetText(AdjustColourLabel(colour_->GetValue()), 0);
}

// Pairs the chart (0) with the flasher look in use: with the ice look, variant 0 gives 2 and
// variant 2 gives 0.
u32 tWndSonarAdjustSonar::FlasherPageOtherVariant() const {
    const u32 flasher = flasherIceLook_ == 1 ? kFlasherIceVariant : kFlasherVariant;
    return variant_ == flasher ? 0 : flasher;
}

void tWndSonarAdjustSonar::StepSlot(u32 variant, i32 delta) {
    u8 refused = 0;
    tInterfaceSonar().StepSensitivity(variant, channel_, delta, 0, &refused);
}

void tWndSonarAdjustSonar::ApplySensitivity() {
    if (!sensitivity_) return;
    const bool flasherPage = page_ == kFlasherPage;
    if (autoOn_) {
        // The offset is the slot's and the flasher's (both its looks); on the flasher page
        // also the chart's, so that the two panes stay together.
        tInterfaceSonar sonar;
        // Variant 0 is left out only when a flasher variant is adjusted away from the flasher
        // page; adjusting variant 0 writes all three.
        for (u32 v = 0; v < kVariantsPerChannel; ++v)
            if (v == variant_ || v != 0 || flasherPage)
                sonar.SetSensitivityOffset(channel_, v, i16(autoOffset_));
        // The new offsets are in place before the slots are stepped, and the step is 0 because the
        // change lies in the offset alone.
        StepSlot(variant_, 0);
        if (flasherPage) StepSlot(FlasherPageOtherVariant(), 0);
        shownOffsets_[channel_ * kVariantsPerChannel + variant_] = i16(autoOffset_);
        sensitivity_->SetText(AdjustOffsetLabel(autoOffset_), 0);
        return;
    }
    const i32 value = sensitivity_->GetValue();
    // Slots get the difference, not the value: moving from 40 to 45 steps each by 5. With no
    // previous value there is no base, so the value is only remembered.
    if (previousSet_ && value != previous_) {
        const i32 delta = value - previous_;
        StepSlot(variant_, delta);
        if (flasherPage) StepSlot(FlasherPageOtherVariant(), delta);
    }
    previous_ = value;
    previousSet_ = true;
    sensitivity_->SetText(AdjustPercentLabel(value), 0);
}

void tWndSonarAdjustSonar::ApplyColour() {
    if (!colour_) return;
    // Only this variant's entry changes, but the whole record is written, so the other entries go
    // back as SetUpSliders read them.
    colours_.value[variant_] = u16(colour_->GetValue());
    tInterfaceSonar::SetRecord94({channel_, preset_}, colours_);
    ShowColour();
}
