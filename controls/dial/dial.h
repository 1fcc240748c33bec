// tDial: an analogue gauge drawn from a gauge description (controls/gauge/). The face,
// the scale and its labels are rendered once, by SetDescription, into an image canvas of
// the dial's own; Draw copies that image and draws the needle over it (or, for a digital
// dial, the value in boxed digits). The dial takes no keys.
//
// Colour ids by the description's colour scheme (0 / 1): rim outline 2/2, face 4/10,
// inner face 2/1, needle outline 2/2, ticks 3/2, major ticks 4/3, text 3/2, text shadow
// 2/1, needle fill 3/43. A transparency of 1 or more makes ticks and text 2, the text
// shadow 1, and leaves the inner face unfilled (the window shows through it).
#pragma once

#include "controls/base/control.h"
#include "controls/dial/dial_tables.h"
#include "controls/gauge/gauge_description.h"
#include "kernel/handle.h"

struct tDialColors {
    i32 rim = 2;
    i32 face = 4;
    i32 innerFace = 2; // 0: not filled
    i32 needleOutline = 2;
    i32 ticks = 3;
    i32 majorTicks = 4;
    i32 text = 3;
    i32 textShadow = 2;
    i32 needleFill = 3;
    i32 spare[2] = {3, 3};
};

// The colour ids of a description's scheme and transparency.
tDialColors DialColors(const tGaugeDescription& d);

class tDial : public tControl {
public:
    // The dial stands at (0, 0) with the given size.
    tDial(tSize16 size, tGraphicStream& stream);
    ~tDial() override;

    u32 GetTypeId() const override { return kControlDial; }
    // At the control's own position; the needle only while the layout values' drawing
    // switch is on.
    void Draw(u8 focusedLook) override;
    // At `origin`; the needle when forceNeedle is set or the drawing switch is on.
    // Without an image (SetDescription got no canvas) only the needle is drawn.
    void Draw(tPoint16 origin, u8 forceNeedle);
    // Applies a description and renders the face and the scale into the dial's image.
    void SetDescription(const tGaugeDescription& d);
    // The dial text, the units text and "x1000" stacked on the text placement's side of
    // the centre, at the last draw origin. Draw does not call it.
    void DrawTextBlock();

    void SetValue(f32 v) { value = v; }
    bool HasImage() const { return imageStream.Get() != nullptr; }
    // The image's canvas (tests); null without one.
    tCanvas* ImageCanvas() const;

    // ---- Drawing state derived from the description ---------------------------------
    tResourceHandle image;
    tGraphicStreamRef imageStream;
    i32 arcMode = 0;
    tGaugeDescription description;
    f32 value = 0;
    i32 centreX = 0;
    i32 centreY = 0;
    tDialSizes sizes;
    tDialColors colors;
    i32 labelFont = kDefaultLabelFont;
    u8 thousands = 0;
    // The text block's lines, its top-left corner in image coordinates and its size.
    tString blockLines[3];
    i32 blockLineCount = 0;
    i32 blockX = 0;
    i32 blockY = 0;
    i32 blockWidth = 0;
    i32 blockHeight = 0;
    i32 lineHeight = 0;
    // The top-left corner of the dial's bounding box in the image; it stands at the draw
    // origin.
    tPoint16 needleOffset;
    tPoint16 drawOrigin;
    u8 tracedNoImage = 0;

    static constexpr i32 kDefaultLabelFont = 7;

private:
    void ReleaseImage();
    bool MakeImage();
    void Measure();
    void PlaceTextBlock();
    void FindNeedleOffset();
    void RenderFace();
    void RenderScale();
    void DrawNeedle(tGraphicStream& s, i32 ox, i32 oy);
    void DrawDigits(tGraphicStream& s, i32 ox, i32 oy);
    // Image coordinates of the point at radius r and the cosine-frame angle.
    void PointAt(i32 r, i32 cosineAngle, i32& x, i32& y) const;
};
