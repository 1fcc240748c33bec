/*
 * Runs the custom range dialog from the stored range to the edits and back. CreateControls builds
 * the controls, then OnOpen reads the preset and its record 7 and fills the edits in the display
 * unit. Key handlers let the base window act and then refresh the help. The OK button and the menu
 * both lead to Apply, which either writes the record, announces it and closes, or opens the error
 * box, whose answer returns through OnPopupResult. The preset, record and unit read at opening are
 * the ones Apply works with.
 */
#include "sonarui/limits/limits_window.h"

#include "controls/buttons/button.h"
#include "controls/labels/help_text.h"
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/number_edit.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"
#include "services/data/data_catalogue.h"
#include "services/data/data_values.h"
#include "services/data/device_identity.h"
#include "sonar/records/interface_sonar.h"
#include "sonar/source/sonar_source.h"
#include "sonarui/limits/limits_menu.h"
#include "sonarui/limits/limits_texts.h"
#include "sonarui/menus/sonar_record_changes.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/made_controls.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

namespace {

// The low half is masked so that a wide value cannot spill into the high half; the constructor
// packs left with top and width with height this way.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

// The edits take half their width for the caption.
constexpr i32 kCaptionShare = 50;
// Error box buttons.
constexpr u32 kChangeButton = 1;

using W = tWndSonarLimits;
// Texts kept by the controls, by index (the help line follows the focus).
constexpr tControlTexts kTexts[] = {
    {kTextPopupOk, 0}, {kTextDialogCancel, 0}, {0, 0}, {kTextLimitsLower, 0}, {kTextLimitsUpper, 0},
};
// Catches a missing row, not a misplaced one: rows must stay in the order of the control indices,
// with the empty third row standing for the help.
static_assert(sizeof kTexts / sizeof kTexts[0] == W::kUpper + 1, "a text row per control");

f32 KeelOffsetFeet() { return SonarSource().DataSource().KeelOffset(); }

} // namespace

tWndSonarLimits::tWndSonarLimits(const tWindowMaking& making)
    : tWindow(making.identity, Pack(u16(kLeft), u16(kTop)), Pack(kWidth, kHeight), 0, 0, making.ownerLock,
              making.surface, making.factory, 0) {}

tWndSonarLimits::~tWndSonarLimits() = default;

void tWndSonarLimits::ShowTexts() {
    title = TextString(language, kTextLimitsTitle);
    // An edit is null when CreateControls stopped early. A language without a character set of its
    // own uses set 0.
    for (tNumberEdit* edit : {lower_, upper_})
        if (edit) edit->SetCharSet(language < kMaskCharSetCount ? language : 0);
    ShowControlTexts(*this, kTexts, sizeof kTexts / sizeof kTexts[0]);
}

void tWndSonarLimits::OnLanguageChanged() {
    ShowTexts();
    // The help is not in the text table, so it has to be made again separately.
    RefreshHelp();
}

