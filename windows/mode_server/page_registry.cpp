/*
 * Keeps the groups, and the pages inside each group, in doubly linked lists sorted by position,
 * and derives the chooser's sizes from them. An add looks the node up by id, updates it in place
 * or links a new one, then recomputes every total from scratch. Neighbours hold counted references
 * to each other, so dropping head and tail alone would not free a list; clearing therefore breaks
 * the links node by node.
 */
#include "windows/mode_server/page_registry.h"

#include "kernel/global_object.h"

#include <algorithm>

namespace {

constinit tGlobal<tModePageRegistry> gRegistry{"page registry"};

// Keeps a pixel count inside 0..32767 so the cast cannot wrap: 40000 becomes 32767, -3 becomes 0.
i16 ClampWidth(i32 width) { return i16(std::clamp<i32>(width, 0, 0x7FFF)); }

// Links `node` in front of `at` (at the end when null) in a list of head and tail.
template <class Node, class Ref>
void LinkBefore(Node* node, Node* at, Ref& head, Ref& tail) {
    if (!at) {
        // The old tail is reached through `tail`, so it must be linked to the node before `tail`
        // moves on. In an empty list the node becomes head and tail.
        node->previous.Assign(tail.Get());
        if (tail) tail->next.Assign(node);
        else head.Assign(node);
        tail.Assign(node);
        return;
    }
    // A bare pointer, kept alive by the list while the node is linked in; at->previous is
    // redirected last.
    Node* before = at->previous.Get();
    node->next.Assign(at);
    node->previous.Assign(before);
    if (before) before->next.Assign(node);
    else head.Assign(node);
    at->previous.Assign(node);
}

// Takes `node` out of its list (its links released).
template <class Node, class Ref>
void Unlink(Node* node, Ref& head, Ref& tail) {
    // The caller must hold a reference to the node: once its neighbours let go, the list no longer
    // keeps it alive while its own links are reset.
    Node* before = node->previous.Get();
    Node* after = node->next.Get();
    if (before) before->next.Assign(after);
    else head.Assign(after);
    if (after) after->previous.Assign(before);
    else tail.Assign(before);
    node->previous.Reset();
    node->next.Reset();
}

// The first node whose position is at or above `position` (null: none).
template <class Node, class Ref>
Node* FirstAtOrAbove(const Ref& head, u16 position) {
    // Stops at the first equal position too: with 10, 20, 20 in the list, a new 20 goes in front
    // of both.
    Node* at = head.Get();
    while (at && at->position < position) at = at->next.Get();
    return at;
}

// The node moved to where its position sorts (an update that changed the position).
template <class Node, class Ref>
void Resort(Node* node, Ref& head, Ref& tail) {
    // This reference keeps the node alive between the unlink and the relink. The new position must
    // already be stored, and the search runs after the unlink so that the node cannot be found as
    // its own neighbour.
    Ref keep(node);
    Unlink(node, head, tail);
    LinkBefore(node, FirstAtOrAbove<Node>(head, node->position), head, tail);
}

} // namespace

tModePageRegistry& PageRegistry() { return gRegistry.Get(); }

void BuildPageRegistry() { gRegistry.Build(); }

void tModePageRegistry::UnlinkPages(tModeGroup& group) {
    tModePageRef page = group.lastPage;
    while (page) {
        // Taken before the resets, which would otherwise cut the way back to the rest of the list.
        tModePageRef previous = page->previous;
        page->next.Reset();
        page->previous.Reset();
        page = previous;
    }
    group.firstPage.Reset();
    group.lastPage.Reset();
    group.pageCount = 0;
}

void tModePageRegistry::Clear() {
    chooserWidth_ = 0;
    tModeGroupRef group = tail_;
    while (group) {
        tModeGroupRef previous = group->previous;
        // Two or more pages refer to each other, so releasing the group alone would leave them on
        // the heap.
        UnlinkPages(*group);
        group->next.Reset();
        group->previous.Reset();
        group = previous;
    }
    head_.Reset();
    tail_.Reset();
    groupCount_ = 0;
    widestPage_ = 0;
    groupRowWidth_ = 0;
}

