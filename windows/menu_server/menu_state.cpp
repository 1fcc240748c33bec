/*
 * Tracks the open menus as a stack in fixed arrays and posts the window messages that go with each
 * push and pop. depth_ counts the open levels, so the top is at depth_ - 1 and slots from depth_
 * up hold leftovers. A selection is written both to selection_ and to the top level's slot, which
 * lets a later pop bring back the level below. BuildMenuState has to run before MenuState() is
 * used.
 */
#include "windows/menu_server/menu_state.h"

#include "kernel/global_object.h"
#include "windows/group_manager/interface_group_manager.h"

namespace {
constinit tGlobal<tMenuState> gMenuState{"menu state"};
} // namespace

tMenuState& MenuState() { return *gMenuState; }
void BuildMenuState() { gMenuState.Build(); }
bool MenuStateBuilt() { return gMenuState.IsBuilt(); }

tMenuState::tMenuState() {
    for (u32& id : ids_) id = kNoMenuId;
}

tMenuState::~tMenuState() {
    owner_.Reset();
    entriesB_.Clear();
    entriesA_.Clear();
}

bool tMenuState::AddMenuEntry(const tWindowIdentity& identity, u16 key) {
    tMutexGuard lock(mutex_);
    // The key is stored signed: 0x7FFF sorts last, while 0xFFFF becomes -1 and sorts ahead of 0.
    return entriesA_.Insert(identity, i16(key));
}

void tMenuState::ClearMenuEntries() {
    tMutexGuard lock(mutex_);
    entriesA_.Clear();
}

bool tMenuState::RemoveMenuEntry(const tWindowIdentity& identity, u16 key) {
    tMutexGuard lock(mutex_);
    return entriesA_.Remove(identity, i16(key));
}

bool tMenuState::AddMenuItemEntry(const tWindowIdentity& identity, u16 key) {
    tMutexGuard lock(mutex_);
    return entriesB_.Insert(identity, i16(key));
}

void tMenuState::ClearMenuItemEntries() {
    tMutexGuard lock(mutex_);
    ClearItemEntriesLocked();
}

// Expects the caller to hold the mutex. The owner goes with list B, so an opener that wants both
// sets them after this call.
void tMenuState::ClearItemEntriesLocked() {
    entriesB_.Clear();
    owner_.Reset();
}

bool tMenuState::RemoveMenuItemEntry(const tWindowIdentity& identity, u16 key) {
    tMutexGuard lock(mutex_);
    return entriesB_.Remove(identity, i16(key));
}

i32 tMenuState::MenuEntryCount() {
    tMutexGuard lock(mutex_);
    return entriesA_.Count();
}

i32 tMenuState::MenuItemEntryCount() {
    tMutexGuard lock(mutex_);
    return entriesB_.Count();
}

u32 tMenuState::SnapshotEntries(tMenuEntry* out, u32 capacity) {
    tMutexGuard lock(mutex_);
    const u32 fromB = entriesB_.Snapshot(out, capacity);
    // List A gets only the room B left: with capacity 5 and 3 entries in B, at most 2 follow, from
    // out[3] on.
    return fromB + entriesA_.Snapshot(out + fromB, capacity - fromB);
}

void tMenuState::PushMenu(u32 id) {
    tMutexGuard lock(mutex_);
    if (depth_ >= kMaxMenuDepth) return;
    selected_[depth_] = 0;
    ids_[depth_] = id;
    ++depth_;
    tInterfaceGroupManager().OpenWindow(kMenuWindowIdentity);
}

i32 tMenuState::PopMenu() {
    tMutexGuard lock(mutex_);
    if (depth_ > 0) {
        --depth_;
        // With items 4 and 7 selected on two levels, popping the second makes the selection 4
        // again.
        selection_ = depth_ > 0 ? i16(selected_[depth_ - 1]) : 0;
        tInterfaceGroupManager().CloseWindow(kMenuWindowIdentity);
    }
    ClearItemEntriesLocked();
    entriesA_.Clear();
    return 0;
}

