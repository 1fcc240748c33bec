/*
 * Keeps the tree of nodes and its ticks, and has the rows and scroll bars follow each change.
 * Nodes live in counted lists, the roots or a parent's children; adding, removing, renaming and
 * changing the font end in Recount, clearing in Layout. Ticks pass through TickNode and
 * UntickNode, which keep the count, the last ticked text and the single-tick pointer in step.
 * Calls that take an id search the tree from the first root, so their cost grows with its size,
 * and long walks stop at preemption points.
 */
#include "controls/tree_view/tree_view.h"

#include "controls/base/layout_values.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/text/text_extent.h"
#include "kernel/interrupt.h"

#include <initializer_list>

namespace {

// Nodes walked between preemption points.
constexpr i32 kNodesPerPreemption = 4096;

} // namespace

tTreeView::tTreeView(tPoint16 topLeft, tSize16 size, tGraphicStream& s, u8 caption, u32 style)
    : tEnterableControl(topLeft, size, s),
      vScrollBar({i16(right - kScrollBarThickness - 1), i16(top + 2)}, {kScrollBarThickness, 1}, s, 1),
      hScrollBar({i16(left + 2), i16(bottom - kScrollBarThickness - 1)}, {1, kScrollBarThickness}, s, 0),
      hasCaption(caption),
      backgroundStyle(style) {
    SetTreeFont(kDefaultControlFont);
    Clear();
}

tTreeView::~tTreeView() { DropAllNodes(); }

void tTreeView::OnRectChanged() { Layout(); }

i32 tTreeView::MeasureText(const tString& t) const {
    tTextSize size;
    i32 f = treeFont;
    tInterfaceGraphics().GetTextSize(&f, &t, &size);
    return size.width;
}

void tTreeView::DropAllNodes() {
    tickedNode = nullptr;
    // Each root leaves the list with its children moved behind the last root, so that
    // no node is freed while it still holds children (no recursion however deep the tree).
    i32 walked = 0;
    while (tTreeNode* node = FirstRoot()) {
        // The hold keeps the node alive after its list lets go of it, until the end of this pass.
        // With roots A and D, where A holds B and C, the first pass leaves D, B, C and then
        // releases A.
        tTreeNodeRef hold(node);
        while (tTreeNode* child = node->FirstChild()) {
            tTreeNodeRef holdChild(child);
            node->children.Remove(child);
            child->parent = nullptr;
            roots.Append(child);
        }
        roots.Remove(node);
        if (++walked % kNodesPerPreemption == 0) PreemptionPoint();
    }
}

void tTreeView::Clear() {
    DropAllNodes();
    tickedCount = nextId = nodeCount = 0;
    visibleRows = selectedRow = topRow = savedRow = 0;
    wrap = 0;
    repeatDown = repeatUp = 0;
    contentWidth = hScroll = 0;
    step = 1;
    flat = 0;
    tickedText = tString();
    for (tScrollBar* bar : {&vScrollBar, &hScrollBar}) {
        bar->SetRange(0, 0);
        bar->SetVisible(0, 0);
        bar->enabled = 0;
    }
    Layout();
}

void tTreeView::SetTreeFont(i32 fontId) {
    treeFont = fontId;
    i32 h = 0, descent = 0, size = 0, halo = 0;
    tInterfaceGraphics().GetFontMetrics(&treeFont, &h, &descent, &size, &halo);
    // A font height of 16 with a descent of 3 gives rows of 17. Results below 1 become 1, so the
    // row height is never zero or negative.
    const i32 rh = h - descent + 4;
    rowHeight = rh < 1 ? i16(1) : ClampToI16(rh);
    i32 walked = 0;
    for (tTreeNode* n = FirstRoot(); n; n = NextNodeInTree(n)) {
        n->textWidth = MeasureText(n->text);
        if (++walked % kNodesPerPreemption == 0) PreemptionPoint();
    }
    Recount();
}

tTreeNode* tTreeView::FindNode(i32 id) const {
    i32 walked = 0;
    for (tTreeNode* n = FirstRoot(); n; n = NextNodeInTree(n)) {
        if (n->id == id) return n;
        if (++walked % kNodesPerPreemption == 0) PreemptionPoint();
    }
    return nullptr;
}

// Counts without looking at the flag, so callers pass only an unticked node; a second tick would
// be counted twice. UntickNode likewise expects a ticked one. The earlier node is unticked before
// tickedText is set, because UntickNode clears that text.
void tTreeView::TickNode(tTreeNode* node) {
    // Single tick: the node ticked before goes first.
    if (mode == 0 && tickedNode && tickedNode != node && tickedNode->ticked) UntickNode(tickedNode);
    node->ticked = 1;
    ++tickedCount;
    tickedText = node->text;
    if (mode == 0) tickedNode = node;
}

void tTreeView::UntickNode(tTreeNode* node) {
    node->ticked = 0;
    --tickedCount;
    tickedText.Clear();
    if (tickedNode == node) tickedNode = nullptr;
}

