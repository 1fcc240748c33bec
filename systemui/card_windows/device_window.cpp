/*
 * Shows one card's name, status and use, and lets the user rename or format it. Refresh reads the
 * card from the Flash package into the controls, at opening and again after a format. Formatting
 * takes two steps: the button opens a question box and sets askingFormat_, and the answer arrives
 * in OnPopupResult, which also receives the OK of error boxes. Result codes are turned into text
 * ids, a negative id meaning that no box is shown.
 */
#include "systemui/card_windows/device_window.h"

#include "controls/text_edit/text_edit.h"
#include "lib/text/text_table.h"
#include "systemui/card_windows/card_layout.h"
#include "storage/flash/interface_flash.h"
#include "windows/popup_box/popup_box.h"

#include <cstdio>

namespace {

constexpr u16 N = 0xFFFF;

// The rows stand in the order of the control indices, and kTexts follows the same order; a row
// that moves must move in all three places.
constexpr tLayoutRow kRows[kDeviceControlCount] = {
    {kLayoutFrame,    5,   32,  351, 166, -1, N, N, N, N, {}, 1},
    {kLayoutButton,   5,   200, 174, 44,  -1, kDeviceNameEdit, N, N, kDeviceCloseButton, {}, 0},
    {kLayoutTextEdit, 15,  54,  331, 50,  -1, N, kDeviceFormatButton, N, N, {}, 0},
    {kLayoutLabel,    15,  106, 100, 22,  -1, N, N, N, N, {}, 0},
    {kLayoutLabel,    120, 106, 226, 22,  -1, N, N, N, N, {}, 0},
    {kLayoutLabel,    15,  128, 100, 22,  -1, N, N, N, N, {}, 0},
    {kLayoutLabel,    120, 128, 226, 22,  -1, N, N, N, N, {}, 0},
    {kLayoutButton,   182, 200, 174, 44,  -1, kDeviceNameEdit, N, kDeviceFormatButton, N, {}, 0},
    {kLayoutHelpText, 15,  152, 331, 42,  -1, N, N, N, N, {}, 0},
};
constexpr u16 kTexts[kDeviceControlCount] = {
    kTextDeviceFrame, kTextDeviceFormat, kTextDeviceName, kTextDeviceStatus, kNoCardText,
    kTextDeviceUsed, kNoCardText, kTextDialogClose, kTextDeviceHelp,
};

// Integer division rounds down: 361 x 249 gives x 59, y 115.
u32 Centred() { return u32((480 - kDeviceWidth) / 2) | u32((480 - kDeviceHeight) / 2) << 16; }

tString Bytes(u32 language, u64 bytes) {
    // The largest 64-bit number has 20 digits, so it fits with its terminator.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(bytes));
    tString text(digits);
    text += TextString(language, kTextDeviceBytes);
    return text;
}

} // namespace

i32 DeviceFormatErrorText(i32 result) {
    switch (result) {
    case 0: return -1;
    case 3: return kTextDeviceWriteProtected;
    case 5: return kTextDeviceNameNotLegal;
    default: return kTextDeviceFormatFailed;
    }
}

i32 DeviceRenameErrorText(i32 result) { return result == 3 ? kTextDeviceNameNotLegal : -1; }

// Presence is tested before the status, so an absent card reads as not ready whatever its status
// byte says.
tString DeviceStatusText(u32 language, u8 present, u8 status, u64 totalBytes) {
    if (!present) return TextString(language, kTextDeviceNotReady);
    if (!status) return TextString(language, kTextDeviceNotFormatted);
    return Bytes(language, totalBytes);
}

tWndDevice::tWndDevice(tWindow& parent, u16 device)
    : tWindow(parent, kDeviceWindow, Centred(), u32(kDeviceWidth) | u32(kDeviceHeight) << 16, 0, 1),
      device_(device) {}

void tWndDevice::CreateControls() {
    BuildCardLayout(*this, {kTextDeviceTitle, kRows, kTexts, kDeviceControlCount, 1, kDeviceNameEdit});
    // The lower limit of 0 lets the name be left empty.
    if (auto* edit = static_cast<tTextEdit*>(Control(kDeviceNameEdit))) edit->SetLengthLimits(0, kDeviceNameLength);
}

void tWndDevice::OnOpen() { Refresh(); }

void tWndDevice::Refresh() {
    tInterfaceFlash flash;
    tFlashDeviceInfo info;
    flash.GetDeviceRecord(device_, info);
    tString name;
    flash.GetDeviceName(device_, name);
    if (auto* edit = static_cast<tTextEdit*>(Control(kDeviceNameEdit))) edit->SetTextTrimmed(name);
    if (tControl* status = Control(kDeviceStatus))
        status->SetText(DeviceStatusText(language, info.present, info.status, info.totalBytes), 0);
    // Emptied for an absent or unformatted card, so that no earlier figure stays after a refresh.
    if (tControl* used = Control(kDeviceUsed))
        used->SetText(info.present && info.status ? Bytes(language, info.usedBytes) : tString(), 0);
    RedrawWindow();
}

void tWndDevice::OnButtonPressed(i32 index) {
    if (index == kDeviceCloseButton) {
        Close();
        return;
    }
    if (index != kDeviceFormatButton) return;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupYes);
    texts.labels[1] = TextString(language, kTextPopupNo);
    // Set before the box opens, so that the answer finds it set. It is taken back when no box
    // opened, or the OK of a later error box would pass for an answer to this question.
    askingFormat_ = 1;
    if (!tWndPopupBox::Open(*this, TextString(language, kTextCardWarningTitle),
                            TextString(language, kTextDeviceFormatWarning), kPopupQuestionIcon, texts, 2))
        askingFormat_ = 0;
}

void tWndDevice::OnPopupResult(u32 button) {
    if (!askingFormat_) return; // an error box's OK
    // Cleared before the format, whose error box answers through this same method.
    askingFormat_ = 0;
    // Button 1 is Yes, the first label; any other answer leaves the card as it is.
    if (button != 1) return;
    // Read before Refresh, which overwrites the edit with the name stored on the card.
    tString name;
    if (auto* edit = static_cast<tTextEdit*>(Control(kDeviceNameEdit))) name = edit->GetText();
    const i32 result = tPackageFlash().FormatDevice(device_, name);
    Refresh();
    ShowError(DeviceFormatErrorText(result));
}

void tWndDevice::OnInputResult(i32 index) {
    if (index != kDeviceNameEdit) return;
    auto* edit = static_cast<tTextEdit*>(Control(kDeviceNameEdit));
    if (!edit) return;
    ShowError(DeviceRenameErrorText(tPackageFlash().RenameDevice(device_, edit->GetText())));
}

void tWndDevice::ShowError(i32 textId) {
    if (textId < 0) return;
    tPopupBoxTexts texts;
    texts.labels[0] = TextString(language, kTextPopupOk);
    tWndPopupBox::Open(*this, TextString(language, kTextDialogError), TextString(language, u32(textId)),
                       kPopupErrorIcon, texts);
}
