// tDial: construction, SetDescription and the rendering of the face and the scale into
// the dial's image.
#include "controls/dial/dial.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/font_by_size.h"
#include "graphics/text/text_extent.h"
#include "graphics/text/text_flags.h"
#include "kernel/interrupt.h"
#include "lib/math/trig_int.h"

#include <cmath>

namespace {

inline constexpr i32 kCircleFilledRing2 = 5;
inline constexpr i32 kCircleRing2 = 1;
inline constexpr i32 kRaisedBox = 8;
inline constexpr i32 kLineThin = 0;
inline constexpr i32 kLineTwo = 1;
inline constexpr i32 kLineFour = 3;
inline constexpr u32 kLabelFlags = kTextCentre | kTextMiddle;
// Without a bezel no face is rendered, so the labels stand on the transparent image and get a halo
// in the text shadow colour.
inline constexpr u32 kLabelFlagsNoBezel = kTextCentre | kTextMiddle | kTextHalo;
inline constexpr i32 kThousands = 1000;
inline constexpr i32 kSmallLabelFont = 14;
// The window face that controls leave in slot 5, and the text colours they leave in 1, 2.
inline constexpr i32 kLeftFace = 6;
inline constexpr i32 kLeftText = 7;
inline constexpr i32 kLeftShadow = 8;
inline constexpr i32 kDigitalFace = 6;
inline constexpr i32 kDigitalWindow = 5;
inline constexpr i32 kBandColors[kGaugeThresholdCount] = {1, 3, 4};

tTextSize TextSize(i32 font, const tString& text) {
    tTextSize size;
    tInterfaceGraphics().GetTextSize(&font, &text, &size);
    return size;
}

// Scales a radius by a 16.16 factor; the 64-bit product cannot overflow. The shift rounds down:
// radius 3 at -0.5 (-32768) gives -2, not -1.
i64 Fixed(i32 r, i32 trig) { return (i64(r) * trig) >> 16; }

// A scale angle (0° up) in the cosine frame (0° right), whatever the scale angle's size.
i32 CosineFrame(i32 scaleAngle) { return i32((i64(scaleAngle) - 90) % 360); }

} // namespace

// The defaults of tDialColors are scheme 0, and scheme 1 overrides them. Transparency comes last
// so that it wins over either scheme; it leaves the rim, face, major tick and needle colours
// alone.
tDialColors DialColors(const tGaugeDescription& d) {
    tDialColors c;
    if (d.colorScheme == 1) {
        c.face = 10;
        c.innerFace = 1;
        c.ticks = 2;
        c.majorTicks = 3;
        c.text = 2;
        c.textShadow = 1;
        c.needleFill = 43;
        c.spare[0] = 43;
        c.spare[1] = 4;
    }
    if (d.transparency >= 1) {
        c.ticks = 2;
        c.text = 2;
        c.textShadow = 1;
        c.innerFace = 0;
    }
    return c;
}

tDial::tDial(tSize16 size, tGraphicStream& s) : tControl(tPoint16{0, 0}, size, s) {}

tDial::~tDial() { ReleaseImage(); }

tCanvas* tDial::ImageCanvas() const { return imageStream ? imageStream->Canvas() : nullptr; }

void tDial::ReleaseImage() {
    // The stream draws into the canvas behind the image handle, so it is let go first.
    imageStream.Reset();
    image.Release();
}

// Replaces the image with a fully transparent canvas of the dial's size. On false the former image
// is already gone, and Draw has only the needle left to show.
bool tDial::MakeImage() {
    ReleaseImage();
    tResourceHandle handle;
    const tCanvasSize size{i16(description.dialWidth), i16(description.dialHeight)};
    const u32 mask = 0;
    const i32 kind = 0;
    const u8 bpp8 = 0;
    // The range tests come before CreateCanvas in the condition, so a side that wrapped when
    // narrowed to i16 (40000 becomes -25536) never reaches it.
    if (description.dialWidth == 0 || description.dialHeight == 0 || description.dialWidth > 32767 ||
        description.dialHeight > 32767 ||
        tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &bpp8, &handle) != 0)
        return false;
    imageStream.Assign(new tGraphicStream);
    if (!imageStream) return false;
    image = handle;
    imageStream->AttachCanvas(image);
    imageStream->SetEnabled(1);
    // Nothing of the dial covers what stays transparent.
    imageStream->SetRawColor(kSlotFill, kPixelTransparent);
    // Corners are inclusive: a width of 200 fills columns 0 to 199.
    imageStream->FillRect(0, 0, description.dialWidth - 1, description.dialHeight - 1);
    return true;
}