tModeGroupRef tModePageRegistry::FindGroup(u32 groupId) const {
    for (tModeGroup* g = head_.Get(); g; g = g->next.Get())
        if (g->groupId == groupId) return tModeGroupRef(g);
    return {};
}

void tModePageRegistry::AddGroup(u32 groupId, const tString& name, i32 nameWidth, u16 position, u8 hidden,
                                 u8 disabled) {
    tModeGroupRef found = FindGroup(groupId);
    // An update keeps the node, so its pages and references held elsewhere stay valid. It is
    // relinked only when the position differs, so an unchanged key keeps its place among equals.
    if (found) {
        found->name = name;
        found->width = ClampWidth(nameWidth + kGroupWidthExtra);
        found->hidden = hidden;
        found->disabled = disabled;
        if (found->position != position) {
            found->position = position;
            Resort(found.Get(), head_, tail_);
        }
    } else {
        tModeGroupRef made(new tModeGroup);
        // Without a node the group is skipped, and later pages for its id are dropped as well.
        if (!made) return;
        made->groupId = groupId;
        made->name = name;
        made->width = ClampWidth(nameWidth + kGroupWidthExtra);
        made->position = position;
        made->hidden = hidden;
        made->disabled = disabled;
        LinkBefore(made.Get(), FirstAtOrAbove<tModeGroup>(head_, position), head_, tail_);
        ++groupCount_;
    }
    Recompute();
}

void tModePageRegistry::AddPage(u32 groupId, u32 pageId, const tString& name, i32 nameWidth, u16 position,
                                u8 hidden, u8 disabled) {
    tModeGroupRef group = FindGroup(groupId);
    if (!group) return;
    // Only this group is searched, so the same page id may stand in several groups.
    tModePage* found = group->firstPage.Get();
    while (found && found->pageId != pageId) found = found->next.Get();
    if (found) {
        found->name = name;
        // The extra is 16 + 2 * 5 = 26, so a name of 60 pixels gives a width of 86.
        found->width = ClampWidth(nameWidth + kPageWidthExtra);
        found->hidden = hidden;
        found->disabled = disabled;
        if (found->position != position) {
            found->position = position;
            Resort(found, group->firstPage, group->lastPage);
        }
    } else {
        tModePageRef made(new tModePage);
        if (!made) return;
        made->pageId = pageId;
        made->name = name;
        made->width = ClampWidth(nameWidth + kPageWidthExtra);
        made->position = position;
        made->hidden = hidden;
        made->disabled = disabled;
        LinkBefore(made.Get(), FirstAtOrAbove<tModePage>(group->firstPage, position), group->firstPage,
                   group->lastPage);
        ++group->pageCount;
    }
    Recompute();
}

void tModePageRegistry::Recompute() {
    i32 row = 0;
    i16 widest = 0;
    for (tModeGroup* g = head_.Get(); g; g = g->next.Get()) {
        if (!g->hidden) row += g->width;
        i32 height = 0;
        i16 widestPage = 0;
        for (const tModePage* p = g->firstPage.Get(); p; p = p->next.Get()) {
            // A disabled page still takes a row but does not widen the list: three pages, one of
            // them disabled, give a height of 96.
            if (!p->hidden) height += kPageRowHeight;
            if (p->Choosable()) widestPage = std::max(widestPage, p->width);
        }
        g->listHeight = ClampWidth(height);
        g->widestPage = widestPage;
        // Groups with fewer than two pages do not affect the chooser's width. The count includes
        // hidden pages.
        if (!g->hidden && g->pageCount >= 2) widest = std::max(widest, widestPage);
    }
    groupRowWidth_ = ClampWidth(row);
    widestPage_ = widest;
    // A group row of 180 and a widest page of 150 give 180; a row of 600 is cut to 480.
    chooserWidth_ = std::min<i16>(std::max(widestPage_, groupRowWidth_), kMaxChooserWidth);
}

tModeGroupRef tModePageRegistry::NextGroup(const tModeGroupRef& group) const {
    // Null means "start", so a loop must stop at the null result: passing it back in begins again
    // at the head.
    return group ? group->next : head_;
}

tModePageRef tModePageRegistry::NextPage(const tModeGroupRef& group, const tModePageRef& page) {
    // With a page given, the group is not consulted.
    if (page) return page->next;
    return group ? group->firstPage : tModePageRef();
}
