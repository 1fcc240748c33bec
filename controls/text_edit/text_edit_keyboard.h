// tTextEditKeyboard: a masked edit of one text field (type id 21): the text shown by a
// text edit, and the entry line of the on-screen keyboard window. Its cursor is drawn in
// the caret form and positions are not filled when the cursor reaches them.
#pragma once

#include "controls/masked_edit/mask_edit_control.h"

class tTextEditKeyboard : public tMaskEditControl {
public:
    // One text field of length 1 padded to 10 characters, in font 7.
    tTextEditKeyboard(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption);

    u32 GetTypeId() const override { return kControlTextEditKeyboard; }
};
