/*
 * Measures names for the page registry and passes calls on to the one global registry. The object
 * holds no state, so every instance sees the same groups and pages.
 */
#include "windows/mode_server/interface_mode_server.h"

#include "graphics/package/package_graphics.h"
#include "graphics/text/text_extent.h"
#include "windows/mode_server/page_registry.h"

i32 MeasureName(i32 font, const tString& name) {
    tTextSize size{};
    tPackageGraphics graphics;
    // A failed measurement counts as width 0, so the node is still added and gets only its fixed
    // extra width.
    if (graphics.GetTextSize(&font, &name, &size) != 0) return 0;
    return size.width;
}

void tInterfaceModeServer::ClearPages() { PageRegistry().Clear(); }

void tInterfaceModeServer::AddGroup(u32 groupId, const tString& name, u16 position, u8 hidden, u8 disabled) {
    PageRegistry().AddGroup(groupId, name, MeasureName(kGroupNameFont, name), position, hidden, disabled);
}

void tInterfaceModeServer::AddPage(u32 groupId, u32 pageId, const tString& name, u16 position, u8 hidden,
                                   u8 disabled) {
    PageRegistry().AddPage(groupId, pageId, name, MeasureName(kPageNameFont, name), position, hidden, disabled);
}

tModeGroupRef tInterfaceModeServer::NextGroup(const tModeGroupRef& group) const {
    return PageRegistry().NextGroup(group);
}

tModePageRef tInterfaceModeServer::NextPage(const tModeGroupRef& group, const tModePageRef& page) const {
    // Static in the registry: the answer comes from the links of the nodes passed in, not from the
    // registry's own lists.
    return tModePageRegistry::NextPage(group, page);
}
