// A Yes / No question a record item asks before it acts ("Restore defaults", "Reset
// fishing mode"): its answer runs slot 1 of the record with the button (1 Yes, 2 No).
#pragma once

#include "kernel/types.h"
#include "lib/text/text_table.h"

class tWindow;

// The question box, owned by a hidden window over `owner` (the menu's owner), titled with
// the record's title, "No" focused. False when it could not be opened.
bool AskMenuQuestion(tWindow& owner, u32 record, tTextId question);
