// tLabel: static text that never takes the focus. Where the caption stands inside the
// control's rectangle follows `alignment`:
//
//   0 (and any value above 6)  top-left corner
//   1                          top edge, centred
//   2                          top-right corner, the text ending at `right`
//   3, 6                       left edge, centred vertically
//   4                          top-left corner, word-wrapped at the clip's right edge
//   5                          right edge, centred vertically
//
// Alignments 0-2 keep the drop shadow of an inactive label; 3-6 draw plain text always.
#pragma once

#include "controls/base/control.h"

enum tLabelAlignment : u32 {
    kLabelTopLeft = 0,
    kLabelTopCentre = 1,
    kLabelTopRight = 2,
    kLabelMiddleLeft = 3,
    kLabelWrapped = 4,
    kLabelMiddleRight = 5,
    kLabelMiddleLeftToo = 6,
};

// Where a label's text is drawn and with which text flags.
struct tLabelPlacement {
    i32 x = 0;
    i32 y = 0;
    u32 flags = 0;
};

// The placement of a caption for the alignment inside the corners (halvings are
// arithmetic shifts, so an empty control halves -1 to -1).
tLabelPlacement PlaceLabelText(u32 alignment, const tRect16& rect, u8 active);

class tLabel : public tControl {
public:
    tLabel(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlLabel; }
    // The caption in colour id 7 and the control's font; nothing while disabled.
    void Draw(u8 focusedLook) override;

    u32 alignment = kLabelTopLeft;
};
