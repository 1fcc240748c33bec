// The unit's texts, one table per language (0 = English .. 27, the language numbers of
// lib/text_language.h). English holds every text; another language holds the texts that
// have been translated, and a text it lacks is the English one.
//
// Adding a text: a new id before kTextIdCount, its English row in text_table.cpp (the
// build checks that English is complete), and any translations in the rows of other
// languages there.
#pragma once

#include "kernel/types.h"
#include "lib/string.h"

enum tTextId : u16 {
    // The number edit's help lines while it is in edit mode.
    kTextNumberEditHelpMove,
    kTextNumberEditHelpAdjust,
    // The symbol picker's tool tip.
    kTextSymbolPickerToolTip,
    // The page chooser (window 1, 1): its title and help lines.
    kTextPageChooserTitle,
    kTextPageChooserOperateSonar,
    kTextPageChooserOperateChart,
    kTextPageChooserClose,
    kTextPageChooserDirections,
    kTextIdCount
};

// The UTF-8 text of an id in a language: a missing text, or a language outside 0..27,
// gives the English one; an id outside the table gives "".
const char* TextOf(u32 language, u32 textId);
// The same as a text string.
tString TextString(u32 language, u32 textId);
// True when the language has a text of its own for the id (not the English fallback).
bool HasOwnText(u32 language, u32 textId);
