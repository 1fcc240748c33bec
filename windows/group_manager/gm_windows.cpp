// The window stack: group windows (the panes of the page shown) and overlaid windows,
// opening through the window factory, closing, visibility and the focus.
#include "kernel/trace.h"
#include "windows/alarm_window/alarm_window.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_hooks.h"

// A missing factory is reported as kWindowNoClass, the same result as an identity without a class,
// so callers have one comparison with kWindowCreated to make.
u32 tGroupManagerCore::CreateWindowOf(const tWindowIdentity& identity, tWindowParameters* parameters,
                                      tHandle& window) {
    tWindowFactoryPort* factory = WindowFactory();
    const u32 result = factory ? factory->CreateWindow(identity, parameters, window) : kWindowNoClass;
    if (result != kWindowCreated) {
        // After a failure the caller's handle is left empty, whatever it held before the call.
        window.Release();
        DbgPrintf("no window %u/%u (%u)", unsigned(identity.group), unsigned(identity.type), unsigned(result));
    }
    return result;
}

void tGroupManagerCore::Activate(const tHandle& window) { SendEvent(window, kEventActivate); }

// A handle that leads to no window is skipped, so callers may pass the handle of any record
// without checking it first.
void tGroupManagerCore::SendEvent(const tHandle& window, u32 event) {
    if (tWindow* w = WindowOfHandle(window)) w->HandleEvent(event, 0, 0);
}

// The array runs from bottom to top: the new window takes the highest index and, being visible by
// default, becomes the one FocusedRecord finds first. The caller asks for the redraw.
bool tGroupManagerCore::PushOverlaid(const tWindowIdentity& identity, const tHandle& window) {
    if (!WindowOfHandle(window)) return false;
    if (overlaidCount_ >= kMaxOverlaid) {
        DbgPrintf("Too many overlaid windows");
        // The caller's handle goes with its message: the window is released there.
        return false;
    }
    tWindowRecord& record = overlaid_[overlaidCount_++];
    // The slot starts from the defaults (visible, no repeating keys, no diagonals), so nothing set
    // for an earlier window in it carries over.
    record = tWindowRecord{};
    record.identity = identity;
    record.handle = window;
    // The record is complete and counted before the window gets its event, so HandleOf already
    // finds the window while it activates.
    Activate(record.handle);
    return true;
}

// Refuses an empty handle or a full page without a trace, and leaves both the focus and the redraw
// to the caller.
bool tGroupManagerCore::AddGroupWindow(const tWindowIdentity& identity, const tHandle& window) {
    if (!WindowOfHandle(window) || groupCount_ >= kMaxGroupWindows) return false;
    tWindowRecord& record = groupWindows_[groupCount_++];
    record = tWindowRecord{};
    record.identity = identity;
    record.handle = window;
    Activate(record.handle);
    return true;
}

