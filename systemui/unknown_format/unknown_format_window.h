// tWndUnknownFormat, window (1, 21): the "Error" box the unit shows when a card was put in
// whose format it does not know. An error icon beside the message, no controls; Exit
// closes it.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window.h"
#include "windows/window/window_making.h"

inline constexpr tWindowIdentity kUnknownFormatWindow{1, 21};

// The box around a message wrapped into 240 pixels, centred on (240, 252).
struct tUnknownFormatLayout {
    i32 left = 0, top = 0, right = 0, bottom = 0;
    // The message's centre and the icon's centre.
    i32 textX = 0, textY = 0;
    i32 iconX = 0, iconY = 0;
    tString wrapped;

    i32 Width() const { return right - left + 1; }
    i32 Height() const { return bottom - top + 1; }
};

inline constexpr i32 kUnknownFormatWrapWidth = 240;
inline constexpr i32 kUnknownFormatIconSize = 31;
inline constexpr i32 kUnknownFormatFont = 15;

// The box of a message whose wrapped text is `width` x `height` pixels; iconSize 0 leaves
// the icon out.
tUnknownFormatLayout UnknownFormatBox(i32 width, i32 height, i32 iconSize);
// The message wrapped in font 15, and its box.
tUnknownFormatLayout LayOutUnknownFormat(const tString& message, i32 iconSize);

class tWndUnknownFormat : public tWindow {
public:
    explicit tWndUnknownFormat(const tWindowMaking& making);

    void Draw() override;

    const tString& Message() const { return message_; }

private:
    tWndUnknownFormat(const tWindowMaking& making, const tString& message);
    tWndUnknownFormat(const tWindowMaking& making, const tString& message, const tUnknownFormatLayout& layout);

    tString message_;
    tUnknownFormatLayout layout_;
};

tWindow* MakeUnknownFormatWindow(const tWindowMaking& making);
