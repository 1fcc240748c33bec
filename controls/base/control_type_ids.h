// The control type ids: what GetTypeId answers. The numbers are part of the window
// protocol (windows give sliders, id 11, their own focus and key handling); 18, 22 and 23
// are unused.
#pragma once

#include "kernel/types.h"

enum tControlTypeId : u32 {
    kControlFrame = 0,
    kControlLabel = 1,
    kControlProgress = 2,
    kControlScrollBar = 3,
    kControlButton = 4,
    kControlCheckBox = 5,
    kControlRadioButton = 6,
    kControlDropDownBox = 7,
    kControlDropDownSymbols = 8,
    kControlListBox = 9,
    kControlListView = 10,
    kControlSlider = 11,
    kControlSwitchBox = 12,
    kControlViewBox = 13,
    kControlVSlider = 14,
    kControlSpinner = 15,
    kControlCustomEdit = 16,
    kControlNumberEdit = 17,
    kControlTimeEdit = 19,
    kControlTextEdit = 20,
    kControlTextEditKeyboard = 21,
    kControlDial = 24,
    kControlTreeView = 25,
    kControlVBar = 26,
    kControlHelpText = 27,
};
