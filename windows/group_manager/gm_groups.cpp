// Groups and pages: the panes of a stored page come from the settings store's group
// layout. A group's info bytes say whether it is hidden (the first) or disabled (the
// second); its value is the page last shown in it. The burn-in group is stored hidden and
// disabled, yet opens (first of all) in burn-in mode.
#include "kernel/trace.h"
#include "storage/settings/group_layout.h"
#include "storage/settings/interface_data_storage.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/layout_item_parameters.h"
#include "windows/group_manager/page_registry_loader.h"

namespace {

// The state of a group as it applies now, after the burn-in exception, not as stored.
struct tGroupFlags {
    bool exists = false;
    bool hidden = false;
    bool disabled = false;
    tString name;
};

// A group whose info cannot be read comes back with exists false, and callers treat it as absent.
tGroupFlags ReadGroupFlags(tInterfaceDataStorage& store, u32 group) {
    tGroupFlags flags;
    u16 word = 0;
    u8 hidden = 0, disabled = 0;
    if (store.GetGroupInfo(group, &flags.name, &word, &hidden, &disabled) != kLayoutDone) return flags;
    flags.exists = true;
    const bool burnIn = group == kBurnInGroup && BurnInModeOn();
    flags.hidden = hidden != 0 && !burnIn;
    flags.disabled = disabled != 0 && !burnIn;
    return flags;
}

} // namespace

// Replaces the open panes with those of a stored page. The checks on group and page come before
// any window is closed, so a refused request leaves the present page up. The page is a position in
// the group; GetGroupEntryAt turns it into the entry id that the other store calls need.
void tGroupManagerCore::OpenGroup(u32 group, u32 page) {
    tInterfaceDataStorage store;
    const tGroupFlags flags = ReadGroupFlags(store, group);
    if (!flags.exists) {
        DbgPrintf("no group %u", unsigned(group));
        return;
    }
    if (flags.disabled) {
        char name[128];
        flags.name.ToUtf8(name, sizeof name);
        DbgPrintf("%s Group is disabled", name);
        return;
    }
    u32 entry = 0;
    if (store.GetGroupEntryAt(group, page, &entry) != kLayoutDone) {
        DbgPrintf("no page %u in group %u", unsigned(page), unsigned(group));
        return;
    }
    u16 items = 0;
    store.GetGroupEntryExtra(group, entry, &items);

    CloseAllGroupWindows();
    for (u32 i = 0; i < items && groupCount_ < kMaxGroupWindows; ++i) {
        tLayoutItemParameters* parameters = new tLayoutItemParameters;
        if (!parameters) break;
        // Holds the parameters for this pass, so each continue below lets go of them.
        tWindowParamsRef keep(parameters);
        u32 ident1 = 0, ident2 = 0;
        tLayoutPoint position, size;
        // An item that cannot be read or whose window cannot be created is skipped and the rest
        // close up: if item 1 fails, item 2 becomes pane 1, while its parameters still carry item
        // 2.
        if (store.GetEntryItem(group, entry, i, &ident1, &ident2, &position, &size, &parameters->params) != kLayoutDone)
            continue;
        parameters->group = group;
        parameters->page = page;
        parameters->item = i;
        parameters->x = position.x;
        parameters->y = position.y;
        parameters->w = size.x;
        parameters->h = size.y;
        const tWindowIdentity identity{ident1, ident2};
        tHandle window;
        if (CreateWindowOf(identity, parameters, window) != kWindowCreated) continue;
        AddGroupWindow(identity, window);
    }
    u16 selected = kNoSelectedItem;
    store.GetGroupEntryValue(group, entry, &selected);
    // A selection beyond the open panes, or none, falls back to the first: 5 with two panes gives
    // 0.
    focusedPane_ = selected < groupCount_ ? selected : 0;
    store.SetCurrentGroup(group);
    // OpenFirstGroup reads this value back to return to the page last shown.
    store.SetGroupValue(group, page);
    char name[128];
    flags.name.ToUtf8(name, sizeof name);
    DbgPrintf("page opened: group %u page %u \"%s\", %u panes, pane %u focused", unsigned(group), unsigned(page),
              name, unsigned(groupCount_), unsigned(focusedPane_));
    MarkGroupEvent();
    if (!pageOpened_) {
        // Set before the hook runs, so the hook is called for the first page alone.
        pageOpened_ = 1;
        if (auto opened = GroupManagerHooks().firstPageOpened) opened();
    }
}

// Returns true when a start window or the burn-in page was chosen; false sends OpenFirstGroup on
// to the stored groups.
bool tGroupManagerCore::OpenStartMode() {
    const tGroupManagerHooks& hooks = GroupManagerHooks();
    u32 mode = GroupManager().StartMode();
    if (hooks.startModeInForce) {
        mode = hooks.startModeInForce(mode);
        // Writes the hook's choice back, so the GroupManager holds the mode actually used.
        GroupManager().SetTestMode(mode);
    }
    DbgPrintf("start mode %u", unsigned(mode));
    tWindowIdentity identity{};
    if (!hooks.startModeWindow || !hooks.startModeWindow(mode, &identity)) {
        // A normal start in burn-in mode: the burn-in page before the others.
        if (mode != 0 || !BurnInModeOn()) return false;
        tInterfaceDataStorage store;
        if (!ReadGroupFlags(store, kBurnInGroup).exists) return false;
        OpenGroup(kBurnInGroup, 0);
        return true;
    }
    // The mode's window alone: keys are served only with one group window.
    CloseAllGroupWindows();
    tHandle window;
    // The group windows are already closed here, so on failure the caller's search for a stored
    // group fills the screen.
    if (CreateWindowOf(identity, nullptr, window) != kWindowCreated) return false;
    AddGroupWindow(identity, window);
    DbgPrintf("start window %u/%u", unsigned(identity.group), unsigned(identity.type));
    MarkGroupEvent();
    return true;
}

void tGroupManagerCore::OpenFirstGroup() {
    // Sent once the stored pages are written or changed: the page registry follows them.
    LoadPageRegistry();
    if (!startModeSettled_) {
        // Set before the attempt, so the start mode is tried once, whether or not it opens
        // anything; later calls go straight to the groups.
        startModeSettled_ = 1;
        if (OpenStartMode()) return;
    }
    tInterfaceDataStorage store;
    // Stays 0 if the count cannot be read, and the loop then finds nothing.
    u16 count = 0;
    store.GetGroupCount(&count);
    for (u32 i = 0; i < count; ++i) {
        u32 group = 0;
        if (store.GetGroupIdAt(i, &group) != kLayoutDone) continue;
        const tGroupFlags flags = ReadGroupFlags(store, group);
        if (!flags.exists || flags.hidden || flags.disabled) continue;
        u32 page = 0;
        u16 pages = 0;
        store.GetGroupEntryCount(group, &pages);
        // The remembered page may no longer exist: page 4 in a group that now has 3 pages starts
        // at 0.
        if (store.GetGroupValue(group, &page) != kLayoutDone || page >= pages) page = 0;
        OpenGroup(group, page);
        return;
    }
    DbgPrintf("no group to open");
}
