/*
 * Builds the sonar debug window from one table of controls and moves values between those controls
 * and a settings struct. CreateControls makes the controls in table order, OnOpen loads the
 * settings and shows them, and a press of Apply or Close reads the controls back and writes the
 * result. The control index ties these steps together: the same number is the table row, the
 * argument of Control() and the focus neighbour. A window whose controls were not all made shows
 * nothing and applies nothing, because the methods that would use them compare ControlCount() with
 * the table's size first.
 */
#include "sonarui/debug/sonar_debug_window.h"

#include "controls/buttons/button.h"
#include "controls/buttons/check_box.h"
#include "controls/masked_edit/char_sets.h"
#include "controls/masked_edit/number_edit.h"
#include "lib/text/text_table.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_layout.h"

namespace {

enum tDebugControlKind : u8 { kCheck, kNumber, kPush };

// One control: its kind, caption, column and row, focus neighbours (up, down, left,
// right) and, for a number edit, its range and decimals.
struct tDebugControlRow {
    tDebugControlKind kind;
    u16 caption;
    u8 column;
    u8 row;
    u16 up, down, left, right;
    i32 maximum;
    i32 decimals;
};

constexpr u32 kRows = 9;

// A row's position is its control's index, so inserting or moving a row means renumbering the
// neighbours and the indices used with Control(). Row 0, for example, goes up to 16 (Apply), down
// to 1 (burst length) and right to 3 (override ping), and names itself as its left neighbour.
constexpr tDebugControlRow kControls[kDebugControlCount] = {
    {kCheck,  kTextSonarDebugWindowShowParam,      0, 0, 16,  1,  0,  3, 0, 0},
    {kNumber, kTextSonarDebugWindowBurstLength,    0, 1,  0,  2,  1,  6, 99999, 0},
    {kNumber, kTextSonarDebugWindowPingPeriod,     0, 2,  1, 10,  2,  7, 9999, 0},
    {kCheck,  kTextSonarDebugWindowOverridePing,   1, 0, 17,  6,  0,  3, 0, 0},
    {kNumber, kTextSonarDebugWindowIntraCorr,      0, 4, 10,  9,  4,  5, 9999, 0},
    {kNumber, kTextSonarDebugWindowInterCorr,      1, 4,  8, 12,  4,  5, 9, 0},
    {kNumber, kTextSonarDebugWindowDcdcVolt,       1, 1,  3,  7,  1,  6, 99, 0},
    {kNumber, kTextSonarDebugWindowDiscrimination, 1, 2,  6,  8,  2,  7, 5, 0},
    {kCheck,  kTextSonarDebugWindowOverrideDisc,   1, 3,  7,  5, 10,  8, 0, 0},
    {kCheck,  kTextSonarDebugWindowDisableDigital, 0, 5,  4, 11,  9, 12, 0, 0},
    {kCheck,  kTextSonarDebugWindowOverridePeriod, 0, 3,  2,  4, 10,  8, 0, 0},
    {kCheck,  kTextSonarDebugWindowDigitalDepth,   0, 6,  9, 14, 11, 13, 0, 0},
    {kCheck,  kTextSonarDebugWindowFishId,         1, 5,  5, 13,  9, 12, 0, 0},
    {kCheck,  kTextSonarDebugWindowMiscBool,       1, 6, 12, 15, 11, 13, 0, 0},
    {kNumber, kTextSonarDebugWindowPingFrequency,  0, 7, 11, 16, 14, 15, 999999, 1},
    {kNumber, kTextSonarDebugWindowPaDuty,         1, 7, 13, 17, 14, 15, 100, 1},
    {kPush,   kTextDialogApply,                    0, 8, 14,  0, 16, 17, 0, 0},
    {kPush,   kTextDialogClose,                    1, 8, 15,  3, 16, 17, 0, 0},
};

// The check box of each record 16 flag.
constexpr u8 kFlagBoxes[kDebugFlagCount] = {kDebugDigitalDepthBox,   kDebugFishIdBox,   kDebugOverridePeriodBox,
                                             kDebugOverrideDiscBox,   kDebugShowParamBox, kDebugDisableDigitalBox};

// The caption's share of a number edit's width, in percent.
constexpr i32 kCaptionShare = 50;

// The table's last row, 8, holds the push buttons, so kRows - 1 = 8 counts the rows of check boxes
// and edits above it.
u16 DebugHeight() { return LayoutHeight(1, 0, kRows - 1, 0); }

} // namespace

// The size is packed with the width in the low 16 bits and the height in the high ones; the
// position is fixed at 0, whatever the making record asks for.
tWndSonarDebug::tWndSonarDebug(const tWindowMaking& making)
    : tWindow(making.identity, 0, u32(kWidth) | u32(DebugHeight()) << 16, 1, 0, making.ownerLock, making.surface,
              making.factory, 0) {}

