/*
 * Builds and paints a message box sized to its text. The constructors fetch the message in the
 * window's language, wrap and measure it, and derive the box, text and icon positions before the
 * window itself exists. Draw then only reads that stored layout, so nothing is measured again on a
 * repaint.
 */
#include "systemui/unknown_format/unknown_format_window.h"

#include "controls/base/layout_values.h"
#include "graphics/colors/color_ids.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "lib/text/text_table.h"
#include "windows/popup_box/popup_box.h"
#include "windows/window/window_layer.h"

#include <algorithm>

namespace {

tString MessageOf(u32 language) { return TextString(language, kTextUnknownCardFormat); }

// Low half a, high half b. The u16 casts keep a negative a from spilling its sign bits into b:
// Packed(118, 215) gives 0x00D70076.
u32 Packed(i32 a, i32 b) { return u32(u16(a)) | u32(u16(b)) << 16; }

} // namespace

// iconSize is only a switch; the arithmetic uses the fixed 31. For 200 x 40 text with an icon,
// halfIcon is 15, the box runs from (118, 215) to (362, 290), the text centres on (256, 264) and
// the icon on (138, 264).
tUnknownFormatLayout UnknownFormatBox(i32 width, i32 height, i32 iconSize) {
    tUnknownFormatLayout l;
    const i32 content = iconSize > 0 ? std::max(height, kUnknownFormatIconSize) : height;
    const i32 halfIcon = kUnknownFormatIconSize / 2;
    l.left = 233 - width / 2 - halfIcon;
    l.top = 235 - content / 2;
    l.right = 247 + width / 2 + halfIcon;
    l.bottom = 270 + content / 2;
    l.textX = (l.left + l.right) / 2 + (iconSize > 0 ? 16 : 0);
    l.textY = (l.top + l.bottom) / 2 + 12;
    l.iconX = l.textX - width / 2 - halfIcon - 3;
    l.iconY = l.textY;
    return l;
}

tUnknownFormatLayout LayOutUnknownFormat(const tString& message, i32 iconSize) {
    const i32 font = kUnknownFormatFont;
    const i32 width = kUnknownFormatWrapWidth;
    tTextSize size{};
    tString wrapped;
    // An empty message skips wrapping and leaves the size at zero, which still gives a valid small
    // box.
    if (!message.IsEmpty()) tInterfaceGraphics().WrapText(&font, &message, &width, &wrapped, &size);
    tUnknownFormatLayout l = UnknownFormatBox(size.width, size.height, iconSize);
    l.wrapped = wrapped;
    return l;
}

tWndUnknownFormat::tWndUnknownFormat(const tWindowMaking& making)
    : tWndUnknownFormat(making, MessageOf(WindowLanguage())) {}

tWndUnknownFormat::tWndUnknownFormat(const tWindowMaking& making, const tString& message)
    : tWndUnknownFormat(making, message, LayOutUnknownFormat(message, kUnknownFormatIconSize)) {}

// The base class needs position and size at construction, so the layout arrives ready-made as a
// parameter; the layout_ member is not yet initialised at that point.
tWndUnknownFormat::tWndUnknownFormat(const tWindowMaking& making, const tString& message,
                                     const tUnknownFormatLayout& layout)
    : tWindow(making.identity, Packed(layout.left, layout.top), Packed(layout.Width(), layout.Height()), 0, 0,
              making.ownerLock, making.surface, making.factory, 0),
      message_(message), layout_(layout) {
    title = TextString(language, kTextDialogError);
}

void tWndUnknownFormat::Draw() {
    tGraphicStream* s = Stream();
    if (!s) return;
    const tLayoutMetrics& m = LayoutMetrics();
    // The icon is centred on its position, kept below the title row.
    const i32 half = kUnknownFormatIconSize / 2;
    const i32 iconTop = std::max(layout_.iconY - half, layout_.top + i32(m.titleRowHeight));
    s->SetImageGroup(0);
    s->DrawImage(layout_.iconX - half, iconTop, i32(kPopupErrorIcon), false, false);
    s->SaveState();
    s->SetSchemeColor(kSlotText, kColorText);
    s->SetFont(kUnknownFormatFont);
    s->DrawText(layout_.textX, layout_.textY, kTextCentre | kTextMiddle, 0, layout_.wrapped);
    s->RestoreState();
}

tWindow* MakeUnknownFormatWindow(const tWindowMaking& making) { return new tWndUnknownFormat(making); }
