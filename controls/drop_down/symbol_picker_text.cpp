/*
 * Returns one fixed tool tip text; the language argument is ignored.
 */
#include "controls/drop_down/symbol_picker_text.h"

tString SymbolPickerToolTip(u32) { return tString("Press ENTER to choose a new waypoint symbol."); }
