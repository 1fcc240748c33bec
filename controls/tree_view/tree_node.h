// A node of a tree view: its text, its flags and id, its siblings (the list it is in) and
// its children. Nodes are counted list nodes: a node lives while the list holding it (its
// parent's children, or the tree's roots) or a caller holds it. `parent` is a plain
// pointer: the parent's children list keeps the child alive, never the other way round.
#pragma once

#include "kernel/counted_ref.h"
#include "kernel/ref_list.h"
#include "lib/text/string.h"

class tTreeNode : public tRefNode {
public:
    tTreeNode() = default;
    ~tTreeNode() override = default;

    tTreeNode* Next() const { return static_cast<tTreeNode*>(NextNode()); }
    tTreeNode* Previous() const { return static_cast<tTreeNode*>(PreviousNode()); }
    tTreeNode* FirstChild() const { return static_cast<tTreeNode*>(children.First()); }
    bool HasChildren() const { return children.Count() > 0; }
    // 1 for a top-level node.
    i32 Depth() const;

    tString text;
    u8 expanded = 0;
    u8 ticked = 0;
    i32 id = 0;
    tRefList children;
    tTreeNode* parent = nullptr;
    // The text's width in the tree's font, kept for the content width.
    i32 textWidth = 0;
};

using tTreeNodeRef = tCountedRef<tTreeNode, &DeleteRefNode>;

// The next row after `node` in depth-first order when only expanded nodes show their
// children; null after the last row.
tTreeNode* NextVisibleNode(const tTreeNode* node);
// The next node of the whole tree in depth-first order (collapsed ones included).
tTreeNode* NextNodeInTree(const tTreeNode* node);
