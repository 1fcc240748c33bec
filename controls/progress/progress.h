// tProgress: a value between a minimum and a maximum shown as a solid bar, a row of
// segments or a pointer on a scale, with an optional caption and value text (the value
// in decimal and `units`). The bar takes colour id 43 or 11 while the value lies in band 3
// or band 2 of either threshold set. It takes no keys.
#pragma once

#include "controls/base/control.h"
#include "graphics/colors/color_ids.h"

enum tProgressStyle : i32 {
    kProgressSolid = 0,
    kProgressSegments = 1,
    kProgressPointer = 2,
};

enum tProgressDirection : i32 {
    kProgressLeftToRight = 0,
    kProgressBottomToTop = 1,
    kProgressTopToBottom = 2,
    kProgressRightToLeft = 3,
};

// Where the caption and the value text go.
enum tProgressPlacement : i32 {
    kProgressAbove = 0,
    kProgressBelow = 1,
    kProgressInside = 2, // value text only
};

// A threshold band: the values minimum..maximum, inclusive, while `on`.
struct tProgressBand {
    u8 on = 0;
    i32 minimum = 0;
    i32 maximum = 0;

    bool Holds(i32 v) const { return on && v >= minimum && v <= maximum; }
};

inline constexpr i32 kProgressBandCount = 3;

class tProgress : public tControl {
public:
    tProgress(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlProgress; }
    // Caption, value text, frame, background and the style's bar; nothing while disabled.
    void Draw(u8 focusedLook) override;
    // The base's fitting; a caption then widens the control to at least its width.
    void SetText(const tString& text, u8 fitFont) override;

    // Below `maximum` (at most maximum - 1); above `minimum` (at least minimum + 1).
    void SetMinimum(i32 v);
    void SetMaximum(i32 v);
    void SetBarStyle(i32 style) { barStyle = style; }
    // Moves the control to topLeft (same size), clips to it and draws.
    void DrawAt(u8 focusedLook, tPoint16 topLeft);

    // Colour id 43 in band 3 of either set, 11 in band 2, else barColour.
    i32 BandColor() const;
    // The filled length of a bar `span` pixels long: none for a negative percent, the
    // whole span above 100.
    i32 FillLength(i32 span) const;
    // The value text: `value` in decimal followed by `units`.
    tString ValueText() const;

    // Band k of set A is bandsA[k - 1]; band 1 of each set is not read.
    tProgressBand bandsA[kProgressBandCount];
    tProgressBand bandsB[kProgressBandCount];
    i32 valueFont = 7;
    // The bar's inner rectangle, as the last Draw found it.
    tRect16 barRect;
    i16 percent = 0;
    i32 value = 0;
    i32 minimum = 0;
    i32 maximum = 100;
    i32 barStyle = kProgressSolid;
    i32 captionPlacement = kProgressAbove;
    u8 showCaption = 0;
    // Above, below or inside; any other value shows no value text.
    i32 valueTextPlacement = kProgressInside;
    u8 showValueText = 1;
    tString units;
    u8 framed = 0;
    // Draws the caption with a halo.
    u8 captionFirstPass = 0;
    i32 direction = kProgressLeftToRight;
    i32 barColour = kColorProgressBar;
    i32 backColour = kColorPaper;
    i16 segments = 20;

private:
    struct tBar {
        i32 left, top, right, bottom;
    };
    // The part of `bar` from offset `from` to `to` along the direction it fills in,
    // counted from the side it fills from; across the bar the part is the whole bar.
    static tBar PartAlong(const tBar& bar, i32 dir, i32 from, i32 to);
    void DrawSolid(const tBar& bar, i32 color);
    void DrawSegments(const tBar& bar, i32 color);
    void DrawPointer(const tBar& bar, i32 color);
    // The value text centred at (x, y) in valueFont or the largest smaller font of its
    // family whose text fits maxWidth x maxHeight (else the smallest), clipped to `inside`.
    void DrawValueTextInside(i32 x, i32 y, i32 maxWidth, i32 maxHeight, const tBar& inside);
};
