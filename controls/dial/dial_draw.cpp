// tDial::Draw: the dial's image, the needle and the hub, or the digits of a digital dial;
// and the text block.
#include "controls/dial/dial.h"

#include "controls/base/control_drawing.h"
#include "controls/base/layout_values.h"
#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "kernel/trace.h"
#include "lib/math/trig_int.h"

namespace {

inline constexpr i32 kScreenLast = 479;
inline constexpr i32 kNeedleShape = 4; // filled in slot 5, outlined in slot 0
inline constexpr i32 kLineThree = 2;
inline constexpr i32 kCircleFilledRing1 = 4;
inline constexpr i32 kFillBox = 0;
inline constexpr i32 kHubOutline = 1;
inline constexpr i32 kHubFill = 2;
inline constexpr i32 kDigitBox = 7;
inline constexpr i32 kDigitText = 6;
inline constexpr i32 kDigitGap = 3;
inline constexpr u32 kBlockFlags = kTextCentre | kTextMiddle;
inline constexpr u32 kBlockFlagsNoBezel = kTextCentre | kTextMiddle | kTextHalo;

// Clamps to 0..479, so narrowing to i32 here and to i16 in DrawNeedle cannot lose bits: -3 becomes
// 0 and 500 becomes 479.
i32 OnScreen(i64 v) { return v < 0 ? 0 : v > kScreenLast ? kScreenLast : i32(v); }

// Takes trig as a fraction of 65536 and multiplies in 64 bits before shifting: r 100 with trig
// -32768 gives -50.
i64 Fixed(i32 r, i32 trig) { return (i64(r) * trig) >> 16; }

} // namespace

void tDial::Draw(u8) { Draw(tPoint16{left, top}, 0); }

void tDial::Draw(tPoint16 origin, u8 forceNeedle) {
    tGraphicStream* s = Stream();
    if (!enabled || !s) return;
    // Kept for DrawTextBlock, which places its lines by it. A call that returned above leaves the
    // earlier origin standing.
    drawOrigin = origin;
    // Where the dial's own pixel 0,0 would fall. The image is drawn from needleOffset on, so with
    // origin 100 and offset 20, ox is 80 and dial pixel 20 lands on 100. Needle and digits add
    // centreX and centreY to this.
    const i32 ox = origin.x - needleOffset.x;
    const i32 oy = origin.y - needleOffset.y;
    s->SaveState();
    const tRect area{origin.x, origin.y, i32(origin.x) + width - 1, i32(origin.y) + height - 1};
    if (width > 0 && height > 0 && NarrowClip(*s, area)) {
        if (tCanvas* picture = ImageCanvas()) {
            (void)picture;
            s->DrawBitmapHandle(origin.x, origin.y, image, needleOffset.x, needleOffset.y,
                                description.dialWidth - needleOffset.x, description.dialHeight - needleOffset.y,
                                true);
        } else if (!tracedNoImage) {
            // Set on the first miss, so that repeated draws do not repeat the message.
            tracedNoImage = 1;
            DbgPrintf("Dial %ix%i: no image, needle only", i32(width), i32(height));
        }
        // Digits are drawn on every pass. A needle over an image waits for forceNeedle or the
        // layout switch; when HasImage is false it is drawn regardless, so the dial still shows
        // its value.
        if (description.dialStyle != 0) {
            DrawDigits(*s, ox, oy);
        } else if (forceNeedle || ControlLayoutValues().drawSwitch || !HasImage()) {
            DrawNeedle(*s, ox, oy);
        }
    }
    s->RestoreState();
    // Set after RestoreState and outside the clip test, so these slots get the same colours
    // whether or not anything was drawn.
    s->SetSchemeColor(kSlotText, 7);
    s->SetSchemeColor(kSlotTextHalo, 8);
    s->SetSchemeColor(kSlotFill, 6);
}