// Image y grows downwards, so angles run clockwise. The top of the scale is -90 here, whose sine
// of -1 puts the point r above the centre.
void tDial::PointAt(i32 r, i32 cosineAngle, i32& x, i32& y) const {
    x = i32(centreX + Fixed(r, CosDeg(cosineAngle)));
    y = i32(centreY + Fixed(r, SinDeg(cosineAngle)));
}

// Works in two passes, because the font is chosen from the radius and the final sizes depend on
// the font. The first pass assumes no label extent; the second gets half the larger side of a "20"
// in the chosen font.
void tDial::Measure() {
    const tDialSizes first = DialSizes(width, height, 0);
    const tString twenty("20");
    // From the smallest font of the label family up to a fifth of the radius.
    i32 found = kSmallLabelFont;
    // An outer radius of 100 asks with 20 and 25. Below 8 the last limit is held at 1, and when
    // the search fails the control's own font serves.
    if (FindFontBySize(kSmallLabelFont, twenty, first.outer / 5, first.outer / 4 > 1 ? first.outer / 4 : 1, found) != 0)
        found = font;
    labelFont = found;
    const tTextSize labelSize = TextSize(labelFont, twenty);
    const i32 half = (labelSize.width > labelSize.height ? labelSize.width : labelSize.height) / 2;
    sizes = DialSizes(width, height, half);
}

// Needs the radii from Measure as well as arcMode, the centre and thousands. At most three lines
// are added, which is the size of blockLines.
void tDial::PlaceTextBlock() {
    blockLineCount = 0;
    if (!description.dialText.IsEmpty()) blockLines[blockLineCount++] = description.dialText;
    if (description.showUnits && !description.unitsText.IsEmpty()) blockLines[blockLineCount++] = description.unitsText;
    if (thousands) blockLines[blockLineCount++] = tString("x1000");
    lineHeight = TextSize(font, tString("0")).height;
    blockWidth = 0;
    for (i32 i = 0; i < blockLineCount; ++i) {
        const i32 w = TextSize(font, blockLines[i]).width;
        if (w > blockWidth) blockWidth = w;
    }
    blockHeight = lineHeight * blockLineCount;
    // The side's angle on the scale (above 0°, below 180°, right 90°, left 270°).
    static constexpr i32 kSideAngle[4] = {0, 180, 90, 270};
    static constexpr i32 kSideX[4] = {0, 0, 1, -1};
    static constexpr i32 kSideY[4] = {-1, 1, 0, 0};
    // A placement outside 0 to 3 falls back to 1, below the centre.
    const i32 p = description.textPlacement >= 0 && description.textPlacement <= 3 ? description.textPlacement : 1;
    // If the scale passes the chosen side and ticks are shown, the room for text ends at textRing
    // instead of the inner radius.
    const bool crossed = DialAngleOnScale(arcMode, kSideAngle[p], description.angleStart, description.angleEnd) &&
                         description.showTicks;
    const i32 free = (crossed ? sizes.textRing : sizes.inner) - sizes.hub;
    const f64 share = blockLineCount == 1 ? 0.75 : 0.66;
    // With 60 pixels free, the middle of a single line stands 45 from the centre and that of a
    // taller block 39 (39.6 cut). No room left puts the block on the centre.
    const i32 distance = free > 0 ? i32(free * share) : 0;
    const i32 midX = centreX + kSideX[p] * distance;
    const i32 midY = centreY + kSideY[p] * distance;
    blockX = midX - blockWidth / 2;
    blockY = midY - blockHeight / 2;
}