void tWndSonarLimits::CreateControls() {
    // Set ahead of the early returns, which skip the ShowTexts call at the end.
    title = TextString(language, kTextLimitsTitle);
    tGraphicStream* stream = Stream();
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const i16 left = i16(x + m.margin);
    const u16 width = u16(w - 2 * m.margin);
    const u16 row = m.controlRowHeight;
    const i16 upperTop = i16(y + m.titleRowHeight + m.margin);
    const i16 lowerTop = i16(upperTop + row + m.spacing);
    const i16 helpTop = i16(lowerTop + row + m.spacing);

    tRect okRect, cancelRect;
    GetButtonRowRect(0, okRect, w, h);
    GetButtonRowRect(1, cancelRect, w, h);
    // The help takes whatever height is left between the lower edit and the button row.
    const u16 helpHeight = u16(y + okRect.top - m.spacing - helpTop);

    // Controls are added in the order of the index enum: OK, Cancel, help, Lower, Upper. Changing
    // the order would break the focus entries, the button handling and the text rows.
    const tRect* buttonRects[2] = {&okRect, &cancelRect};
    for (const tRect* r : buttonRects) {
        tButton* button = new tButton({i16(x + r->left), i16(y + r->top)},
                                      {u16(r->right - r->left + 1), u16(r->bottom - r->top + 1)}, *stream);
        if (!button || AddControl(button) < 0) return;
    }
    help_ = new tHelpText({left, helpTop}, {width, helpHeight}, *stream);
    if (!help_ || AddControl(help_) < 0) {
        // Cleared so that RefreshHelp and HelpShown skip a control the window did not take.
        help_ = nullptr;
        return;
    }
    // Lower is added first to get index 3, although it sits beneath Upper on the screen. Each
    // member is set only once its edit has been added, so a non-null pointer means a control in
    // the window.
    const struct {
        i16 top;
        tNumberEdit** edit;
    } edits[2] = {{lowerTop, &lower_}, {upperTop, &upper_}};
    for (const auto& e : edits) {
        tNumberEdit* edit = new tNumberEdit({left, e.top}, {width, row}, *stream, nullptr, nullptr, 1);
        if (!edit || AddControl(edit) < 0) return;
        edit->SetCaptionWidth(kCaptionShare);
        *e.edit = edit;
    }
    ShowTexts();
    // The edits and the button row form a ring: Upper, Lower, OK and back to Upper. The edits name
    // themselves as sideways neighbours, while OK and Cancel name each other.
    SetRectEntry(kUpper, kCancel, kLower, kUpper, kUpper);
    SetRectEntry(kLower, kUpper, kOk, kLower, kLower);
    SetRectEntry(kOk, kLower, kUpper, kCancel, kCancel);
    SetRectEntry(kCancel, kLower, kUpper, kOk, kOk);
    SetFocusedControl(kUpper);
}

void tWndSonarLimits::OnOpen() {
    // The preset comes first because record 7 is read for it. The whole record is kept, so Apply
    // can change the range and leave the other fields as they were read.
    tInterfaceSonar::GetRecord108(&preset_);
    tInterfaceSonar::GetRecord7(preset_, &record7_);
    UnitsSettings units;
    LoadUnitsSettings(units);
    // Fixed for the life of the dialog, so the entered numbers are checked in the unit they were
    // shown in.
    unit_ = LimitsUnitOf(units, GetProductMaxRange());
    const tLimitsShown shown = OpenLimits(record7_.rangeStart, record7_.rangeEnd, KeelOffsetFeet(), unit_);
    if (lower_ && upper_) {
        // Signed where the range reaches below zero (a keel offset above the surface); the
        // upper limit always.
        lower_->SetRange(shown.editMinimum, shown.editMaximum, 0, shown.editMinimum < 0 ? 1 : 0);
        upper_->SetRange(shown.editMinimum, shown.editMaximum, 0, 1);
        lower_->SetValue(shown.lower);
        upper_->SetValue(shown.upper);
    }
    RefreshHelp();
}

tNumberEdit* tWndSonarLimits::Edit(i32 index) const {
    return index == kLower ? lower_ : index == kUpper ? upper_ : nullptr;
}
i32 tWndSonarLimits::LowerValue() const { return lower_ ? lower_->GetValue() : 0; }
i32 tWndSonarLimits::UpperValue() const { return upper_ ? upper_->GetValue() : 0; }
tString tWndSonarLimits::HelpShown() const { return help_ ? help_->text : tString(); }

void tWndSonarLimits::RefreshHelp() {
    if (!help_) return;
    // Focus and edit mode are read at this moment, so call this after a change to either, not
    // before.
    help_->SetText(LimitsHelpText(FocusedIndex(), EditMode(), unit_.unit, language), 0);
    RedrawWindow();
}

