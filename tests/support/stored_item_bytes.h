// The bytes a settings record item holds, read through DataStorage (from a task of a
// running unit, or where no kernel runs); empty when the item is missing.
#pragma once

#include "kernel/types.h"
#include "lib/settings/packed_options.h"
#include "storage/settings/interface_data_storage.h"

#include <vector>

inline std::vector<u8> StoredItemBytes(u32 record, u16 item) {
    tPackedOptions p;
    if (tInterfaceDataStorage().ReadItem(&record, i16(item), p) != 0) return {};
    return std::vector<u8>(p.Content(), p.Content() + p.ContentLength());
}
