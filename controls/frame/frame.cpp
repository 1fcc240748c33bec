#include "controls/frame/frame.h"

#include "controls/base/control_drawing.h"
#include "graphics/canvas/canvas.h"
#include "graphics/colors/color_ids.h"
#include "graphics/text/text_flags.h"

namespace {
constexpr i32 kCutCorners = 36;
constexpr i32 kEtched = 12;
constexpr i32 kFill = 0;
} // namespace

tFrame::tFrame(tPoint16 topLeft, tSize16 size, tGraphicStream& s) : tControl(topLeft, size, s) {}

void tFrame::Draw(u8) {
    if (!enabled || !stream) return;
    tGraphicStream& s = *stream;
    // Only the clip is put back afterwards: the fill colour and the font stay as the
    // caption left them.
    tRect kept;
    s.GetClipRect(&kept);
    if (!NarrowClip(s, tRect{left, top, right, bottom})) return;
    if (textWidth > 0) {
        // The cut applies to this drawing only: the caption shows whole again once the
        // frame is wide enough.
        i32 captionWidth = textWidth;
        if (captionWidth + 8 >= i32(width)) captionWidth = i32(width) - 9 < 0 ? 0 : i32(width) - 9;
        const u32 flags = active ? kTextRaise : kTextRaise | kTextShadow;
        const i32 lineY = top + textHeight / 2;
        s.DrawBox(left, lineY, right, bottom, kCutCorners);
        s.SetSchemeColor(i32(kSlotFill), kColorWindowBack);
        s.DrawBox(left + 5, lineY, left + captionWidth + 11, lineY + 2, kFill);
        s.SetFont(font);
        if (NarrowClip(s, tRect{left + 8, top, left + 8 + captionWidth, bottom}))
            s.DrawText(left + 8, top + 1, flags, 0, text);
    } else {
        s.DrawBox(left, top, right, bottom, framed ? kCutCorners : kEtched);
    }
    s.SetClipRect(kept);
}