i32 tMenuState::CloseAllMenus() {
    tMutexGuard lock(mutex_);
    // Each push asked for a window of its own under the same identity, so three open levels need
    // three close messages.
    while (depth_ > 0) {
        tInterfaceGroupManager().CloseWindow(kMenuWindowIdentity);
        --depth_;
    }
    return 0;
}

void tMenuState::DropUnshownLevel() {
    tMutexGuard lock(mutex_);
    if (depth_ == 0) return;
    --depth_;
    selection_ = depth_ > 0 ? i16(selected_[depth_ - 1]) : 0;
}

u32 tMenuState::GetCurrentMenuId() {
    tMutexGuard lock(mutex_);
    return depth_ > 0 ? ids_[depth_ - 1] : kNoMenuId;
}

void tMenuState::SetCurrentMenuId(u32 id) {
    tMutexGuard lock(mutex_);
    if (depth_ > 0) ids_[depth_ - 1] = id;
}

i16 tMenuState::GetDepth() {
    tMutexGuard lock(mutex_);
    return depth_;
}

void tMenuState::ResetDepth() {
    tMutexGuard lock(mutex_);
    // The slots keep their old ids and items, but the depth checks hide them and the next push
    // overwrites them.
    depth_ = 0;
}

void tMenuState::SetSelectedItem(u16 item) {
    tMutexGuard lock(mutex_);
    selection_ = i16(item);
    if (depth_ > 0) selected_[depth_ - 1] = item;
}

i16 tMenuState::GetSelectedItem() {
    tMutexGuard lock(mutex_);
    return selection_;
}

u16 tMenuState::SelectedItemOfLevel(i16 level) {
    tMutexGuard lock(mutex_);
    // Level depth_ itself is already outside: with two levels open, only 0 and 1 are answered from
    // the array.
    return level >= 0 && level < depth_ ? selected_[level] : 0;
}

void tMenuState::SetEditLock(u8 on) {
    tMutexGuard lock(mutex_);
    editLock_ = on;
}

u8 tMenuState::GetEditLock() {
    tMutexGuard lock(mutex_);
    return editLock_;
}

void tMenuState::SetFlagAndText(u8 flag, const tString& text) {
    tMutexGuard lock(mutex_);
    flag_ = flag;
    text_ = text;
}

void tMenuState::GetFlagAndText(u8& flag, tString& text) {
    tMutexGuard lock(mutex_);
    // Both are copied under one lock, so the flag and text come from the same SetFlagAndText call.
    flag = flag_;
    text = text_;
}

void tMenuState::SetMenuOwner(u32 value, tWindow* window) {
    tMutexGuard lock(mutex_);
    ownerValue_ = value;
    owner_.Assign(window);
}

tWindowRef tMenuState::MenuOwner() {
    tMutexGuard lock(mutex_);
    // Returned by value, so the caller's reference is taken under the lock and outlasts a later
    // reset of owner_.
    return owner_;
}

void tMenuState::SetMenuArgument(u32 argument) {
    tMutexGuard lock(mutex_);
    argument_ = argument;
}

u32 tMenuState::GetMenuArgument() {
    tMutexGuard lock(mutex_);
    return argument_;
}

void tMenuState::KeepChosenLevel() {
    tMutexGuard lock(mutex_);
    keepChosenLevel_ = true;
}

bool tMenuState::TakeKeepChosenLevel() {
    tMutexGuard lock(mutex_);
    // Reading and clearing under one lock means a request is taken once; a second call returns
    // false until KeepChosenLevel runs again.
    const bool keep = keepChosenLevel_;
    keepChosenLevel_ = false;
    return keep;
}

void tMenuState::SetChosenSelection(i32 selection) {
    tMutexGuard lock(mutex_);
    chosenSelection_ = selection;
}

i32 tMenuState::GetChosenSelection() {
    tMutexGuard lock(mutex_);
    return chosenSelection_;
}
