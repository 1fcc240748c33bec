/*
 * Works out a window's place from its identity and making record before the base window is
 * constructed, then titles it with the class name.
 */
#include "windows/window_factory/placeholder_window.h"

#include "windows/menus/window_menu.h"

namespace {

// Low word first: Pack(300, 200) gives 0x00C8012C, 200 in the high half and 300 in the low.
constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

// Position, size and centre flag of a placeholder of the identity's group.
struct tPlacement {
    u32 position = 0;
    u32 size = 0;
    u8 centre = 0;
};

tPlacement PlacementOf(const tWindowMaking& m) {
    // The size is tested too, because a pane at the top left corner has position 0.
    const bool placed = m.position != 0 || m.size != 0;
    switch (m.identity.group) {
    case 0:
        if (placed) return {m.position, m.size, 0};
        return {0, Pack(tWndPlaceholder::kScreenSize, tWndPlaceholder::kScreenSize), 0};
    // The making's own place is ignored here.
    default: return {0, Pack(tWndPlaceholder::kDialogWidth, tWndPlaceholder::kDialogHeight), 1};
    }
}

} // namespace

tWndPlaceholder::tWndPlaceholder(const tWindowMaking& making)
    : tWindow(making.identity, PlacementOf(making).position, PlacementOf(making).size, PlacementOf(making).centre, 0,
              making.ownerLock, making.surface, making.factory, 0) {
    if (making.className) title = tString(making.className);
}

void tWndPlaceholder::OpenContextMenu() {
    if (Identity().group == 0) AddStandardContextMenuEntries();
}

tWindow* MakePlaceholderWindow(const tWindowMaking& making) { return new tWndPlaceholder(making); }