void tGroupManagerCore::OpenOverlaid(const tWindowIdentity& identity, tWindowParameters* parameters) {
    tHandle window;
    if (CreateWindowOf(identity, parameters, window) != kWindowCreated) return;
    // The record holds its own use of the window. When the push is refused, the local handle's use
    // ends with this function.
    if (PushOverlaid(identity, window)) OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::Forget(tWindowRecord& record) {
    for (u32 row = 0; row < kKeyTableRows; ++row) {
        if (!(pressTarget_[row] == record.handle)) continue;
        pressTarget_[row].Release();
        // The repeat belongs to the last key pressed. It stops only if that key's press went to
        // this window; losing the target of another held key leaves it running.
        if (lastKeyCode_ != kNoKeyRow && FindKeyRow(lastKeyCode_) == row) StopTimer(kTimerKeyRepeat);
    }
    // The record is blanked before the use is given up, so code that runs as the window goes finds
    // an empty record and not a window on its way out.
    tHandle gone = record.handle;
    record = tWindowRecord{};
    // The window's last use may go here: its release hook runs under the owner lock.
    gone.Release();
}

// With several windows of one identity the one added last wins, and overlaid windows come before
// panes. The pointer goes into the arrays, where a later close may move another record to that
// place.
tWindowRecord* tGroupManagerCore::FindTopmost(const tWindowIdentity& identity) {
    for (u16 i = overlaidCount_; i-- > 0;)
        if (overlaid_[i].identity == identity) return &overlaid_[i];
    for (u16 i = groupCount_; i-- > 0;)
        if (groupWindows_[i].identity == identity) return &groupWindows_[i];
    return nullptr;
}

tWindowRecord* tGroupManagerCore::FindByHandleId(const tWindowHandleId& id) {
    auto matches = [&](const tWindowRecord& r) {
        // The id is asked of the window itself, so a record whose handle leads to no window cannot
        // match.
        const tWindow* w = WindowOfHandle(r.handle);
        return w && w->HandleId() == id;
    };
    for (u16 i = overlaidCount_; i-- > 0;)
        if (matches(overlaid_[i])) return &overlaid_[i];
    for (u16 i = groupCount_; i-- > 0;)
        if (matches(groupWindows_[i])) return &groupWindows_[i];
    return nullptr;
}

// Closes one window per call, the topmost of that identity. When none matches, nothing changes and
// no redraw is asked for.
void tGroupManagerCore::CloseTopmost(const tWindowIdentity& identity) {
    for (u16 i = overlaidCount_; i-- > 0;) {
        if (!(overlaid_[i].identity == identity)) continue;
        Forget(overlaid_[i]);
        // The records above move down one place to keep the order: closing index 1 of 4 moves 2 to
        // 1 and 3 to 2, and slot 3 ends blank. Blanking each source drops its extra use of the
        // window, which would otherwise outlive the close.
        for (u16 j = i + 1; j < overlaidCount_; ++j) {
            overlaid_[j - 1] = overlaid_[j];
            overlaid_[j] = tWindowRecord{};
        }
        --overlaidCount_;
        OnRedrawRequest(kRedrawWholeScreen);
        return;
    }
    for (u16 i = groupCount_; i-- > 0;) {
        if (!(groupWindows_[i].identity == identity)) continue;
        Forget(groupWindows_[i]);
        for (u16 j = i + 1; j < groupCount_; ++j) {
            groupWindows_[j - 1] = groupWindows_[j];
            groupWindows_[j] = tWindowRecord{};
        }
        --groupCount_;
        // Keeps the focus on the same pane when an earlier one goes: focus 3, pane 1 closed, gives
        // 2. If the focused pane was the last, the one before it takes over; otherwise the pane
        // that moves into its place does. With no pane left the index is 0.
        if (focusedPane_ > i || focusedPane_ >= groupCount_) focusedPane_ = focusedPane_ > 0 ? u16(focusedPane_ - 1) : 0;
        OnRedrawRequest(kRedrawWholeScreen);
        return;
    }
}

void tGroupManagerCore::CloseAllOverlaid() {
    while (overlaidCount_ > 0) Forget(overlaid_[--overlaidCount_]);
}

// Asks for no redraw itself; HandleOwn does so after the call.
void tGroupManagerCore::CloseOverlaidFor(const tWindowHandleId& spared) {
    // A blank id means that no window is spared.
    const bool spares = !(spared == tWindowHandleId{});
    i32 kept = -1;
    // Top first, as the windows would be closed one by one.
    for (u16 i = overlaidCount_; i-- > 0;) {
        tWindowRecord& record = overlaid_[i];
        const tWindow* window = WindowOfHandle(record.handle);
        if (kept < 0 && spares && window && window->HandleId() == spared) {
            kept = i;
            continue;
        }
        // The hook needs the type from the record, so it is called before Forget blanks it.
        if (record.identity.group == kAlarmWindowGroup)
            if (auto closed = WindowHooks().alarmWindowClosed) closed(record.identity.type);
        Forget(record);
    }
    // The spared window becomes the bottom one. At index 0 it is there already, and the copy
    // followed by the blanking would wipe it.
    if (kept > 0) {
        overlaid_[0] = overlaid_[kept];
        overlaid_[kept] = tWindowRecord{};
    }
    overlaidCount_ = kept >= 0 ? 1 : 0;
}

void tGroupManagerCore::CloseAllGroupWindows() {
    while (groupCount_ > 0) Forget(groupWindows_[--groupCount_]);
    // The index must not point into the page that has gone; the next page starts with its first
    // pane.
    focusedPane_ = 0;
}

tWindow* tGroupManagerCore::GroupWindowAt(u16 index) const {
    return index < groupCount_ ? WindowOfHandle(groupWindows_[index].handle) : nullptr;
}

tWindow* tGroupManagerCore::OverlaidAt(u16 index) const {
    return index < overlaidCount_ ? WindowOfHandle(overlaid_[index].handle) : nullptr;
}

// Windows are compared by address, not by identity, so two open windows of the same identity are
// told apart.
tHandle tGroupManagerCore::HandleOf(const tWindow& window) const {
    for (u16 i = 0; i < overlaidCount_; ++i)
        if (WindowOfHandle(overlaid_[i].handle) == &window) return overlaid_[i].handle;
    for (u16 i = 0; i < groupCount_; ++i)
        if (WindowOfHandle(groupWindows_[i].handle) == &window) return groupWindows_[i].handle;
    return tHandle();
}

// Hidden overlaid windows are passed over, while the focused pane is returned whether it is
// visible or not.
const tWindowRecord* tGroupManagerCore::FocusedRecord() const {
    for (u16 i = overlaidCount_; i-- > 0;)
        if (overlaid_[i].visible) return &overlaid_[i];
    if (focusedPane_ < groupCount_) return &groupWindows_[focusedPane_];
    return nullptr;
}

tWindow* tGroupManagerCore::FocusedWindow() const {
    const tWindowRecord* r = FocusedRecord();
    return r ? WindowOfHandle(r->handle) : nullptr;
}

void tGroupManagerCore::SetVisible(const tWindowIdentity& identity, u8 visible) {
    // Any value but 0 is stored as 1. Hiding the top overlaid window also moves the focus to the
    // next visible one below, or to the focused pane.
    if (tWindowRecord* r = FindTopmost(identity)) r->visible = visible ? 1 : 0;
    OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::SetAllVisible(u8 visible) {
    for (u16 i = 0; i < groupCount_; ++i) groupWindows_[i].visible = visible ? 1 : 0;
    for (u16 i = 0; i < overlaidCount_; ++i) overlaid_[i].visible = visible ? 1 : 0;
    OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::CycleFocus() {
    if (groupCount_ == 0) return;
    // The next visible pane after the focused one, round the page.
    for (u16 step = 1; step <= groupCount_; ++step) {
        const u16 next = u16((focusedPane_ + step) % groupCount_);
        if (!groupWindows_[next].visible) continue;
        focusedPane_ = next;
        break;
    }
    DbgPrintf("pane %u focused", unsigned(focusedPane_));
    MarkGroupEvent();
}
