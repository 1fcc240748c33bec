// A counted doubly linked list: the kernel's wait queues and the component registry.
//
// Every link is a counted reference: the list holds its first and last node, each node
// holds its next and previous node. A node therefore lives while it is in a list (or
// someone else holds it) and is freed at its last release. Removing a node or clearing
// the list drops the node's own links first, so no chain of nodes is kept alive.
//
// List operations take the kernel lock for their changes and release the dropped
// references after leaving it, so a node's destructor never runs under a lock the
// operation took. A list belongs to one owner; it is not a concurrent container.
#pragma once

#include "kernel/heap_object.h"
#include "kernel/types.h"

class tRefNode : public tHeapObject {
public:
    tRefNode() = default;
    virtual ~tRefNode() = default;
    tRefNode(const tRefNode&) = delete;
    tRefNode& operator=(const tRefNode&) = delete;

    tRefNode* NextNode() const { return next_; }
    tRefNode* PreviousNode() const { return prev_; }

    // Counted assignment of a node reference: under the kernel lock, when the nodes
    // differ, add a reference to `value`, store it and release the old node (freed with
    // DeleteRefNode after the lock was left).
    static void Assign(tRefNode*& field, tRefNode* value);

private:
    friend class tRefList;
    friend void DeleteRefNode(void* p);

    tRefNode* next_ = nullptr;
    tRefNode* prev_ = nullptr;
};

// The deleter of list nodes: drops the node's next and previous references, then
// destroys and frees the node.
void DeleteRefNode(void* p);

class tRefList {
public:
    tRefList() = default;
    ~tRefList() { Clear(); }
    tRefList(const tRefList&) = delete;
    tRefList& operator=(const tRefList&) = delete;

    // Appends a node that is in no list.
    void Append(tRefNode* node);
    // Inserts the node in front of `position`, or at the end when position is null.
    void InsertBefore(tRefNode* position, tRefNode* node);
    // Unlinks a node of this list; false (reported) when it is not in it.
    bool Remove(tRefNode* node);
    // The node after `node`, or the first node when `node` is null.
    tRefNode* Next(tRefNode* node) const;
    // Drops every node's links and both ends; nodes go at their last references.
    void Clear();

    i32 Count() const { return count_; }
    tRefNode* First() const { return first_; }
    tRefNode* Last() const { return last_; }

private:
    bool Contains(const tRefNode* node) const;

    i32 count_ = 0;
    tRefNode* first_ = nullptr;
    tRefNode* last_ = nullptr;
};
