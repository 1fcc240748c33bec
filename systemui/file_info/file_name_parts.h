// A card file's name as the file window edits it: the base name before the first "." and
// the extension after it, and the full name a rename makes of an edited base name.
#pragma once

#include "lib/text/string.h"

struct tFileNameParts {
    tString base;
    tString extension; // empty when the name has no "." or ends with it
};

// "a.b.slg" gives "a" and "b.slg"; "README" gives "README" and "".
tFileNameParts SplitFileName(const tString& name);

// The base name, then "." and the extension when there is one ("NOTES" stays "NOTES").
tString JoinFileName(const tString& base, const tString& extension);
