/*
 * Runs the adjust dialog from construction to the saving of its records on closing. CreateControls
 * makes the sliders and the button, and OnOpen reads the settings, then either sets the sliders up
 * for channel 0 or asks for the channel and waits for OnPopupResult. Until SetUpSliders sets
 * ready_, slider changes and sensitivity events are ignored. Afterwards both a moved slider and a
 * stepped automatic offset pass through OnInputResult to the apply methods.
 */
#include "sonarui/adjust/adjust_sonar_window.h"

#include "controls/buttons/button.h"
#include "controls/slider/slider.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "lib/time/time_clock.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/adjust/adjust_layout.h"
#include "sonarui/adjust/adjust_sonar_parameters.h"
#include "sonarui/menus/frequency_list.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/page_chooser/stored_pages.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"
#include "windows/window_factory/window_factory_settings.h"

#include <algorithm>

namespace {

// The EventGenerator's event on which the sensitivity is shown again.
// The sliders' help goes once the dialog is this old.
constexpr u32 kHelpMs = 20000;
// The value bar's share of a slider row; the caption takes the rest.
constexpr u16 kTrackPercent = 45;

// Width goes in the low 16 bits and height in the high ones: 320 by 240 gives 0x00F00140.
u32 PackedSize(u16 w, u16 h) {
    return u32(w) | u32(h) << 16;
}

bool AdvancedUser() {
    return WindowFactorySettings().advancedUser != 0;
}

u16 HeightOf(bool advancedUser, bool contrast) {
    return AdjustWindowHeight(AdjustSliderCount(advancedUser, contrast));
}

} // namespace

// The base class needs the size before this class's members are initialised, so the two conditions
// are worked out afresh for the height and cannot be taken from advancedUser_ and contrast_.
tWndSonarAdjustSonar::tWndSonarAdjustSonar(const tWindowMaking& making)
    : tWindow(making.identity, 0,
              PackedSize(kAdjustWindowWidth, HeightOf(AdvancedUser(), HasProductContrastFeature())),
              1, 0, making.ownerLock, making.surface, making.factory, 0),
      advancedUser_(AdvancedUser()), contrast_(HasProductContrastFeature()),
      openTime_(GetMilliseconds()) {
    if (const auto* p = ParametersOf<tAdjustSonarParameters>(making.parameters))
        flasherIceLook_ = p->flasherIceLook;
    ListenTo(kEventSensitivityChanged);
}

tWndSonarAdjustSonar::~tWndSonarAdjustSonar() = default;

void tWndSonarAdjustSonar::CreateControls() {
    title = TextString(language, kTextMenuAdjust);
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const i16 left = i16(x + m.margin);
    const u16 rowWidth = u16(w - 2 * m.margin);
    // A row 300 wide gives the bar 135 and leaves 165 for the caption.
    const u16 track = u16(rowWidth * kTrackPercent / 100);
    i16 top = i16(y + m.titleRowHeight + m.margin);

    // The caption follows the automatic state once the sliders are set up.
    sensitivity_ = new tSlider({left, top}, {rowWidth, m.controlRowHeight}, *stream,
                               TextString(language, kTextAdjustSensitivity), track);
    sensitivityIndex_ = AddControl(sensitivity_);
    // A negative index means the control was not added. Dropping the pointer lets the other
    // methods test for null to learn whether the slider exists.
    if (sensitivityIndex_ < 0) sensitivity_ = nullptr;
    if (AdjustHasColourSlider(advancedUser_, contrast_)) {
        top = i16(top + m.controlRowHeight + m.spacing);
        const u16 name = contrast_ ? kTextAdjustContrast : kTextAdjustColorline;
        colour_ = new tSlider({left, top}, {rowWidth, m.controlRowHeight}, *stream,
                              TextString(language, name), track);
        colourIndex_ = AddControl(colour_);
        if (colourIndex_ < 0) {
            colour_ = nullptr;
        } else {
            colour_->SetRange(0, kAdjustColourMaximum);
            colour_->SetStep(1);
            colour_->SetToolTipText(TextString(language, kTextAdjustColourHelp));
        }
    }
    tRect row;
    if (GetButtonRowRect(0, row, w, h)) {
        // One button: in the middle of the row.
        const i16 width = i16(row.right - row.left + 1);
        // The row's edges are inclusive, hence the + 1 in both sizes. A button 80 wide in a window
        // 320 wide starts 120 from the window's left edge.
        tButton* close = new tButton({i16(x + (w - width) / 2), i16(y + row.top)},
                                     {u16(width), u16(row.bottom - row.top + 1)}, *stream);
        closeIndex_ = AddControl(close);
        if (closeIndex_ >= 0) {
            close->SetText(TextString(language, kTextDialogClose), 0);
            close->SetToolTipText(TextString(language, kTextAdjustCloseHelp));
        }
    }
    if (!EnableNavigation()) return;
    // Up and Down walk the rows; the sliders keep Left and Right.
    const i32 order[] = {sensitivityIndex_, colourIndex_, closeIndex_};
    i32 rows[3];
    u32 count = 0;
    // Controls that were not added are left out, so the remaining rows link directly to each
    // other.
    for (i32 index : order)
        if (index >= 0) rows[count++] = index;
    // The first row's up and the last row's down point to the row itself, so focus stops at the
    // ends. Left and right also stay on the row.
    for (u32 i = 0; i < count; ++i) {
        const u16 self = u16(rows[i]);
        const u16 up = i > 0 ? u16(rows[i - 1]) : self;
        const u16 down = i + 1 < count ? u16(rows[i + 1]) : self;
        SetRectEntry(rows[i], up, down, self, self);
    }
    // Models with the contrast feature start on the colour slider, others on the first row there
    // is; -1 is passed when there are no rows.
    SetFocusedControl(contrast_ && colourIndex_ >= 0 ? colourIndex_ : (count ? rows[0] : -1));
}

