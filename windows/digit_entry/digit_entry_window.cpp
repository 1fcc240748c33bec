/*
 * Edits a depth held in feet as a number in the depth unit of the settings. The constructor fixes
 * the unit, the factor and the largest value accepted, which the controls and the key handlers
 * then share. Enter measures the shown value against that limit and either hands it back in feet
 * or opens an error box, whose result brings the edit back. Exit closes without calling the
 * requester.
 */
#include "windows/digit_entry/digit_entry_window.h"

#include "controls/labels/help_text.h"
#include "controls/labels/label.h"
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/number_edit.h"
#include "host/identity/model.h"
#include "lib/text/text_table.h"
#include "lib/settings/units.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"

#include <cmath>

namespace {

// Where the model names no deepest range.
constexpr f32 kFallbackMaxFeet = 1000.0f;
constexpr u16 kUnitWidth = 40;
constexpr u16 kHelpHeight = 56;

u32 PackedSize() { return u32(tWndDigitEntry::kWidth) | u32(tWndDigitEntry::kHeight) << 16; }

// A unit other than fathoms or metres reads as feet, so an unexpected stored choice still gets a
// name.
u16 UnitShortName(i32 unit) {
    switch (unit) {
    case kDepthFathoms: return kTextDepthFathomsShort;
    case kDepthMetres: return kTextDepthMetersShort;
    default: return kTextDepthFeetShort;
    }
}

} // namespace

f32 DigitEntryModelMaxFeet() {
    const u16 range = GetProductMaxRange();
    return range > 0 ? f32(range) : kFallbackMaxFeet;
}

tWndDigitEntry::tWndDigitEntry(tWindow& parent, const tDigitEntryRequest& request)
    : tWindow(parent, kDigitEntryIdentity, 0, PackedSize(), 1, 1), request_(request) {
    Init();
}

void tWndDigitEntry::Init() {
    title = request_.title;
    UnitsSettings units;
    LoadUnitsSettings(units);
    depthUnit_ = units.choice[kUnitsDepth];
    factor_ = DisplayDepthFactor(units);
    // A maximum of 0 or less in the request falls back to the model's. The limit is then cut down
    // to whole tenths: 100 ft with a factor of 0.3048 is 30.48, shown as at most 30.4. The added
    // 1e-6 keeps a product that lands just under a whole tenth from losing that tenth.
    const f32 maxFeet = request_.maxFeet > 0 ? request_.maxFeet : DigitEntryModelMaxFeet();
    // The largest value the edit can show that is not beyond the maximum.
    shownMaximum_ = f32(std::floor(f64(maxFeet) * factor_ * 10.0 + 1e-6) / 10.0);
}

void tWndDigitEntry::CreateControls() {
    tGraphicStream* stream = Stream();
    // Without a stream edit_ stays null, which is why the other methods test it.
    if (!stream) return;
    const tLayoutMetrics& m = LayoutMetrics();
    const i16 left = i16(x + m.margin);
    const i16 top = i16(y + m.titleRowHeight + m.margin);
    // Leaves room on the same row for the spacing and the unit label, which ends at the right
    // margin.
    const u16 editWidth = u16(w - 2 * m.margin - m.spacing - kUnitWidth);
    const u16 rowHeight = m.controlRowHeight;

    tNumberEdit* edit = new tNumberEdit({left, top}, {editWidth, rowHeight}, *stream, nullptr, nullptr, 0);
    if (!edit) return;
    edit->SetCharSet(language < kMaskCharSetCount ? language : 0);
    // The range is wider than shownMaximum_, so a value that is too large can be entered and is
    // refused in OnEnterKey.
    edit->SetRange(0, kEditMaximum, kDecimals, 0);
    edit->SetFloatValue(f32(f64(request_.feet) * factor_));
    if (AddControl(edit) < 0) return;
    edit_ = edit;
    // The edit's own help lines, shown for as long as the window is open (the window owns
    // the label: the edit is not given it).
    if (tHelpText* help = new tHelpText({left, i16(top + rowHeight + m.spacing)}, {u16(w - 2 * m.margin), kHelpHeight},
                                        *stream)) {
        tString lines = TextString(language, kTextNumberEditHelpMove);
        lines.Append(u16('\n'));
        lines += TextString(language, kTextNumberEditHelpAdjust);
        help->SetText(lines, 0);
        AddControl(help);
    }
    if (tLabel* unit = new tLabel({i16(left + editWidth + m.spacing), top}, {kUnitWidth, rowHeight}, *stream)) {
        unit->alignment = kLabelMiddleLeft;
        unit->SetText(TextString(language, UnitShortName(depthUnit_)), 0);
        AddControl(unit);
    }
    EnableNavigation();
    SetFocusedControl(0);
}

void tWndDigitEntry::OnOpen() {
    if (edit_) edit_->SetEditMode(1);
}

f32 tWndDigitEntry::ShownValue() const { return edit_ ? edit_->GetFloatValue() : 0.0f; }

void tWndDigitEntry::OnEnterKey(u8 pressed) {
    // Acts on the release; the Closing test keeps a further Enter from accepting twice.
    if (pressed || Closing() || !edit_) return;
    if (edit_->editMode) edit_->SetEditMode(0);
    const f32 shown = edit_->GetFloatValue();
    // The tolerance absorbs f32 rounding yet is far below one step of 0.1: with a limit of 30.4,
    // 30.4 passes and 30.5 is refused.
    if (shown > shownMaximum_ + 1e-3f) {
        ShowTooLarge();
        RedrawWindow();
        return;
    }
    const f32 feet = f32(f64(shown) / factor_);
    accepted_ = 1;
    // request_ is still read after this call, so the window object must outlive the handler.
    Close();
    if (request_.accept) request_.accept(feet, request_.word);
}

void tWndDigitEntry::OnExitKey(u8 pressed) {
    if (pressed || Closing()) return;
    if (edit_ && edit_->editMode) edit_->CancelEdit();
    Close();
}

// The menus' MENU would open over a window that is about to go: taken and ignored.
void tWndDigitEntry::OnMenuKey(u8 pressed) {
    if (pressed) KeyFlutterOnce();
}

void tWndDigitEntry::OnPopupResult(u32) {
    // Cleared before RedrawWindow, since Redraw draws nothing while it is set.
    boxOpen_ = 0;
    // Back to editing the refused value.
    if (edit_ && !Closing()) {
        edit_->SetEditMode(1);
        RedrawWindow();
    }
}

bool OpenDigitEntry(tWindow& parent, const tDigitEntryRequest& request) {
    tWndDigitEntry* made = new tWndDigitEntry(parent, request);
    if (!made) return false;
    // Without a handle nobody holds it.
    if (made->HandleId().slot < 0) {
        DeleteResourceObject(made);
        return false;
    }
    return true;
}

void tWndDigitEntry::ShowTooLarge() {
    tPopupBoxTexts texts;
    boxOpen_ = tWndPopupBox::Open(*this, title, TextString(language, kTextValueTooLarge), kPopupErrorIcon, texts);
}

void tWndDigitEntry::Redraw() {
    if (!boxOpen_) tWindow::Redraw();
}

// Uses the same factor and unit names as the window, so a row and its editor agree.
tString DigitEntryValueText(f32 feet, const UnitsSettings& units, u32 language) {
    tString text(f64(feet) * DisplayDepthFactor(units), 1);
    text.Append(' ');
    text += TextString(language, UnitShortName(units.choice[kUnitsDepth]));
    return text;
}
