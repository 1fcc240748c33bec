// tTreeView (type 25): a scrolling list of nodes that may hold children, with expand and
// collapse signs, connector lines, tick boxes and three tick modes. Rows are the visible
// nodes in depth-first order (a collapsed node hides its descendants); the window adds
// the nodes, the user ticks one or several leaves with Enter and the window reads the
// ticked ids and texts.
//
// Tick modes: 0 single tick (ticking a leaf unticks the one ticked before); 1 counted
// ticks up to tickLimit, GetSelectedText answering the selected row's text; 2 counted
// ticks drawn without the empty tick box. tickedCount always equals the number of ticked
// nodes.
//
// Files: tree_view.cpp (nodes and ticks), tree_view_rows.cpp (rows, selection, keys and
// layout), tree_view_draw.cpp, tree_node.h (the node and the depth-first walks).
#pragma once

#include "controls/base/enterable_control.h"
#include "controls/scroll_bar/scroll_bar.h"
#include "controls/tree_view/tree_node.h"

// The most nodes a tree holds, and the highest id (ids are i16).
inline constexpr i32 kTreeViewMaxNodes = 32767;

class tTreeView : public tEnterableControl {
public:
    tTreeView(tPoint16 topLeft, tSize16 size, tGraphicStream& stream, u8 hasCaption, u32 backgroundStyle);
    ~tTreeView() override;

    // ---- Slots ----------------------------------------------------------------------
    u32 GetTypeId() const override { return kControlTreeView; }
    void Draw(u8 focusedLook) override;
    void OnRectChanged() override;
    // Enter: a node with children opens or closes, a leaf is ticked or unticked. Acts on
    // either half (the window's submenu rule sends 0).
    void Press(u8 down) override;
    // Beside the selected row when it is on screen, else beside the control.
    bool DrawToolTip() override;
    // Each false when the tree moved or changed, true when the key had no effect.
    u8 OnDownKey(u8 down) override;
    u8 OnUpKey(u8 down) override;
    // Collapse; expand.
    u8 OnLeftKey(u8 down) override;
    u8 OnRightKey(u8 down) override;
    // Keeps the row to go back to.
    u8 SetEditMode(u8 on) override;
    // Leaves edit mode and centres the row kept when it began.
    void CancelEdit() override;
    // True when the selected node has children (Enter then opens or closes it).
    bool IsSubmenu() const override;
    // Slots 22 and 23: the expand and collapse operations of Right and Left.
    u8 Expand(u8 down) { return OnRightKey(down); }
    u8 Collapse(u8 down) { return OnLeftKey(down); }

    // ---- Nodes and ticks (tree_view.cpp) ---------------------------------------------
    // Every node gone; counters, selection and scrolling back to 0, no wrap, both bars
    // hidden. The mode and the tick limit stay.
    void Clear();
    // A top-level node at the end; the tree is drawn flat while no node has a parent. The
    // new id, or -1 when the tree is full or the heap cannot hold the node.
    i32 AddNode(const tString& text, u8 ticked);
    // A child at the end of the parent's children (the tree is no longer flat). The new
    // id, or -1 when there is no such parent, the tree is full or the heap is.
    i32 AddChildNode(i32 parentId, const tString& text, u8 ticked);
    // The node's children move, in order, to the end of its own list and take its parent;
    // its tick goes with it; the rows are counted again and the selection and the first
    // row kept inside them. False when there is no such node.
    bool RemoveNode(i32 id);
    void RenameNode(i32 id, const tString& text);
    // The font of the rows; the row height follows it (at least 1).
    void SetTreeFont(i32 fontId);
    void SetMode(u32 m) { mode = m; }
    void SetTickLimit(i16 limit) { tickLimit = limit; }
    // The owner's count, clamped into 0..nodeCount (ticks change it by one each).
    void SetTickedCount(i16 count);
    // Ticks (with the counts and, in mode 0, the single tick kept) or unticks the
    // selected node, without the tick limit.
    void SetSelectedTicked(u8 on);
    void SetWrap(u8 on);
    // Clearing one hides its bar.
    void SetVScrollAllowed(u8 on);
    void SetHScrollAllowed(u8 on);

