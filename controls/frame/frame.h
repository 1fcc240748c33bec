// tFrame (type 0): the group frame of a window's layout, a box around related controls
// with its caption set into the top edge. The window layer sets its caption (SetText)
// and `framed`.
#pragma once

#include "controls/base/control.h"

class tFrame : public tControl {
public:
    tFrame(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlFrame; }
    // With a caption: a cut-corner box from the caption's middle down, its top line
    // cleared behind the caption, the caption at (left + 8, top + 1), engraved when
    // inactive. A caption wider than the frame less 9 pixels is cut to that width (at
    // least 0) for this drawing only. Without a caption: the cut-corner box when
    // `framed`, else an etched frame, on the whole rectangle. Nothing passes the
    // rectangle.
    void Draw(u8 focusedLook) override;

    // The box style without a caption: cut corners when set, etched when clear.
    u8 framed = 0;
};
