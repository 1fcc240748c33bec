// tWndFormatFlash: asks whether an unformatted card is to be formatted, opened from
// another window. It shows nothing itself but the question; on "Yes" the card is
// formatted with the next card name ("Card 7" for the counter 1007, record 75), and the
// window closes whatever the answer.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window.h"

// An identity of its own; the window factory makes nothing for it.
inline constexpr tWindowIdentity kFormatFlashWindow{1, 72};

// "Card " and the counter modulo 1000 in decimal.
tString CardVolumeName(u32 counter);
// The card counter of record 75 (0 when missing); Take stores counter + 1 and queues it
// for the flash image, giving the counter it read.
u32 ReadCardCounter();
u32 TakeCardCounter();

class tWndFormatFlash : public tWindow {
public:
    tWndFormatFlash(tWindow& parent, u16 device);

    void OnOpen() override;
    void OnPopupResult(u32 button) override;

    u16 Device() const { return device_; }

private:
    u16 device_;
};