    // The selected node's id (0 when there is none), flags (0 when none) and text
    // (mode 1: the selected row's; else the text last ticked).
    i32 GetSelectedId() const;
    u8 GetSelectedTicked() const;
    u8 GetSelectedExpanded() const;
    tString& GetSelectedText(tString& out) const;
    // True when the node exists and has a parent (its id in `parentId`).
    bool GetParentId(i32 id, i32& parentId) const;
    // 0 for a node without children or no such node.
    i32 CountChildren(i32 id) const;

    // The node with the id, or null.
    tTreeNode* FindNode(i32 id) const;
    tTreeNode* FirstRoot() const { return static_cast<tTreeNode*>(roots.First()); }
    const tRefList& Roots() const { return roots; }

    // ---- Rows and selection (tree_view_rows.cpp) -------------------------------------
    // The row clamped into the rows; the tree scrolls to show it (see the .cpp).
    void SelectRow(i32 row, u8 centre);
    // Opens every ancestor of the node and selects its row; false when there is no such
    // node.
    bool SelectNode(i32 id, u8 centre);
    // The first row shown, clamped into the rows.
    void SetTopRow(u16 row);
    // The node of a row, or null past the rows.
    tTreeNode* NodeAtRow(i32 row) const;
    tTreeNode* SelectedNode() const { return NodeAtRow(selectedRow); }
    // The node's row, or -1 when it is hidden inside a collapsed node.
    i32 RowOf(const tTreeNode* node) const;
    // The visible nodes counted afresh (visibleRows holds the last count).
    i32 CountRows() const;
    // Whether the selected row is on screen (rows of a wrapping tree shown round the end).
    bool SelectionOnScreen() const;
    // Whole rows the list area holds (0 when not even one fits).
    i32 RowsOnScreen() const;
    // Decides which bars are needed and places them.
    void Layout();
    // The top of the rows' area (below the caption).
    i32 ListTop() const;

    // ---- Fields, in protocol order ---------------------------------------------------
    tScrollBar vScrollBar;
    tScrollBar hScrollBar;
    u16 repeatDown = 0;
    u16 repeatUp = 0;
    i16 step = 1;
    tRefList roots;
    // The ticked node of mode 0 (not counted: removing a node clears it).
    tTreeNode* tickedNode = nullptr;
    u16 topRow = 0;
    u16 savedRow = 0;
    u16 selectedRow = 0;
    i16 hScroll = 0;
    i16 tickLimit = 32767;
    i16 tickedCount = 0;
    i16 nextId = 0;
    i16 nodeCount = 0;
    u16 visibleRows = 0;
    u8 wrap = 0;
    i16 contentWidth = 0;
    u8 hasCaption = 0;
    i32 treeFont = 0;
    i16 rowHeight = 1;
    u32 backgroundStyle = 0;
    u8 vScrollAllowed = 1;
    u8 hScrollAllowed = 1;
    u8 flat = 0;
    tString tickedText;
    u32 mode = 0;

private:
    // tree_view.cpp
    i32 Adopt(tTreeNode* parent, const tString& text, u8 ticked);
    void TickNode(tTreeNode* node);
    void UntickNode(tTreeNode* node);
    i32 MeasureText(const tString& text) const;
    // Drops the nodes without deep recursion: every node is freed childless.
    void DropAllNodes();
    // tree_view_rows.cpp
    // visibleRows and contentWidth counted afresh; selection and topRow kept inside.
    void Recount();
    void KeepViewInRange();
    // The view scrolls (as SelectRow follows) when the selected row is off screen.
    void ShowSelection();
    u8 StepRows(u16& repeat, i32 direction);
    bool VerticalBarNeeded(bool hBarShown) const;
    bool HorizontalBarNeeded(bool vBarShown) const;
    bool ScrollSideways(i32 direction);
    void DrawRow(const tTreeNode& node, i32 x0, i32 y, i32 x1, i32 y1, bool selected, u32 selectedFlags,
                 i32 selectedBox);
    void DrawConnectors(const tTreeNode& node, i32 innerLeft, i32 y);
};