// Finds the top-left corner of what the dial covers. With a bezel that is the corner of the outer
// circle's square; otherwise it starts at the hub and moves out to take in the arc and the text
// block, which must be placed by then.
void tDial::FindNeedleOffset() {
    const i32 r = sizes.outer;
    if (description.showBezel) {
        needleOffset = {ClampToI16(centreX - r), ClampToI16(centreY - r)};
    } else {
        i32 left = centreX - sizes.hub, top = centreY - sizes.hub;
        auto take = [&](i32 x, i32 y) {
            if (x < left) left = x;
            if (y < top) top = y;
        };
        i32 x, y;
        PointAt(r, CosineFrame(description.angleStart), x, y);
        take(x, y);
        PointAt(r, CosineFrame(description.angleEnd), x, y);
        take(x, y);
        // An arc is furthest left or up at one of its ends or at a quarter angle it crosses. From
        // 270 over the top to 90 both ends lie at centre height, and only the point at 0 moves the
        // top up by r.
        for (i32 a = 0; a < 360; a += 90) {
            if (!DialAngleOnScale(arcMode, a, description.angleStart, description.angleEnd)) continue;
            PointAt(r, a - 90, x, y);
            take(x, y);
        }
        if (blockLineCount > 0) take(blockX, blockY);
        needleOffset = {ClampToI16(left), ClampToI16(top)};
    }
    // The image is copied from the offset on: it never starts outside the image.
    if (needleOffset.x < 0) needleOffset.x = 0;
    if (needleOffset.y < 0) needleOffset.y = 0;
}

// Each step reads what earlier ones stored, so the order is fixed: sizes, then text block, then
// offset. Without a canvas these values are still set for the needle, and only the rendering is
// skipped.
void tDial::SetDescription(const tGaugeDescription& d) {
    // The geometry fields of a description never size the dial: the control does.
    description = d;
    description.bezelThickness = 0;
    description.minorTickRadius = 0;
    description.majorTickRadius = 0;
    description.needleLength = 0;
    description.needleX = 0;
    description.needleY = 0;
    colors = DialColors(description);
    arcMode = DialArcMode(description.angleStart, description.angleEnd, description.needleDirection);
    description.dialWidth = width;
    description.dialHeight = height;
    centreX = width / 2;
    centreY = height / 2;
    // From a major spacing of 1000 on, labels are divided by 1000 and the text block gains an
    // "x1000" line: 3000 reads 3.
    thousands = description.majorTickSpacing >= kThousands;
    Measure();
    PlaceTextBlock();
    FindNeedleOffset();
    tracedNoImage = 0;
    if (!MakeImage()) return;
    if (description.showBezel) RenderFace();
    // An empty or inverted value range gets no scale, but the face stays.
    if (description.valueMinimum < description.valueMaximum && description.showTicks) RenderScale();
}

// Paints from the outside in: the outer disc first, then a disc of the inner radius plus 2 over
// its middle, so the face colour remains as a band between them. Needs the stream made by
// MakeImage.
void tDial::RenderFace() {
    tGraphicStream& s = *imageStream;
    const i32 r = sizes.inner;
    s.SetSchemeColor(kSlotDraw, colors.rim);
    s.SetSchemeColor(kSlotFill, colors.face);
    s.DrawCircle(centreX, centreY, sizes.outer, kCircleFilledRing2);
    if (description.dialStyle == 1) {
        s.SetSchemeColor(kSlotFill, kDigitalFace);
        s.DrawCircle(centreX, centreY, r + 2, kCircleFilledRing2);
        s.SetSchemeColor(kSlotFill, kDigitalWindow);
        const i64 square = DialHalfChordSquare(r);
        // Tested before the root, since a negative square would give no number to round. A
        // half-width of 2 or less draws no window.
        if (square > 0) {
            const i32 w = i32(std::lround(std::sqrt(f64(square))));
            if (w > 2) s.DrawBox(centreX - w, centreY - r / 2, centreX + w, centreY + r / 2, kRaisedBox);
        }
    } else if (colors.innerFace != 0) {
        s.SetSchemeColor(kSlotFill, colors.innerFace);
        s.DrawCircle(centreX, centreY, r + 2, kCircleFilledRing2);
    } else {
        // Transparent: the ring alone; the window shows through the inner face.
        s.DrawCircle(centreX, centreY, r + 2, kCircleRing2);
    }
    s.SetSchemeColor(kSlotText, kLeftText);
    s.SetSchemeColor(kSlotTextHalo, kLeftShadow);
    s.SetSchemeColor(kSlotFill, kLeftFace);
}