void tWndSonarAdjustSonar::OnOpen() {
    tInterfaceSonar sonar;
    // The preset comes first because record 5 is read by it, as are records 6 and 94 later in
    // SetUpSliders.
    tInterfaceSonar::GetRecord108(&preset_);
    tInterfaceSonar::GetRecord5(preset_, &record5_);
    u32 kind = 0;
    sonar.GetPaneKind(&kind);
    // The flasher's variants are 1 and 2; a layout that cannot be read counts as the chart.
    variant_ = kind <= 2 ? kind : 0;
    sonar.GetSensitivityOffsets(shownOffsets_);
    page_ = StoredLastPageId(StoredCurrentGroup());
    if (page_ != kSplitFrequencyPage) {
        SetUpSliders(0);
        return;
    }
    tPopupBoxTexts texts;
    texts.labels[0] = FrequencyText(record5_.b, language);
    texts.labels[1] = FrequencyText(record5_.c, language);
    // While asking_ is set, Redraw and OnCommand do nothing. The sliders stay unset until the
    // answer arrives.
    asking_ = tWndPopupBox::Open(*this, TextString(language, kTextSonarQuestionTitle),
                                 TextString(language, kTextAdjustWhichFrequency),
                                 kPopupQuestionIcon, texts);
    // Without the question there is nothing to adjust.
    if (!asking_) Close();
}

void tWndSonarAdjustSonar::OnPopupResult(u32 button) {
    // An answer is taken once: clearing asking_ makes a further result return here.
    if (!asking_ || Closing()) return;
    asking_ = false;
    if (button != 1 && button != 2) {
        Close();
        return;
    }
    // Buttons count from 1 and channels from 0, so button 2 selects channel 1.
    SetUpSliders(button - 1);
    RequestRedrawAll();
}

void tWndSonarAdjustSonar::ShowSensitivityTexts() {
    if (!sensitivity_) return;
    sensitivity_->caption = TextString(language, autoOn_ ? kTextAdjustAutoSensitivity : kTextAdjustSensitivity);
    sensitivity_->OnRectChanged();
    sensitivity_->SetToolTipText(
        TextString(language, autoOn_ ? kTextAdjustAutoSensitivityHelp : kTextAdjustSensitivityHelp));
}

void tWndSonarAdjustSonar::OnLanguageChanged() {
    title = TextString(language, kTextMenuAdjust);
    ShowSensitivityTexts();
    if (colour_) {
        colour_->caption = TextString(language, contrast_ ? kTextAdjustContrast : kTextAdjustColorline);
        colour_->OnRectChanged();
        colour_->SetToolTipText(TextString(language, kTextAdjustColourHelp));
    }
    if (auto* close = static_cast<tSelectableControl*>(Control(closeIndex_))) {
        close->SetText(TextString(language, kTextDialogClose), 0);
        close->SetToolTipText(TextString(language, kTextAdjustCloseHelp));
    }
}

// Binds the sliders to one channel. The automatic state is read before the texts are made, because
// it selects the caption and help. The controls must already exist, since a slider that is null
// here is simply skipped.
void tWndSonarAdjustSonar::SetUpSliders(u32 channel) {
    channel_ = channel;
    tSonarRecord6 gain;
    tInterfaceSonar::GetRecord6({channel_, preset_}, &gain);
    autoOn_ = gain.automaticSensitivity != 0;
    // Taken from the copy OnOpen filled, for this channel and variant. ShowSensitivity brings it
    // within the limits before it is shown.
    autoOffset_ = shownOffsets_[channel_ * 3 + variant_];
    tInterfaceSonar::GetRecord94({channel_, preset_}, &colours_);
    ShowSensitivityTexts();
    if (sensitivity_) {
        sensitivity_->SetRange(0, kAdjustSensitivityMaximum);
        sensitivity_->SetStep(1);
        // The measured sensitivity is not the user's to move: only its offset is.
        sensitivity_->enterTogglesEdit = autoOn_ ? 0 : 1;
    }
    if (colour_) {
        // A stored value above 50 is shown as 50; the record itself changes only when ApplyColour
        // runs.
        colour_->SetValue(i16(std::min<u16>(colours_.value[variant_], kAdjustColourMaximum)));
        ShowColour();
    }
    // From here on slider changes, offset steps and sensitivity events take effect, as channel_,
    // autoOn_ and the records are now settled.
    ready_ = true;
    ShowSensitivity();
}

