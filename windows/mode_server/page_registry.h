// The page registry: the groups of pages the PAGES key chooses from, each with its pages,
// both lists sorted by position. The GroupManager task fills it from the stored layout
// (tInterfaceModeServer, interface_mode_server.h) and the page chooser reads it in the
// same task, so it has no lock of its own; its links are counted references, changed
// under the kernel lock.
//
// The widths the chooser sizes itself by are recomputed from the nodes after every add:
// the group row counts only groups that are not hidden, a group's list height only pages
// that are not hidden, so updating a node never counts it twice.
#pragma once

#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/mode_server/mode_nodes.h"

// Fonts the names are measured in, and the margin of a page name.
inline constexpr i32 kGroupNameFont = 15;  // bold 12
inline constexpr i32 kPageNameFont = 5;    // plain 12
inline constexpr i32 kPageNameMargin = 5;
// Widths beyond the name, the height of a page row and the widest chooser.
inline constexpr i32 kGroupWidthExtra = 20;
inline constexpr i32 kPageWidthExtra = 16 + 2 * kPageNameMargin;
inline constexpr i16 kPageRowHeight = 32;
inline constexpr i16 kMaxChooserWidth = 480;

class tModePageRegistry {
public:
    tModePageRegistry() = default;
    // Releases every node.
    ~tModePageRegistry() { Clear(); }
    tModePageRegistry(const tModePageRegistry&) = delete;
    tModePageRegistry& operator=(const tModePageRegistry&) = delete;

    // Empties the registry: every group unlinked from the tail backwards, its pages with
    // it; count and widths 0.
    void Clear();
    // Inserts the group in position order (in front of those at the same position) or
    // updates the one with that id.
    void AddGroup(u32 groupId, const tString& name, i32 nameWidth, u16 position, u8 hidden, u8 disabled);
    // Inserts or updates the page in the group with that id; nothing when there is none.
    void AddPage(u32 groupId, u32 pageId, const tString& name, i32 nameWidth, u16 position, u8 hidden, u8 disabled);

    // The group after `group` (the head for null); null at the end.
    tModeGroupRef NextGroup(const tModeGroupRef& group) const;
    // The page of `group` after `page` (the group's first for null); null at the end.
    static tModePageRef NextPage(const tModeGroupRef& group, const tModePageRef& page);
    tModeGroupRef FindGroup(u32 groupId) const;

    i16 GroupCount() const { return groupCount_; }
    i16 WidestPage() const { return widestPage_; }
    i16 GroupRowWidth() const { return groupRowWidth_; }
    i16 ChooserWidth() const { return chooserWidth_; }

private:
    // Row width, every group's list height and widest page, the widest page and the
    // chooser width, from the nodes as they are now.
    void Recompute();
    static void UnlinkPages(tModeGroup& group);

    i16 groupCount_ = 0;
    tModeGroupRef head_;
    tModeGroupRef tail_;
    i16 widestPage_ = 0;
    i16 groupRowWidth_ = 0;
    i16 chooserWidth_ = 0;
};

// The one registry of the unit (a global built by its initializer entry).
tModePageRegistry& PageRegistry();
// The initializer entry (a second call leaves it as it is).
void BuildPageRegistry();
