/*
 * Keeps menu entries in ascending key order by a linear walk over a counted list, and copies them
 * out by value so that a snapshot needs no hold on the nodes. It takes no lock itself; tMenuState
 * calls it with its mutex held.
 */
#include "windows/menu_server/menu_entry_list.h"

namespace {
tMenuEntryNode* AsEntry(tRefNode* node) { return static_cast<tMenuEntryNode*>(node); }
} // namespace

bool tMenuEntryList::Insert(const tWindowIdentity& identity, i16 key) {
    const bool separator = identity.type == kMenuSeparatorType;
    tMenuEntryNode* at = nullptr;
    for (tRefNode* n = list_.First(); n; n = n->NextNode()) {
        tMenuEntryNode* e = AsEntry(n);
        // A new key 20 among 10 and 20 stops at the old 20, so the newer of two equal keys comes
        // first.
        if (e->key >= key || (!separator && e->identity == identity)) {
            at = e;
            break;
        }
    }
    if (at && at->identity == identity) return false;
    tMenuEntryNode* node = new tMenuEntryNode(identity, key);
    if (!node) return false;
    list_.InsertBefore(at, node);
    return true;
}

bool tMenuEntryList::Remove(const tWindowIdentity& identity, i16 key) {
    for (tRefNode* n = list_.First(); n; n = n->NextNode()) {
        tMenuEntryNode* e = AsEntry(n);
        if (e->identity == identity && e->key == key) return list_.Remove(e);
    }
    return false;
}

u32 tMenuEntryList::Snapshot(tMenuEntry* out, u32 capacity) const {
    u32 n = 0;
    for (tRefNode* node = list_.First(); node && n < capacity; node = node->NextNode()) {
        const tMenuEntryNode* e = AsEntry(node);
        out[n++] = {e->identity, e->key};
    }
    return n;
}
