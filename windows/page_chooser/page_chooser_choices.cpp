// What each direction of the page chooser chooses. Every walk goes round the registry at
// most once, so a registry where nothing qualifies gives no choice rather than a hang.
#include "windows/page_chooser/page_chooser_choices.h"

#include "windows/mode_server/page_registry.h"
#include "windows/page_chooser/page_chooser.h"
#include "windows/page_chooser/stored_pages.h"

// NextGroup with a null group starts at the first and ends with null; Choosable counts as 0 or 1.
u32 VisibleGroupCount() {
    tInterfaceModeServer modes;
    u32 count = 0;
    for (tModeGroupRef g = modes.NextGroup({}); g; g = modes.NextGroup(g)) count += g->Choosable();
    return count;
}

// Only choosable groups use up the index. With A, a hidden B and C, index 1 drops to 0 at A,
// passes B and returns C.
tModeGroupRef VisibleGroup(u32 index) {
    tInterfaceModeServer modes;
    for (tModeGroupRef g = modes.NextGroup({}); g; g = modes.NextGroup(g)) {
        if (!g->Choosable()) continue;
        if (index == 0) return g;
        --index;
    }
    return {};
}

// The stored id may be missing or name no page of this group; both fall through to the first page.
// Choosable is not checked here.
tModePageRef LastPageOf(const tModeGroupRef& group) {
    if (!group) return {};
    tInterfaceModeServer modes;
    const u32 last = StoredLastPageId(group->groupId);
    for (tModePageRef p = modes.NextPage(group, {}); p; p = modes.NextPage(group, p))
        if (p->pageId == last) return p;
    return modes.NextPage(group, {});
}

// Up needs two visible groups, so a lone group gets no box. Down searches from index 1: with three
// visible groups and page 5 last shown in the second, it gives the third, which Right gives too.
tModeGroupRef tWndMode::Target(u8 direction) const {
    const u32 count = VisibleGroupCount();
    switch (direction) {
    case kChooseUp: return count >= 2 ? VisibleGroup(0) : tModeGroupRef();
    case kChooseDown:
        for (u32 i = 1; i < count; ++i) {
            tModeGroupRef g = VisibleGroup(i);
            tModePageRef page = LastPageOf(g);
            // A group without pages has no flasher page to pass over, so it qualifies.
            if (!page || !IsFlasherPage(page->pageId)) return g;
        }
        return {};
    case kChooseRight: return count >= 3 ? VisibleGroup(2) : tModeGroupRef();
    case kChooseLeft: return count >= 4 ? VisibleGroup(3) : tModeGroupRef();
    default: return {};
    }
}

tModeGroupRef tWndMode::NextVisibleGroup() const {
    tInterfaceModeServer modes;
    const i16 groups = PageRegistry().GroupCount();
    tModeGroupRef g = currentGroup_;
    for (i16 step = 0; step < groups; ++step) {
        g = modes.NextGroup(g);
        if (!g) g = modes.NextGroup({});
        if (!g) break;
        // Back at the start: no other group is choosable.
        if (g.Get() == currentGroup_.Get()) break;
        if (g->Choosable()) return g;
    }
    return {};
}

// Walks on from the current page, wrapping once. With pages 2, 5 and 7 and 2 current, 5 is passed
// over and 7 opens. On false the current page and the zoom counter are unchanged.
bool tWndMode::ChooseNextPage() {
    if (!currentGroup_) return false;
    tInterfaceModeServer modes;
    tModePageRef page = currentPage_;
    for (i16 step = 0; step < currentGroup_->pageCount; ++step) {
        page = modes.NextPage(currentGroup_, page);
        if (!page) page = modes.NextPage(currentGroup_, {});
        if (!page || page.Get() == currentPage_.Get()) break;
        if (!page->Choosable() || IsFlasherPage(page->pageId)) continue;
        currentPage_ = page;
        OpenCurrentPage();
        zoomCounter_ = 0;
        return true;
    }
    return false;
}
