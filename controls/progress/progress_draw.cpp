// tProgress::Draw and the painters of its three styles.
#include "controls/progress/progress.h"

#include "controls/base/control_drawing.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/font_family.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"

namespace {

inline constexpr i32 kScreenLast = 479;
inline constexpr i32 kSunkenBox = 4;
inline constexpr i32 kRaisedBox = 8;
inline constexpr i32 kFillBox = 0;
inline constexpr i32 kFrameInset = 5;
inline constexpr i32 kBackInset = 2;
inline constexpr i32 kTextGap = 2;
inline constexpr i32 kSegmentGap = 3;
inline constexpr i32 kTickCount = 10;
inline constexpr i32 kTickLength = 6;
inline constexpr i32 kPointerLength = 10;

// Limits one coordinate, x or y, to 0..479: -5 becomes 0 and 500 becomes 479.
i32 OnScreen(i32 v) {
    return v < 0 ? 0 : v > kScreenLast ? kScreenLast : v;
}

bool Vertical(i32 direction) {
    return direction == kProgressBottomToTop || direction == kProgressTopToBottom;
}

// Directions outside 0..3 fill from the left.
i32 KnownDirection(i32 direction) {
    return direction >= kProgressLeftToRight && direction <= kProgressRightToLeft
               ? direction
               : kProgressLeftToRight;
}

} // namespace

// Works from the outside in: the caption and an outer value text each take their height plus a gap
// from areaTop or areaBottom, and the frame, raised box and bar share what remains. With no texts
// and a frame, a control spanning 0..99 gives a bar of 7..92: 5 pixels for the frame, then 2 for
// the raised box.
void tProgress::Draw(u8) {
    tGraphicStream* s = Stream();
    if (!enabled || !s) return;
    i32 areaTop = top;
    i32 areaBottom = bottom;

    if (showCaption && !text.IsEmpty()) {
        const u32 effects = (active ? 0u : kTextShadow) | (captionFirstPass ? kTextHalo : 0u);
        s->SetFont(font);
        s->SetSchemeColor(kSlotText, kColorText);
        if (captionPlacement == kProgressBelow) {
            s->DrawText(right - width / 2, bottom, kTextBottom | kTextCentre | effects, 0, text);
            areaBottom -= textHeight + kTextGap;
        } else {
            s->DrawText(left + width / 2, top, kTextRaise | kTextCentre | effects, 0, text);
            areaTop += textHeight + kTextGap;
        }
    }

    // The inside placement is left to the style painters, since its position depends on the bar
    // and, for the pointer, on percent.
    if (showValueText &&
        (valueTextPlacement == kProgressAbove || valueTextPlacement == kProgressBelow)) {
        const tString valueText = ValueText();
        tTextSize size;
        tInterfaceGraphics().GetTextSize(&valueFont, &valueText, &size);
        // The whole line, descent included, so that a text below ends at the bottom.
        const i32 lineHeight = size.height;
        s->SetFont(valueFont);
        s->SetSchemeColor(kSlotText, kColorText);
        s->SetSchemeColor(kSlotTextHalo, kColorBarShadow);
        if (valueTextPlacement == kProgressAbove) {
            s->DrawText(left + width / 2, areaTop, kTextHalo | kTextCentre, 0, valueText);
            areaTop += lineHeight + kTextGap;
        } else {
            // margin is what a caption below has already taken, so the value text stands above it.
            // With a 12-pixel caption margin is 14; a 16-pixel line then starts 30 above bottom,
            // and areaBottom ends 32 above it.
            const i32 margin = bottom - areaBottom;
            s->DrawText(left + width / 2, bottom - lineHeight - margin, kTextHalo | kTextCentre, 0,
                        valueText);
            areaBottom -= lineHeight + kTextGap;
        }
    }

    tBar bar{left, areaTop, right, areaBottom};
    s->SetSchemeColor(kSlotFill, kColorWindowBack);
    if (framed) {
        s->DrawBox(OnScreen(bar.left), OnScreen(bar.top), OnScreen(bar.right), OnScreen(bar.bottom),
                   kSunkenBox);
        bar = {bar.left + kFrameInset, bar.top + kFrameInset, bar.right - kFrameInset,
               bar.bottom - kFrameInset};
    }

    s->SetSchemeColor(kSlotFill, backColour);
    // The raised box draws its inner columns one in from each side: under 2 pixels wide
    // they would stand outside the bar, so such a bar has no box.
    if (bar.right - bar.left + 1 >= 2) {
        // Texts and frame can use up the whole height; the box then gets four rows from bar.top
        // instead of crossed corners.
        if (bar.bottom < bar.top) {
            s->DrawBox(bar.left, bar.top, bar.right, bar.top + 3, kRaisedBox);
        } else {
            s->DrawBox(bar.left, bar.top, bar.right, bar.bottom, kRaisedBox);
        }
    }
    bar = {bar.left + kBackInset, bar.top + kBackInset, bar.right - kBackInset,
           bar.bottom - kBackInset};
    // A bar thinner than its insets has crossed edges here. Both go to the midpoint, so 12 and 10
    // become 11 and 11, and the painters can count on a span of at least 1.
    if (bar.top > bar.bottom) bar.top = bar.bottom = (bar.top + bar.bottom) >> 1;
    if (bar.left > bar.right) bar.left = bar.right = (bar.left + bar.right) >> 1;
    barRect = {ClampToI16(bar.left), ClampToI16(bar.top), ClampToI16(bar.right),
               ClampToI16(bar.bottom)};

    // A negative percent leaves only the background. An inside value text goes too, since the
    // painters draw it.
    if (percent >= 0) {
        const i32 color = BandColor();
        switch (barStyle) {
        case kProgressSolid:
            DrawSolid(bar, color);
            break;
        case kProgressSegments:
            DrawSegments(bar, color);
            break;
        case kProgressPointer:
            DrawPointer(bar, color);
            break;
        default:
            break;
        }
    }

    s->SetSchemeColor(kSlotFill, kColorWindowBack);
    s->SetSchemeColor(kSlotText, kColorText);
}