void tWndSonarLimits::OnUpKey(u8 pressed) {
    // The base goes first because it may move the focus or change the edit, which the help must
    // reflect; the other key handlers keep this order.
    tWindow::OnUpKey(pressed);
    RefreshHelp();
}
void tWndSonarLimits::OnDownKey(u8 pressed) {
    tWindow::OnDownKey(pressed);
    RefreshHelp();
}
void tWndSonarLimits::OnLeftKey(u8 pressed) {
    tWindow::OnLeftKey(pressed);
    RefreshHelp();
}
void tWndSonarLimits::OnRightKey(u8 pressed) {
    tWindow::OnRightKey(pressed);
    RefreshHelp();
}
void tWndSonarLimits::OnEnterKey(u8 pressed) {
    tWindow::OnEnterKey(pressed);
    RefreshHelp();
}
// Exit ends an edit (the base), so the help follows it too.
void tWndSonarLimits::OnExitKey(u8 pressed) {
    tWindow::OnExitKey(pressed);
    // Exit may have closed the window, in which case there is no help left to refresh.
    if (!Closing()) RefreshHelp();
}

void tWndSonarLimits::OnButtonPressed(i32 index) {
    if (index == kOk) Apply();
    else if (index == kCancel) Close();
}

void tWndSonarLimits::OpenContextMenu() { AddLimitsMenuEntries(); }

void tWndSonarLimits::OnDialogResult(u32 item, u32) {
    if (item) Apply();
    else Close();
}

void tWndSonarLimits::OnPopupResult(u32 button) {
    // Cleared on every answer, since the box is finished whichever button was chosen.
    errorOpen_ = 0;
    if (button != kChangeButton) {
        Close();
        return;
    }
    // Both errors are about the lower limit: editing goes on there.
    if (lower_ && !Closing()) {
        SetFocusedControl(kLower);
        lower_->SetEditMode(1);
    }
    RefreshHelp();
}

void tWndSonarLimits::Apply() {
    // Without both edits there is no pair to check, and a window already closing must not write
    // the record again.
    if (Closing() || !lower_ || !upper_) return;
    // The keel offset once, for the check and the automatic range alike.
    const f32 keel = KeelOffsetFeet();
    const tLimitsCheck check = CheckLimits(lower_->GetValue(), upper_->GetValue(), keel, unit_);
    if (check.verdict != tLimitsVerdict::kAccepted) {
        ShowError(check);
        return;
    }
    // An unchanged range writes nothing and leaves the automatic range as it is. The comparison is
    // in feet after the trip through whole units: a stored end of 10.4 feet, shown as 10 with no
    // keel offset, comes back as 10 and counts as a change.
    if (check.rangeTop != record7_.rangeStart || check.rangeBottom != record7_.rangeEnd) {
        tDataValue depth;
        GetDataValue(depth, DeviceDataIdentOf(kDataDepth, 0, 0), kDataAnyDevice);
        record7_.rangeStart = check.rangeTop;
        record7_.rangeEnd = check.rangeBottom;
        // An upper limit 5 units below the transducer gives a non-zero top, so the automatic range
        // goes off whatever the depth.
        if (!KeepsAutoRange(check, depth.value, keel, unit_)) {
            record7_.flag = 0;
            HideFishSymbols(preset_);
        }
        // Written once the range and flag are both final, and before the save and the
        // announcement, so that whoever reacts to the event finds the new range in place.
        tInterfaceSonar::SetRecord7(preset_, record7_, 0);
        SaveSettingsItem(kSonarRangeRecord, PresetItem(preset_));
        // Event 8 (the range changed) reaches the chart at once: the window covering it
        // closes without the options-changed refresh reaching it first.
        AnnounceRangeChanged();
    }
    // Reached by changed and unchanged ranges alike; a refused pair has returned above and keeps
    // the dialog open.
    Close();
}

void tWndSonarLimits::ShowError(const tLimitsCheck& refused) {
    tPopupBoxTexts texts;
    // The first label is the button reported as 1, which OnPopupResult tests as kChangeButton.
    texts.labels[0] = TextString(language, kTextDialogChange);
    texts.labels[1] = TextString(language, kTextDialogCancel);
    // Records whether the box really opened; if it did not, the dialog simply stays up with the
    // values entered.
    errorOpen_ = tWndPopupBox::Open(*this, TextString(language, kTextDialogError),
                                    LimitsErrorText(refused, unit_.unit, language), kPopupQuestionIcon, texts)
                     ? 1
                     : 0;
}

tWindow* MakeSonarLimitsWindow(const tWindowMaking& making) { return new tWndSonarLimits(making); }
