// tHelpText: a label of wrapped text in font 5 inside a cut-corner frame. The text keeps
// 5 pixels from every edge.
#pragma once

#include "controls/labels/label.h"

inline constexpr i32 kHelpTextFont = 5;
inline constexpr i16 kHelpTextInset = 5;

class tHelpText : public tLabel {
public:
    tHelpText(tPoint16 topLeft, tSize16 size, tGraphicStream& stream);

    u32 GetTypeId() const override { return kControlHelpText; }
    // The text clipped to the inset rectangle, then box style 36 on the whole one; the
    // caller's clip rectangle is kept. Nothing while disabled.
    void Draw(u8 focusedLook) override;
};
