// The MenuServer's ordered lists of menu entries: (group, type) window identities with an
// order key, ascending by key. A counted list (kernel/ref_list.h): each node lives while
// it is linked or held.
#pragma once

#include "kernel/ref_list.h"
#include "kernel/types.h"
#include "windows/window/window_types.h"

// The window type of a separator row (a line across the menu).
inline constexpr u32 kMenuSeparatorType = 35;

class tMenuEntryNode : public tRefNode {
public:
    tMenuEntryNode(const tWindowIdentity& identity, i16 key) : identity(identity), key(key) {}
    tWindowIdentity identity;
    i16 key = 0;
};

// One entry as a snapshot hands it out.
struct tMenuEntry {
    tWindowIdentity identity;
    i16 key = 0;
};

class tMenuEntryList {
public:
    // The ordered insert: walking from the first node, an entry other than a separator
    // stops at the first node with a key >= its own or with its own identity; a
    // separator stops only at the first node with a key >= its own. Nothing is added when
    // the node stopped at has the new entry's identity; otherwise the entry goes in front
    // of it (at the end when the walk ran off). False when nothing was added (also when
    // the heap is exhausted).
    bool Insert(const tWindowIdentity& identity, i16 key);
    // Unlinks the first node with this identity and key; false when none matches.
    bool Remove(const tWindowIdentity& identity, i16 key);
    void Clear() { list_.Clear(); }
    i32 Count() const { return list_.Count(); }
    // Copies up to `capacity` entries in list order into `out`; the number copied.
    u32 Snapshot(tMenuEntry* out, u32 capacity) const;

private:
    tRefList list_;
};
