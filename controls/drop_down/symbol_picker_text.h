// The symbol picker's tool tip by language index. Every language gives the English text
// until the per-language text table takes this text over.
#pragma once

#include "kernel/types.h"
#include "lib/string.h"

tString SymbolPickerToolTip(u32 language);
