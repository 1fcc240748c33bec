// Keys: the key queue, routing a press to the focused window and its release to the
// window that took the press, key repeat, the POWER key, standby and the shut-down.
#include "graphics/interface/interface_graphics.h"
#include "kernel/clock.h"
#include "kernel/trace.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_core.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/key_server/key_server.h"
#include "windows/window/window.h"

namespace {

u32 KeyCodeOf(const tMessage& m) {
    return m.messageId == kMsgKYKeyDown ? static_cast<const tMsgKYKeyDown&>(m).keyCode
                                        : static_cast<const tMsgKYKeyUp&>(m).keyCode;
}

// The window key index of a key-table row (its press event is 2k + 1).
u32 WindowKeyOfRow(u32 row) { return (kKeyTable[row].pressEvent - 1) / 2; }

} // namespace

void tGroupManagerCore::QueueKey(tMessageRef<>& message, bool down) {
    const u32 keyCode = KeyCodeOf(*message);
    // POWER is served without a window: its hold switches the unit off.
    const bool served = groupCount_ > 0 || keyCode == kKeyCodePower;
    if (down) {
        if (standby_ || !served) return;
        keyQueue_.Push(message.Get());
        return;
    }
    if (standby_ || !served) {
        if (PressQueued(keyCode)) {
            // Its press came before standby (or while a pane was open) and still waits:
            // the release follows it, so that the press does not hold the key for ever.
            keyQueue_.Push(message.Get());
        } else if (const u32 row = FindKeyRow(keyCode); row != kNoKeyRow) {
            // A dropped release still ends the hold, so that nothing repeats for ever.
            ClearHeld(row);
            pressTarget_[row].Release();
        }
        if (standby_) ExitStandby();
        return;
    }
    keyQueue_.Push(message.Get());
}

bool tGroupManagerCore::PressQueued(u32 keyCode) const {
    for (const tMessage* m = keyQueue_.First(); m; m = m->next.Get()) {
        if (m->packageId == kKeyServerPackageId && m->messageId == kMsgKYKeyDown &&
            static_cast<const tMsgKYKeyDown&>(*m).keyCode == keyCode)
            return true;
    }
    return false;
}

bool tGroupManagerCore::KeyHeld(u32 keyCode) const {
    const u32 row = FindKeyRow(keyCode);
    return row != kNoKeyRow && held_[row] != 0;
}

void tGroupManagerCore::KeyDown(u32 keyCode) {
    lastKeyMs_ = ClockMilliseconds();
    const u32 row = FindKeyRow(keyCode);
    if (row == kNoKeyRow) return;
    held_[row] = 1;
    lastKeyCode_ = keyCode;
    StopTimer(kTimerKeyRepeat);
    if (keyCode == kKeyCodePower) StartTimer(kTimerShutDown, kShutDownHoldMs);

    const tWindowRecord* focused = FocusedRecord();
    if (!focused) return;
    if (auto beep = GroupManagerHooks().keyBeep) beep(soundOptions_);
    pressTarget_[row] = focused->handle;
    const u32 key = WindowKeyOfRow(row);
    const bool repeats = key < kWindowKeyCount && (focused->repeatKeys & (1u << key)) != 0 && focused->repeatMs > 0;
    repeatMs_ = repeats ? focused->repeatMs : 0;
    SendEvent(focused->handle, kKeyTable[row].pressEvent);
    if (repeats && held_[row]) StartTimer(kTimerKeyRepeat, repeatMs_);
}

void tGroupManagerCore::KeyUp(u32 keyCode) {
    lastKeyMs_ = ClockMilliseconds();
    const u32 row = FindKeyRow(keyCode);
    if (row == kNoKeyRow) return;
    const bool wasHeld = held_[row] != 0;
    ClearHeld(row);
    tHandle target = pressTarget_[row];
    pressTarget_[row].Release();
    SendEvent(target, kKeyTable[row].releaseEvent);

    if (keyCode == kKeyCodePower && wasHeld && TimerRunning(kTimerShutDown)) {
        // A short press: the power window, unless an open window takes the key (the key
        // test, or the power window itself, which it steps).
        StopTimer(kTimerShutDown);
        if (!GroupManager().KeyTestFlag()) OpenOverlaid(kPowerWindow, nullptr);
    }
}

void tGroupManagerCore::ClearHeld(u32 row) {
    held_[row] = 0;
    if (lastKeyCode_ != kNoKeyRow && FindKeyRow(lastKeyCode_) == row) {
        StopTimer(kTimerKeyRepeat);
        lastKeyCode_ = kNoKeyRow;
    }
}

void tGroupManagerCore::RepeatHeldKeys() {
    if (lastKeyCode_ == kNoKeyRow) return;
    const u32 row = FindKeyRow(lastKeyCode_);
    if (row == kNoKeyRow || !held_[row] || repeatMs_ == 0) return;
    const tHandle target = pressTarget_[row];
    const tWindowRecord* record = nullptr;
    for (u16 i = 0; i < overlaidCount_ && !record; ++i)
        if (overlaid_[i].handle == target) record = &overlaid_[i];
    for (u16 i = 0; i < groupCount_ && !record; ++i)
        if (groupWindows_[i].handle == target) record = &groupWindows_[i];
    if (!record) return;
    if (record->allowDiagonal) {
        // Every held arrow that this window took repeats with it.
        for (u32 r = 0; r < 4; ++r)
            if (held_[r] && pressTarget_[r] == target) SendEvent(target, kKeyTable[r].pressEvent);
    } else {
        SendEvent(target, kKeyTable[row].pressEvent);
    }
    if (held_[row]) StartTimer(kTimerKeyRepeat, repeatMs_);
}

void tGroupManagerCore::ProcessKeyCommand(u32 keyCode) {
    const u32 row = FindKeyRow(keyCode);
    const tWindowRecord* focused = FocusedRecord();
    if (row == kNoKeyRow || !focused) return;
    const tHandle target = focused->handle;
    SendEvent(target, kKeyTable[row].pressEvent);
    SendEvent(target, kKeyTable[row].releaseEvent);
}

void tGroupManagerCore::EnterStandby() {
    if (standby_) return;
    standby_ = 1;
    tInterfaceGraphics graphics;
    u8 on = 1;
    if (graphics.GetBacklight(&on) == 0) backlightBeforeStandby_ = on;
    const u8 off = 0;
    graphics.SetBacklight(&off);
    if (auto sonar = GroupManagerHooks().sonarStandby) sonar(true);
    DbgPrintf("standby");
    OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::ExitStandby() {
    if (!standby_) return;
    standby_ = 0;
    const u8 on = backlightBeforeStandby_;
    tInterfaceGraphics().SetBacklight(&on);
    if (auto sonar = GroupManagerHooks().sonarStandby) sonar(false);
    DbgPrintf("standby ends");
    OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::RunShutDown() {
    shutDownRequested_ = 0;
    if (shutDownDone_) return;
    shutDownDone_ = 1;
    DbgPrintf("shut down");
    tPackageGroupManager::RunPowerOff();
}
