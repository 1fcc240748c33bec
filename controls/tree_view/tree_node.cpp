#include "controls/tree_view/tree_node.h"

i32 tTreeNode::Depth() const {
    i32 d = 1;
    for (const tTreeNode* p = parent; p; p = p->parent) ++d;
    return d;
}

// After a node's own subtree: its next sibling, else that of the nearest ancestor that
// has one.
static tTreeNode* NextAfterSubtree(const tTreeNode* node) {
    for (const tTreeNode* n = node; n; n = n->parent)
        if (tTreeNode* next = n->Next()) return next;
    return nullptr;
}

tTreeNode* NextVisibleNode(const tTreeNode* node) {
    if (!node) return nullptr;
    if (node->expanded && node->HasChildren()) return node->FirstChild();
    return NextAfterSubtree(node);
}

tTreeNode* NextNodeInTree(const tTreeNode* node) {
    if (!node) return nullptr;
    if (node->HasChildren()) return node->FirstChild();
    return NextAfterSubtree(node);
}
