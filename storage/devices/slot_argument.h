// The argument of a device slot written as "kind:argument" in the slot list.
#pragma once

#include "kernel/types.h"

#include <string>

// The text after the first ':' of the slot's word (empty when there is none); isDrive
// tells whether the word's kind name was "drive". False when the slot does not exist.
bool GetSlotArgument(u16 slot, std::string* argument, bool* isDrive = nullptr);
