// tWndDevice: one card, opened from another window: its name (edited on the keyboard,
// which renames the card), its status and use, and a button that formats it after a
// warning.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window.h"

// An identity of its own; the window factory makes nothing for it.
inline constexpr tWindowIdentity kDeviceWindow{1, 71};

enum : i32 {
    kDeviceFrame = 0,
    kDeviceFormatButton = 1,
    kDeviceNameEdit = 2,
    kDeviceStatusLabel = 3,
    kDeviceStatus = 4,
    kDeviceUsedLabel = 5,
    kDeviceUsed = 6,
    kDeviceCloseButton = 7,
    kDeviceHelp = 8,
    kDeviceControlCount = 9,
};

inline constexpr i32 kDeviceWidth = 361;
inline constexpr i32 kDeviceHeight = 249;
inline constexpr i32 kDeviceNameLength = 11;

// The error box's text id of a format's result (-1: done, no box) and of a rename's.
i32 DeviceFormatErrorText(i32 result);
i32 DeviceRenameErrorText(i32 result);
// The status line of a card: not ready, not formatted, or its size in bytes.
tString DeviceStatusText(u32 language, u8 present, u8 status, u64 totalBytes);

class tWndDevice : public tWindow {
public:
    tWndDevice(tWindow& parent, u16 device);

    void CreateControls() override;
    void OnOpen() override;
    void OnButtonPressed(i32 index) override;
    void OnInputResult(i32 index) override;
    void OnPopupResult(u32 button) override;

    // Reads the card's state and name into the controls.
    void Refresh();
    u16 Device() const { return device_; }

private:
    void ShowError(i32 textId);

    u16 device_;
    u8 askingFormat_ = 0;
};
