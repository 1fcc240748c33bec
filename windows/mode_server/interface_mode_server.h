// tInterfaceModeServer: the ModeServer's client object (package 12), built on the caller's
// stack. Its operations act on the page registry directly in the caller's task (the
// GroupManager's); names are measured with the graphics package's text sizes.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/mode_server/mode_nodes.h"

class tInterfaceModeServer {
public:
    // The registry empty, chooser width 0.
    void ClearPages();
    // Measures the name in the group-name font, then inserts or updates the group.
    void AddGroup(u32 groupId, const tString& name, u16 position, u8 hidden, u8 disabled);
    // Measures the name in the page-name font, then inserts or updates the page in its
    // group; a page whose group is not in the registry is dropped.
    void AddPage(u32 groupId, u32 pageId, const tString& name, u16 position, u8 hidden, u8 disabled);
    // The group after `group` (the first for null), null at the end.
    tModeGroupRef NextGroup(const tModeGroupRef& group) const;
    // The page of `group` after `page` (the group's first for null), null at the end.
    tModePageRef NextPage(const tModeGroupRef& group, const tModePageRef& page) const;
};

// The pixel width of a name in a font (0 when it cannot be measured).
i32 MeasureName(i32 font, const tString& name);
