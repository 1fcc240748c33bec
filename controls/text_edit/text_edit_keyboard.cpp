/*
 * Configures the masked edit base with one text field and a font, measuring last, once both are
 * set.
 */
#include "controls/text_edit/text_edit_keyboard.h"

tTextEditKeyboard::tTextEditKeyboard(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption)
    : tMaskEditControl(topLeft, size, s, caption) {
    textWidth = 0;
    textHeight = 0;
    textFont = 7;
    const tMaskField text{kKindText, 1, 0, 1, 10, 0, 0};
    SetFields(&text, 1);
    autoFill = 0;
    blockCursor = 1;
    Measure();
}
