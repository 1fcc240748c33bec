// The names of card files as the user sees them. A host folder card names its files by
// host path; the windows show, split and edit only the part under the card's root, so
// that "<root>/ChartLib/Charts/a.crt" reads "ChartLib/Charts/a.crt". Other cards name
// their files plainly and their names pass unchanged.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"

struct tFlashFileInfo;

// The folder the names of a card's files start with; empty for cards that name their
// files plainly and for a device index that names no device.
tString CardRootFolder(u16 device);

// The name without the root and the separators after it; unchanged when it does not
// start with the root followed by a separator (or the root is empty).
tString NameUnderRoot(const tString& name, const tString& root);

// The shown name of one file-table entry (asks the Flash package for its card's root).
tString ShownCardFileName(const tFlashFileInfo& file);
