/*
 * Computes the line step: height 12, gap 2 and descent 3 give 11.
 */
#include "graphics/text/pen_step.h"

i32 LineStep(const tFont& font) { return font.height + font.lineGap - font.descent; }
