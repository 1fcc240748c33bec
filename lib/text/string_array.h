// Reference-counted arrays of strings and string pairs: elements are built empty and
// released with the array's last reference.
#pragma once

#include "kernel/array.h"
#include "lib/text/string.h"

using tStringArray = tArray<tString>;
using tStringPairArray = tArray<tStringPair>;