void tWndSonarDebug::CreateControls() {
    tGraphicStream* stream = Stream();
    if (!stream) return;
    title = TextString(language, kTextSonarDebugWindowTitle);
    const tLayoutMetrics& m = LayoutMetrics();
    // Two columns share what the margins and the gap leave: with w = 400 and both metrics at 10, a
    // column is (400 - 20 - 10) / 2 = 185 wide and the second starts at x + 205, ending 10 short
    // of the edge.
    const i32 columnWidth = (w - 2 * m.margin - m.spacing) / 2;
    const i32 top = y + m.titleRowHeight + m.margin;
    for (u32 i = 0; i < kDebugControlCount; ++i) {
        const tDebugControlRow& r = kControls[i];
        tPoint16 at{i16(x + m.margin + r.column * (columnWidth + m.spacing)),
                    i16(top + r.row * (m.controlRowHeight + m.spacing))};
        tSize16 size{u16(columnWidth), m.controlRowHeight};
        tControl* made = nullptr;
        if (r.kind == kPush) {
            tRect cell;
            // Push buttons drop the grid position worked out above and take the shared button
            // row's cell, which is relative to the window. Its edges are inclusive, hence the + 1:
            // left 10 and right 109 make a width of 100.
            GetButtonRowRect(r.column, cell, w, h);
            at = {i16(x + cell.left), i16(y + cell.top)};
            size = {u16(cell.right - cell.left + 1), u16(cell.bottom - cell.top + 1)};
            made = new tButton(at, size, *stream);
        } else if (r.kind == kCheck) {
            made = new tCheckBox(at, size, *stream);
        } else if (tNumberEdit* edit = new tNumberEdit(at, size, *stream, nullptr, nullptr, 1)) {
            // A language without a character set of its own falls back to set 0.
            edit->SetCharSet(language < kMaskCharSetCount ? language : 0);
            edit->SetCaptionWidth(kCaptionShare);
            edit->SetRange(0, r.maximum, r.decimals, 0);
            made = edit;
        }
        // Stopping here leaves fewer controls than the table has, which is what the ControlCount()
        // checks look for.
        if (!made) return;
        made->SetText(TextString(language, r.caption), 0);
        if (AddControl(made) < 0) return;
    }
    // Linked in a second pass because rows name controls that come later in the table, as row 0
    // does with 16.
    for (u32 i = 0; i < kDebugControlCount; ++i) {
        const tDebugControlRow& r = kControls[i];
        SetRectEntry(i32(i), r.up, r.down, r.left, r.right);
    }
    SetFocusedControl(kDebugCloseButton);
}

void tWndSonarDebug::OnOpen() {
    // Show casts the controls without looking at them, so the complete set must exist before it
    // runs.
    if (ControlCount() != kDebugControlCount) return;
    // Kept as the base for Shown(), which needs the values that have no control.
    opened_ = LoadSonarDebugSettings();
    Show(opened_);
    // Shown, never applied.
    for (u8 i : {kDebugPingFrequencyEdit, kDebugPaDutyEdit})
        static_cast<tNumberEdit*>(Control(i))->SetFloatValue(0.0f);
}

void tWndSonarDebug::Show(const tSonarDebugSettings& s) {
    auto box = [&](u8 i, u8 on) { static_cast<tCheckBox*>(Control(i))->ticked = on ? 1 : 0; };
    auto number = [&](u8 i, i32 value) { static_cast<tNumberEdit*>(Control(i))->SetValue(value); };
    // kFlagBoxes is in the order of the record's flags, not of the table, so a flag finds its
    // check box by position there.
    for (u32 f = 0; f < kDebugFlagCount; ++f) box(kFlagBoxes[f], s.flag[f]);
    box(kDebugOverridePingBox, s.overridePing);
    box(kDebugMiscBoolBox, s.miscBool);
    number(kDebugPingPeriodEdit, i32(s.pingPeriod));
    number(kDebugDiscEdit, i32(s.discrimination));
    // Capped before the cast, since a larger u32 would turn into a negative i32.
    number(kDebugBurstLengthEdit, i32(s.burstLength > 0x7FFFFFFFu ? 0x7FFFFFFFu : s.burstLength));
    number(kDebugIntraCorrEdit, s.intraCorr);
    number(kDebugInterCorrEdit, s.interCorr);
    number(kDebugDcdcVoltEdit, s.dcdcVolt);
}

tSonarDebugSettings tWndSonarDebug::Shown() const {
    // Starting from the opened values carries the channel row, the frequency index and pingValue5
    // through unchanged.
    tSonarDebugSettings s = opened_;
    if (ControlCount() != kDebugControlCount) return s;
    auto box = [&](u8 i) -> u8 { return static_cast<tCheckBox*>(Control(i))->ticked ? 1 : 0; };
    auto number = [&](u8 i) { return static_cast<tNumberEdit*>(Control(i))->GetValue(); };
    for (u32 f = 0; f < kDebugFlagCount; ++f) s.flag[f] = box(kFlagBoxes[f]);
    s.overridePing = box(kDebugOverridePingBox);
    s.miscBool = box(kDebugMiscBoolBox);
    s.pingPeriod = u32(number(kDebugPingPeriodEdit));
    s.discrimination = u32(number(kDebugDiscEdit));
    s.burstLength = u32(number(kDebugBurstLengthEdit));
    s.intraCorr = number(kDebugIntraCorrEdit);
    s.interCorr = u16(number(kDebugInterCorrEdit));
    s.dcdcVolt = u16(number(kDebugDcdcVoltEdit));
    return s;
}

void tWndSonarDebug::Apply() {
    if (ControlCount() != kDebugControlCount) return;
    ApplySonarDebugSettings(Shown());
}

void tWndSonarDebug::OnButtonPressed(i32 index) {
    // A press that arrives while the window is closing is dropped, so the values are not written a
    // second time.
    if (Closing()) return;
    if (index == kDebugApplyButton) {
        Apply();
    } else if (index == kDebugCloseButton) {
        // Close writes the values as Apply does, and does so first, while the controls it reads
        // are still there.
        Apply();
        Close();
    }
}

tWindow* MakeSonarDebugWindow(const tWindowMaking& making) { return new tWndSonarDebug(making); }
