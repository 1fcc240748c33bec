/*
 * Keeps a doubly linked list whose links, first_ and last_ are all counted references, so a listed
 * node carries two from the list. Changes run under the kernel lock through tDroppedRefs, which
 * gathers the replaced targets and releases them after that lock level is left, since a release
 * may delete a node. Deleting a node in turn releases its neighbours.
 */
#include "kernel/ref_list.h"

#include "kernel/kernel_lock.h"
#include "kernel/ref.h"
#include "kernel/trace.h"

namespace {

// Collects the references a list operation drops while it holds the kernel lock, and
// releases them once the lock is left.
class tDroppedRefs {
public:
    // field := value (counted); the old value is released later.
    void Set(tRefNode*& field, tRefNode* value) {
        AddRef(value);
        if (field) held_[count_++] = field;
        field = value;
    }
    ~tDroppedRefs() {
        for (int i = 0; i < count_; ++i) {
            // ReleaseRef leaves one lock level itself, so each pass takes a new one.
            KernelLock();
            ReleaseRef(held_[i], DeleteRefNode);
        }
    }

private:
    // The operations below call Set at most four times on one object, within the six places.
    tRefNode* held_[6] = {};
    int count_ = 0;
};

} // namespace

void tRefNode::Assign(tRefNode*& field, tRefNode* value) {
    KernelLock();
    if (field == value) {
        KernelUnlock();
        return;
    }
    AddRef(value);
    tRefNode* old = field;
    // The new value is stored before the release, because the deleter may run inside ReleaseRef,
    // which also leaves the lock taken above.
    field = value;
    ReleaseRef(old, DeleteRefNode);
}

void DeleteRefNode(void* p) {
    if (!p) return;
    auto* node = static_cast<tRefNode*>(p);
    {
        // The inner block ends before the destructor call, so the neighbours are released first,
        // with this function's lock level already left.
        tDroppedRefs dropped;
        KernelLock();
        dropped.Set(node->next_, nullptr);
        dropped.Set(node->prev_, nullptr);
        KernelUnlock();
    }
    node->~tRefNode();
    MemFree(p);
}

bool tRefList::Contains(const tRefNode* node) const {
    if (!node) return false;
    bool frontOk = node->prev_ ? node->prev_->next_ == node : first_ == node;
    bool backOk = node->next_ ? node->next_->prev_ == node : last_ == node;
    return frontOk && backOk;
}

void tRefList::Append(tRefNode* node) { InsertBefore(nullptr, node); }

void tRefList::InsertBefore(tRefNode* position, tRefNode* node) {
    if (!node) return;
    // Declared before the lock guard and therefore destroyed after it: the releases happen once
    // the guard has left the lock. Swapping the two lines would run deleters under the lock.
    tDroppedRefs dropped;
    tKernelLockGuard lock;
    // The test against first_ catches this list's only node, whose links are both null.
    if (node->next_ || node->prev_ || node == first_) {
        DbgPrintf("tRefList: node %p is already in a list - not inserted", static_cast<void*>(node));
        return;
    }
    if (position && !Contains(position)) {
        DbgPrintf("tRefList: position %p is not in the list - not inserted",
                  static_cast<void*>(position));
        return;
    }
    tRefNode* before = position ? position->prev_ : last_;
    dropped.Set(node->prev_, before);
    dropped.Set(node->next_, position);
    dropped.Set(before ? before->next_ : first_, node);
    // Appending B behind a lone A takes A from two references to three through B's back link, and
    // back to two when the old last_ is released.
    dropped.Set(position ? position->prev_ : last_, node);
    ++count_;
}

bool tRefList::Remove(tRefNode* node) {
    tDroppedRefs dropped;
    tKernelLockGuard lock;
    if (!Contains(node)) {
        DbgPrintf("tRefList: node %p is not in the list - not removed", static_cast<void*>(node));
        return false;
    }
    // Both neighbours are read first, since the node's own links are cleared below.
    tRefNode* before = node->prev_;
    tRefNode* after = node->next_;
    dropped.Set(before ? before->next_ : first_, after);
    dropped.Set(after ? after->prev_ : last_, before);
    dropped.Set(node->next_, nullptr);
    dropped.Set(node->prev_, nullptr);
    --count_;
    return true;
}

tRefNode* tRefList::Next(tRefNode* node) const {
    tKernelLockGuard lock;
    // Null starts a walk at first_, and the last node yields null. The returned pointer carries no
    // added reference.
    return node ? node->next_ : first_;
}

void tRefList::Clear() {
    KernelLock();
    tRefNode* node = first_;
    KernelUnlock();
    // Each node stays alive while it is processed: its successor's back link (or the
    // list's last reference) still holds it.
    while (node) {
        tDroppedRefs dropped;
        tKernelLockGuard lock;
        tRefNode* after = node->next_;
        // Neighbours hold each other through their links, so dropping only first_ and last_ would
        // leave a chain of two or more nodes alive.
        dropped.Set(node->next_, nullptr);
        dropped.Set(node->prev_, nullptr);
        node = after;
    }
    tDroppedRefs dropped;
    tKernelLockGuard lock;
    dropped.Set(first_, nullptr);
    dropped.Set(last_, nullptr);
    count_ = 0;
}
