// Adding the controls a window made in one go: each with its text and help text (text
// ids, 0 for none) in the window's language and one font.
#pragma once

#include "kernel/types.h"

class tControl;
class tWindow;

struct tMadeControl {
    tControl* control;
    u16 text;
    u16 help;
};

// Adds them in order. A control that is missing (no memory) or cannot be added ends it:
// what is left is deleted and the result is false.
bool AddMadeControls(tWindow& window, const tMadeControl* made, u32 count, i32 font);

// The text and help text (ids, 0 for none) of one control, by control index.
struct tControlTexts {
    u16 text;
    u16 help;
};

// Gives controls 0..count-1 their texts again in the window's language (another language
// chosen while the window is open); a missing control is passed over.
void ShowControlTexts(tWindow& window, const tControlTexts* texts, u32 count);