// Clears the help on any Left key event, then takes the key away from the base class only when it
// should move the automatic offset. In manual mode, or with another control focused, the window
// handles it as usual.
void tWndSonarAdjustSonar::OnLeftKey(u8 pressed) {
    ClearHelp();
    if (autoOn_ && ready_ && sensitivityIndex_ >= 0 && FocusedIndex() == sensitivityIndex_) {
        StepOffset(pressed, -1);
        return;
    }
    tWindow::OnLeftKey(pressed);
}

// The mirror of OnLeftKey, with a step of +1.
void tWndSonarAdjustSonar::OnRightKey(u8 pressed) {
    ClearHelp();
    if (autoOn_ && ready_ && sensitivityIndex_ >= 0 && FocusedIndex() == sensitivityIndex_) {
        StepOffset(pressed, 1);
        return;
    }
    tWindow::OnRightKey(pressed);
}

void tWndSonarAdjustSonar::StepOffset(u8 pressed, i32 delta) {
    // A release does nothing, but the callers have still consumed it, so the base class never sees
    // half of a key press.
    if (!pressed) return;
    const i32 next = autoOffset_ + delta;
    // At an offset of 40 a further Right key gives 41, which is refused with KeyFlutterOnce,
    // leaving the offset at 40 and the sonar untouched.
    if (next < -kAdjustOffsetLimit || next > kAdjustOffsetLimit) {
        KeyFlutterOnce();
        return;
    }
    autoOffset_ = next;
    // Takes the same path as a moved slider, so its ready and closing checks apply before
    // ApplySensitivity sends the offset.
    OnInputResult(sensitivityIndex_);
    RedrawWindow();
}

void tWndSonarAdjustSonar::OnInputResult(i32 index) {
    // Before ready_ is set channel_ is still its default 0, so a change would be applied to
    // channel 0 whatever the user is about to answer.
    if (!ready_ || Closing()) return;
    // An index of -1 could match a slider that was not added; both apply methods return on a null
    // slider, so that does no harm.
    if (index == sensitivityIndex_) ApplySensitivity();
    if (index == colourIndex_) ApplyColour();
}

void tWndSonarAdjustSonar::OnButtonPressed(i32 index) {
    if (index == closeIndex_) Close();
}

void tWndSonarAdjustSonar::Close() {
    // A call while the window is already closing returns before the saves.
    if (Closing()) return;
    tWindow::Close();
    // The apply methods make no SaveItem call themselves, so both records are handed to storage
    // here. This also happens when the frequency question is cancelled, with channel_ still 0.
    tInterfaceDataStorage store;
    u32 record = kSonarLimitsRecord;
    store.SaveItem(&record, PresetItem(preset_));
    record = kSonarRecord94;
    store.SaveItem(&record, ChannelItem({channel_, preset_}));
}

void tWndSonarAdjustSonar::OnCommand(u32 eventId, u32) {
    if (eventId != kEventSensitivityChanged || !ready_ || asking_) return;
    // Besides the display, this renews previous_ in manual mode, so the user's next step is
    // counted from the sonar's current value.
    ShowSensitivity();
    RedrawWindow();
}

void tWndSonarAdjustSonar::ClearHelp() {
    // The help is emptied only once; later keys and redraws return here.
    if (!helpShown_) return;
    helpShown_ = false;
    const tString none;
    if (sensitivity_) sensitivity_->SetToolTipText(none);
    if (colour_) colour_->SetToolTipText(none);
}

void tWndSonarAdjustSonar::Redraw() {
    if (asking_) return;
    // The age is taken by unsigned subtraction, so it survives a wrap of the millisecond counter:
    // opened at 0xFFFFFFF0 and read at 0x10, it is 32. No timer is set here, so without a key
    // press the help goes at the first redraw after the limit.
    if (i32(GetMilliseconds() - openTime_) > i32(kHelpMs)) ClearHelp();
    tWindow::Redraw();
}

tWindow* MakeSonarAdjustSonarWindow(const tWindowMaking& making) {
    return new tWndSonarAdjustSonar(making);
}