// Steps down from valueFont, measuring each time, until the text fits both limits or SmallerFontId
// returns a negative id.
void tProgress::DrawValueTextInside(i32 x, i32 y, i32 maxWidth, i32 maxHeight, const tBar& inside) {
    tGraphicStream* s = Stream();
    const tString valueText = ValueText();
    i32 fontId = valueFont;
    for (;;) {
        tTextSize size;
        tInterfaceGraphics().GetTextSize(&fontId, &valueText, &size);
        const i32 smaller = SmallerFontId(fontId);
        if ((size.width <= maxWidth && size.height <= maxHeight) || smaller < 0) break;
        fontId = smaller;
    }
    s->SetFont(fontId);
    s->SetSchemeColor(kSlotText, kColorText);
    s->SetSchemeColor(kSlotTextHalo, kColorBarShadow);
    // Even the smallest font may be too large: the text stays inside the bar.
    s->SaveState();
    // The text is skipped when NarrowClip returns false. RestoreState runs either way, so the
    // narrowed clip does not reach later drawing.
    if (NarrowClip(*s, tRect{inside.left, inside.top, inside.right, inside.bottom}))
        s->DrawText(x, y, kTextSizeMiddle | kTextHalo | kTextCentre, 0, valueText);
    s->RestoreState();
}

// Both offsets are inclusive. For a bar 10..109 and offsets 0..24, left to right gives 10..34 and
// right to left gives 85..109.
tProgress::tBar tProgress::PartAlong(const tBar& bar, i32 dir, i32 from, i32 to) {
    tBar part = bar;
    switch (dir) {
    case kProgressBottomToTop:
        part.top = bar.bottom - to, part.bottom = bar.bottom - from;
        break;
    case kProgressTopToBottom:
        part.top = bar.top + from, part.bottom = bar.top + to;
        break;
    case kProgressRightToLeft:
        part.left = bar.right - to, part.right = bar.right - from;
        break;
    default:
        part.left = bar.left + from, part.right = bar.left + to;
        break;
    }
    return part;
}

// Fills one box from the starting side, then puts the inside value text over it. The text is
// fitted to the whole bar, so it shows even at 0 percent.
void tProgress::DrawSolid(const tBar& bar, i32 color) {
    tGraphicStream* s = Stream();
    const i32 dir = KnownDirection(direction);
    const i32 span = Vertical(dir) ? bar.bottom - bar.top + 1 : bar.right - bar.left + 1;
    const i32 fill = FillLength(span);
    if (fill > 0) {
        // The ends are inclusive, hence fill - 1; a fill of zero never gets here.
        const tBar part = PartAlong(bar, dir, 0, fill - 1);
        s->SetSchemeColor(kSlotFill, color);
        s->DrawBox(OnScreen(part.left), OnScreen(part.top), OnScreen(part.right),
                   OnScreen(part.bottom), kFillBox);
    }
    if (showValueText && valueTextPlacement == kProgressInside) {
        DrawValueTextInside((bar.left + bar.right) >> 1, (bar.top + bar.bottom) >> 1,
                            bar.right - bar.left + 1, bar.bottom - bar.top + 1, bar);
    }
}

