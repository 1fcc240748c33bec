// The unit starts on its first default page; tests that want the screen without windows
// put an empty page in group 0's place. Run on a task (the layout store takes its locks),
// then open the first group.
#pragma once

#include "storage/settings/interface_data_storage.h"

inline void StoreEmptyFirstPage() {
    tInterfaceDataStorage store;
    store.DeleteGroup(0);
    u32 group = 0;
    store.CreateGroup(&group, tString("Empty"), 10, 0, 0);
    store.SetEntry(0, 0, tString("Empty"), 10, 0, 0);
}