i32 tTreeView::Adopt(tTreeNode* parent, const tString& text, u8 ticked) {
    // Ids are not reused after a removal: with nodes 0, 1 and 2, removing 1 still makes the next
    // id 3, and only Clear starts again at 0. The tree therefore also counts as full once the ids
    // are used up, which keeps nextId from overflowing its i16.
    if (nodeCount >= kTreeViewMaxNodes || nextId >= kTreeViewMaxNodes) return -1;
    tTreeNode* node = new tTreeNode;
    if (!node) return -1;
    node->text = text;
    node->id = nextId;
    node->parent = parent;
    node->textWidth = MeasureText(text);
    (parent ? parent->children : roots).Append(node);
    ++nodeCount;
    ++nextId;
    if (ticked) TickNode(node);
    // Flat means that every node is a root: three nodes with two roots give 0.
    flat = roots.Count() == nodeCount;
    Recount();
    return node->id;
}

i32 tTreeView::AddNode(const tString& text, u8 ticked) { return Adopt(nullptr, text, ticked); }

i32 tTreeView::AddChildNode(i32 parentId, const tString& text, u8 ticked) {
    tTreeNode* parent = FindNode(parentId);
    if (!parent) return -1;
    return Adopt(parent, text, ticked);
}

bool tTreeView::RemoveNode(i32 id) {
    tTreeNode* node = FindNode(id);
    if (!node) return false;
    // Without this hold, taking the node out of its list could free it while its fields are still
    // used below.
    tTreeNodeRef hold(node);
    if (node->ticked) {
        // The text of a later tick of another node stays.
        const tString kept = tickedText;
        UntickNode(node);
        // UntickNode has cleared the text, so it is put back when it differs from this node's.
        // With A ticked and then B, removing A keeps B's text, while removing B leaves it empty.
        if (!(kept == node->text)) tickedText = kept;
    }
    tRefList& siblings = node->parent ? node->parent->children : roots;
    // The node is still in the list while its children are appended: for roots A, B, C with X
    // under B, removing B gives A, C, X.
    while (tTreeNode* child = node->FirstChild()) {
        tTreeNodeRef holdChild(child);
        node->children.Remove(child);
        child->parent = node->parent;
        siblings.Append(child);
    }
    siblings.Remove(node);
    node->parent = nullptr;
    --nodeCount;
    // The count is tested too, since an emptied tree would otherwise compare 0 with 0 and become
    // flat.
    flat = nodeCount > 0 && roots.Count() == nodeCount;
    Recount();
    return true;
}

void tTreeView::RenameNode(i32 id, const tString& text) {
    tTreeNode* node = FindNode(id);
    if (!node) return;
    node->text = text;
    node->textWidth = MeasureText(text);
    Recount();
}

// With 5 nodes, 9 becomes 5 and -1 becomes 0.
void tTreeView::SetTickedCount(i16 count) { tickedCount = count < 0 ? i16(0) : count > nodeCount ? nodeCount : count; }

void tTreeView::SetSelectedTicked(u8 on) {
    tTreeNode* node = SelectedNode();
    if (!node) return;
    if (on && !node->ticked) TickNode(node);
    else if (!on && node->ticked) UntickNode(node);
}

void tTreeView::Press(u8) {
    tTreeNode* node = SelectedNode();
    if (!node) return;
    if (node->HasChildren()) {
        node->expanded = node->expanded ? 0 : 1;
        // Opening or closing changes the number of rows, so they are counted again before the view
        // moves to the selection.
        Recount();
        ShowSelection();
        return;
    }
    ShowSelection();
    if (node->ticked) {
        UntickNode(node);
    } else if (mode == 0 || tickedCount < tickLimit) {
        // Mode 0 passes whatever the limit, because TickNode first unticks the earlier node. In
        // the other modes a tickLimit of 3 lets the third tick through at count 2 and refuses a
        // fourth at count 3.
        TickNode(node);
    } else {
        tickedText.Clear(); // the limit is reached: nothing is ticked
    }
}

bool tTreeView::IsSubmenu() const {
    const tTreeNode* node = SelectedNode();
    return node && node->HasChildren();
}

i32 tTreeView::GetSelectedId() const {
    const tTreeNode* node = SelectedNode();
    // The first node added after a Clear also has id 0, so a 0 alone does not tell whether a node
    // is selected.
    return node ? node->id : 0;
}

u8 tTreeView::GetSelectedTicked() const {
    const tTreeNode* node = SelectedNode();
    return node ? node->ticked : 0;
}

u8 tTreeView::GetSelectedExpanded() const {
    const tTreeNode* node = SelectedNode();
    return node ? node->expanded : 0;
}

tString& tTreeView::GetSelectedText(tString& out) const {
    // Modes 0 and 2 answer the last ticked text, which is empty after an untick or a tick refused
    // by the limit.
    if (mode == 1) {
        const tTreeNode* node = SelectedNode();
        out = node ? node->text : tString();
    } else {
        out = tickedText;
    }
    return out;
}

bool tTreeView::GetParentId(i32 id, i32& parentId) const {
    const tTreeNode* node = FindNode(id);
    // parentId is left as the caller had it on false, so the result must be tested before it is
    // read.
    if (!node || !node->parent) return false;
    parentId = node->parent->id;
    return true;
}

i32 tTreeView::CountChildren(i32 id) const {
    const tTreeNode* node = FindNode(id);
    return node ? node->children.Count() : 0;
}

void tTreeView::SetWrap(u8 on) {
    wrap = on;
    Layout();
}

void tTreeView::SetVScrollAllowed(u8 on) {
    vScrollAllowed = on;
    if (!on) vScrollBar.enabled = 0;
    Layout();
}

void tTreeView::SetHScrollAllowed(u8 on) {
    hScrollAllowed = on;
    if (!on) hScrollBar.enabled = 0;
    Layout();
}