void tProgress::DrawSegments(const tBar& bar, i32 color) {
    tGraphicStream* s = Stream();
    const i32 dir = KnownDirection(direction);
    const bool vertical = Vertical(dir);
    const i32 span = vertical ? bar.bottom - bar.top + 1 : bar.right - bar.left + 1;
    // No segments, or segments under one pixel long, leave the background alone.
    const i32 length = segments > 0 ? (span - kSegmentGap * segments + kSegmentGap) / segments : 0;
    // The length above adds one gap back because n segments have n - 1 gaps between them. A span
    // of 103 with 20 segments gives length 46 / 20 = 2; at 50 percent FillLength is 51, and 51 / 5
    // lights 10. A step reached only in part stays dark.
    const i32 lit = length >= 1 ? FillLength(span) / (length + kSegmentGap) : 0;
    s->SetSchemeColor(kSlotFill, color);
    for (i32 i = 0; i < lit; ++i) {
        const i32 from = kSegmentGap + i * (length + kSegmentGap);
        const i32 to = from + length - 1;
        // Across the bar each segment stands the gap inside it.
        tBar seg = PartAlong(bar, dir, from, to);
        if (vertical) {
            seg.left = bar.left + kSegmentGap, seg.right = bar.right - kSegmentGap;
        } else {
            seg.top = bar.top + kSegmentGap, seg.bottom = bar.bottom - kSegmentGap;
        }
        s->DrawBox(seg.left, seg.top, seg.right, seg.bottom, kFillBox);
    }
    if (showValueText && valueTextPlacement == kProgressInside) {
        DrawValueTextInside((bar.left + bar.right) >> 1, (bar.top + bar.bottom) >> 1,
                            bar.right - bar.left + 1, bar.bottom - bar.top + 1, bar);
    }
}

// Draws ticks along both edges in barColour, then the pointer in the band colour. Draw lets no
// negative percent through, so only the upper end is limited here.
void tProgress::DrawPointer(const tBar& bar, i32 color) {
    tGraphicStream* s = Stream();
    const i32 dir = KnownDirection(direction);
    const bool vertical = Vertical(dir);
    const i32 span = vertical ? bar.bottom - bar.top + 1 : bar.right - bar.left + 1;
    // Positions along the bar count from the start side: `Along` turns one into a pixel.
    const bool fromEnd = dir == kProgressBottomToTop || dir == kProgressRightToLeft;
    const i32 first = vertical ? bar.top : bar.left;
    const i32 last = vertical ? bar.bottom : bar.right;
    auto along = [&](i32 offset) { return fromEnd ? last - offset : first + offset; };

    s->SetSchemeColor(kSlotDraw, barColour);
    // Eleven parts give ten ticks with none at the far end: a span of 110 puts them at offsets 10,
    // 20 and so on to 100.
    const i32 spacing = span / 11;
    for (i32 i = 1; i <= kTickCount; ++i) {
        const i32 p = along(i * spacing);
        if (vertical) {
            s->DrawHLine(bar.left + 1, p, bar.left + kTickLength);
            s->DrawHLine(bar.right - kTickLength, p, bar.right - 1);
        } else {
            s->DrawVLine(p, bar.top + 1, bar.top + kTickLength);
            s->DrawVLine(p, bar.bottom - kTickLength, bar.bottom - 1);
        }
    }

    i32 length = kPointerLength;
    // With a value text shown, in any placement, a long bar gets a pointer of a tenth of its span:
    // 200 gives 20.
    if (showValueText && span / 10 >= kPointerLength) length = span / 10;
    const i32 shown = percent > 100 ? 100 : percent;
    // The centre travels span - length pixels, so the pointer reaches both ends exactly. With span
    // 200 and length 20, 0 percent gives offsets 0..19, 50 percent 90..109 and 100 percent
    // 180..199.
    const i32 centre = length / 2 + i32(i64(span - length) * shown / 100);
    // The pointer's offsets, kept inside the bar.
    i32 from = centre - length / 2;
    i32 to = from + length - 1;
    // The limits matter when the bar is shorter than the pointer: span 5 and length 10 at 0
    // percent give 0..9, cut to 0..4.
    if (from < 0) from = 0;
    if (to > span - 1) to = span - 1;
    if (from > to) return;
    const i32 a = along(from);
    const i32 b = along(to);
    // Counting from the far side makes a the larger coordinate, so the two are put in order for
    // the box.
    const i32 lo = a < b ? a : b;
    const i32 hi = a < b ? b : a;
    s->SetSchemeColor(kSlotFill, color);
    if (vertical) {
        s->DrawBox(OnScreen(bar.left), OnScreen(lo), OnScreen(bar.right), OnScreen(hi), kSunkenBox);
    } else {
        s->DrawBox(OnScreen(lo), OnScreen(bar.top), OnScreen(hi), OnScreen(bar.bottom), kSunkenBox);
    }
    if (showValueText && valueTextPlacement == kProgressInside) {
        // The text moves with the pointer and its font is chosen to fit it, but the clip is the
        // whole bar, so a text too wide in the smallest font can pass the pointer's sides.
        const i32 mid = (lo + hi) >> 1;
        if (vertical) {
            DrawValueTextInside((bar.left + bar.right) >> 1, mid, bar.right - bar.left + 1,
                                hi - lo + 1, bar);
        } else {
            DrawValueTextInside(mid, (bar.top + bar.bottom) >> 1, hi - lo + 1,
                                bar.bottom - bar.top + 1, bar);
        }
    }
}