void tDial::DrawNeedle(tGraphicStream& s, i32 ox, i32 oy) {
    const i32 angle = DialNeedleAngle(description, arcMode, value);
    const i32 c = CosDeg(angle), sn = SinDeg(angle);
    const i64 cx = i64(ox) + centreX, cy = i64(oy) + centreY;
    // At angle 90 the sine is 1 and the cosine 0, which puts the tip this many pixels right of the
    // centre and level with it.
    const i32 length = sizes.needleLength;
    // The tip at the angle (0 up, clockwise), the base across the hub.
    const i64 tipX = cx + Fixed(length, sn), tipY = cy - Fixed(length, c);
    s.SetSchemeColor(kSlotDraw, colors.needleOutline);
    s.SetSchemeColor(kSlotFill, colors.needleFill);
    if (description.needleType == 0) {
        const i32 w = sizes.needleHalfWidth;
        // The tip, then the two base corners at right angles to the needle. At angle 90 with w 5
        // the corners are 5 pixels below and 5 above the centre.
        const i16 points[6] = {
            i16(OnScreen(tipX)),
            i16(OnScreen(tipY)),
            i16(OnScreen(cx + Fixed(w, c))),
            i16(OnScreen(cy + Fixed(w, sn))),
            i16(OnScreen(cx - Fixed(w, c))),
            i16(OnScreen(cy - Fixed(w, sn))),
        };
        const i16 origin[2] = {0, 0};
        s.DrawRotatedShape(points, kNeedleShape, 0, 0, origin);
    } else {
        // A line takes its colour from the draw slot, so the fill colour replaces the outline
        // colour set above.
        s.SetSchemeColor(kSlotDraw, colors.needleFill);
        s.DrawLine(OnScreen(cx), OnScreen(cy), OnScreen(tipX), OnScreen(tipY), kLineThree, true);
    }
    // The hub comes last so that it covers the needle's base.
    s.SetSchemeColor(kSlotDraw, kHubOutline);
    s.SetSchemeColor(kSlotFill, kHubFill);
    s.DrawCircle(OnScreen(cx), OnScreen(cy), sizes.hub, kCircleFilledRing1);
    s.SetSchemeColor(kSlotDraw, 7);
    s.SetSchemeColor(kSlotFill, 6);
}

void tDial::DrawDigits(tGraphicStream& s, i32 ox, i32 oy) {
    tString digits(f64(value), 7, i16(0), '0');
    tTextSize digit;
    const tString zero("0");
    i32 f = font;
    tInterfaceGraphics().GetTextSize(&f, &zero, &digit);
    // n digits take pitch * n - kDigitGap pixels, as no gap follows the last one. While that is
    // too wide, the leading digit goes: with digits 10 wide, seven need 88 pixels, so a dial 80
    // wide keeps the last six, which need 75.
    const i32 pitch = digit.width + kDigitGap;
    while (digits.Length() > 0 && i64(pitch) * digits.Length() - kDigitGap > width) digits.Delete(0, 0);
    const i32 n = digits.Length();
    // Not even one digit fits; leaving here keeps the font and the colour slots untouched.
    if (n == 0) return;
    const i32 total = pitch * n - kDigitGap;
    i32 x = ox + centreX - total / 2;
    const i32 y = oy + centreY - digit.height / 2;
    s.SetFont(font);
    s.SetSchemeColor(kSlotFill, kDigitBox);
    s.SetSchemeColor(kSlotText, kDigitText);
    for (i32 i = 0; i < n; ++i, x += pitch) {
        s.DrawBox(x, y, x + digit.width - 1, y + digit.height - 1, kFillBox);
        s.DrawText(x + digit.width / 2, y + digit.height / 2, kTextCentre | kTextMiddle, 0,
                   digits.Mid(i, i));
    }
    s.SetSchemeColor(kSlotText, 7);
    s.SetSchemeColor(kSlotFill, 6);
}

// Uses the origin stored by the last Draw that got past its checks, so Draw has to run first for
// the text to follow the dial.
void tDial::DrawTextBlock() {
    tGraphicStream* s = Stream();
    if (!enabled || !s || blockLineCount == 0) return;
    const i32 ox = drawOrigin.x - needleOffset.x;
    const i32 oy = drawOrigin.y - needleOffset.y;
    s->SaveState();
    const tRect area{drawOrigin.x, drawOrigin.y, i32(drawOrigin.x) + width - 1, i32(drawOrigin.y) + height - 1};
    if (width > 0 && height > 0 && NarrowClip(*s, area)) {
        s->SetFont(font);
        s->SetSchemeColor(kSlotText, colors.text);
        s->SetSchemeColor(kSlotTextHalo, colors.textShadow);
        // Without a bezel the lines get a halo, drawn in the shadow colour set above.
        const u32 flags = description.showBezel ? kBlockFlags : kBlockFlagsNoBezel;
        for (i32 i = 0; i < blockLineCount; ++i) {
            s->DrawText(ox + blockX + blockWidth / 2, oy + blockY + i * lineHeight + lineHeight / 2, flags, 0,
                        blockLines[i]);
        }
    }
    s->RestoreState();
    s->SetSchemeColor(kSlotText, 7);
    s->SetSchemeColor(kSlotTextHalo, 8);
}
