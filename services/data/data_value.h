// A data value record: the current value of one data item, as the data values registry
// hands it out. A fresh one is type 9 (none), value 0.0, empty text.
#pragma once

#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/text/string.h"

struct tDataValue {
    // Type, modifier, instance and flags; the flags carry kDataFlagValid (a store within
    // the last 10 s), kDataFlagUnavailable and kDataFlagOwnName.
    tDataIdent ident;
    f64 value = 0.0;   // in the catalogue's unit of the type (data_catalogue.h)
    u32 storedAt = 0;  // GetMilliseconds of the last store
    tString text;      // the value's own name when kDataFlagOwnName is set

    bool IsValid() const { return (ident.dataflags & kDataFlagValid) != 0; }
};
