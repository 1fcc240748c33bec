#include "windows/window_factory/screen_window_making.h"

#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/layout_item_parameters.h"

namespace {

constexpr u32 Pack(u32 low, u32 high) { return (low & 0xFFFF) | high << 16; }

} // namespace

tWindowMaking ScreenWindowMaking(const tWindowIdentity& identity, tWindowFactoryPort* factory,
                                 tWindowParameters* parameters) {
    tWindowMaking making;
    making.identity = identity;
    making.ownerLock = GroupManager().OwnerLock();
    making.surface = GroupManager().Screen();
    making.factory = factory;
    making.parameters = parameters;
    // The GroupManager opens the panes of a page with their layout item (a stored page may
    // name a window of any group for a pane).
    if (const auto* item = ParametersOf<tLayoutItemParameters>(parameters)) {
        making.position = Pack(item->x, item->y);
        making.size = Pack(item->w, item->h);
    }
    return making;
}