// Steps from the minimum to the maximum, drawing one tick per value and a label at major ones. The
// caller has checked that the range is not empty and that there is an image.
void tDial::RenderScale() {
    tGraphicStream& s = *imageStream;
    const tGaugeDescription& d = description;
    s.SetClipRect(tRect{0, 0, i32(d.dialWidth) - 1, i32(d.dialHeight) - 1});
    // Threshold bands choose a colour and draw nothing.
    const tGaugeThresholds* sets[2] = {&d.lower, &d.upper};
    for (const tGaugeThresholds* set : sets) {
        for (i32 band = 0; band < kGaugeThresholdCount; ++band) {
            const i32 lo = set->minimum[band], hi = set->maximum[band];
            if (!set->shown[band] || lo >= hi || hi < d.valueMinimum || lo > d.valueMaximum) continue;
            s.SetSchemeColor(kSlotFill, kBandColors[band]);
        }
    }
    const i64 step = DialMinorStep(d);
    // Ticks end at the inner circle inside a bezel, or one pixel short of the outer radius without
    // one.
    const i32 outerEnd = d.showBezel ? sizes.inner : sizes.outer - 1;
    const u32 labelFlags = d.showBezel ? kLabelFlags : kLabelFlagsNoBezel;
    s.SetFont(labelFont);
    i32 count = 0;
    // The 64-bit value can step past a maximum near the i32 limit without wrapping. The loop ends
    // only because the step is above 0, which it relies on DialMinorStep for.
    for (i64 v = d.valueMinimum; v <= d.valueMaximum; v += step) {
        // The low six bits are zero at every 64th tick, so a scale with very many ticks still
        // reaches preemption points.
        if ((++count & 63) == 0) PreemptionPoint();
        const i32 angle = DialTickAngle(d, arcMode, v);
        i32 x1, y1;
        PointAt(outerEnd, angle, x1, y1);
        if (!DialIsMajor(d, v)) {
            i32 x0, y0;
            PointAt(sizes.minorTick, angle, x0, y0);
            s.SetSchemeColor(kSlotDraw, colors.ticks);
            s.DrawLine(x0, y0, x1, y1, kLineThin, true);
            continue;
        }
        i32 x0, y0;
        PointAt(sizes.majorTick, angle, x0, y0);
        s.SetSchemeColor(kSlotDraw, colors.majorTicks);
        // The wide line goes first and the narrow one over it, leaving the major tick colour as an
        // edge; in the other order it would cover the narrow line.
        s.DrawLine(x0, y0, x1, y1, kLineFour, true);
        s.SetSchemeColor(kSlotDraw, colors.ticks);
        s.DrawLine(x0, y0, x1, y1, kLineTwo, true);
        tString label;
        if (d.tickStyle == 0) {
            // Integer division drops the rest, so 2500 reads 2.
            label = tString(i32(thousands ? v / kThousands : v), false);
        } else if (const char letter = DialLetter(d, v)) {
            label = tString(letter);
        }
        // A zero letter leaves the label empty, and the major tick then stands without text.
        if (label.IsEmpty()) continue;
        i32 lx, ly;
        PointAt(sizes.label, angle, lx, ly);
        s.SetSchemeColor(kSlotText, colors.text);
        s.SetSchemeColor(kSlotTextHalo, colors.textShadow);
        s.DrawText(lx, ly, labelFlags, 0, label);
    }
    // Ends on the same slot colours as RenderFace, so the last label's colours do not stay in the
    // stream.
    s.SetSchemeColor(kSlotText, kLeftText);
    s.SetSchemeColor(kSlotTextHalo, kLeftShadow);
    s.SetSchemeColor(kSlotFill, kLeftFace);
}
