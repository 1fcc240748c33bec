/*
 * Turns each call into one message for the GroupManager task. A method hands its arguments
 * unchanged to Send, which makes the message of the named type from them and posts it to the
 * package mailbox. The methods return nothing, so coming back from one does not mean that the
 * GroupManager has acted, or even that the message was queued. The interface adds no data members
 * of its own, so one call leaves nothing behind in it for the next.
 */
#include "windows/group_manager/interface_group_manager.h"

void tInterfaceGroupManager::OpenFirstGroup() {
    Send<tMsgGMOpenFirstGroup>();
}
void tInterfaceGroupManager::OpenGroup(u32 group, u32 index) {
    Send<tMsgGMOpenGroup>(group, index);
}
void tInterfaceGroupManager::OpenWindow(tWindowIdent window, const tWindowParamsRef& params) {
    Send<tMsgGMOpenWindow>(window, params);
}
void tInterfaceGroupManager::OpenDataWindow(tWindowIdent window, const tDeviceDataIdent& item) {
    Send<tMsgGMOpenDataWindow>(window, item);
}
void tInterfaceGroupManager::AddWindow(tWindowIdent window, const tHandle& handle, u8 flag) {
    Send<tMsgGMAddWindow>(window, handle, flag);
}
void tInterfaceGroupManager::CloseWindow(tWindowIdent window) {
    Send<tMsgGMCloseWindow>(window);
}
// With no argument Send falls back on the message's default, a blank `spared`, so the caller's own
// window is not exempt either.
void tInterfaceGroupManager::CloseAllWindows() {
    Send<tMsgGMCloseAllWindows>();
}
void tInterfaceGroupManager::CloseAllWindows(const tWindowHandleId& spared) {
    Send<tMsgGMCloseAllWindows>(spared);
}
void tInterfaceGroupManager::SetWindowVisible(tWindowIdent window, u8 visible) {
    Send<tMsgGMSetWindowVisible>(window, visible);
}
void tInterfaceGroupManager::SetAllWindowsVisible(u8 visible) {
    Send<tMsgGMSetAllWindowsVisible>(visible);
}
void tInterfaceGroupManager::SelectFocusedWindow() {
    Send<tMsgGMSelectFocusedWindow>();
}
void tInterfaceGroupManager::SelectWindowForReprogram(u16 first, u16 second) {
    Send<tMsgGMSelectWindowForReprogram>(first, second);
}
void tInterfaceGroupManager::RequestRedraw(u32 scope) {
    Send<tMsgGMRequestRedraw>(scope);
}
// Only posted: unlike the tool tip, language, setup and voice file setters, this writes no
// settings record.
void tInterfaceGroupManager::SetSoundOptions(const tSoundOptionWords& options) {
    Send<tMsgGMSetSoundOptions>(options);
}
void tInterfaceGroupManager::KeyFlutter() {
    Send<tMsgGMKeyFlutter>();
}
void tInterfaceGroupManager::OptionsChanged() {
    Send<tMsgGMOptionsChanged>();
}
void tInterfaceGroupManager::SetKeyRepeat(tWindowIdent window, u32 key, u8 enable, u32 repeatMs) {
    Send<tMsgGMSetKeyRepeat>(window, key, enable, repeatMs);
}
void tInterfaceGroupManager::AllowDiagonalKeys(tWindowIdent window, u8 allow) {
    Send<tMsgGMAllowDiagonalKeys>(window, allow);
}
void tInterfaceGroupManager::ProcessKeyCommand(u32 command) {
    Send<tMsgGMProcessKeyCommand>(command);
}
void tInterfaceGroupManager::ShutDown() {
    Send<tMsgGMShutDown>();
}
void tInterfaceGroupManager::EnterStandby() {
    Send<tMsgGMEnterStandby>();
}
void tInterfaceGroupManager::ExitStandby() {
    Send<tMsgGMExitStandby>();
}
void tInterfaceGroupManager::KeyBeep() {
    Send<tMsgGMKeyBeep>();
}
void tInterfaceGroupManager::CycleFocusedWindow() {
    Send<tMsgGMCycleFocusedWindow>();
}
void tInterfaceGroupManager::SendBuildContextMenuWindowCommand() {
    Send<tMsgGMSendBuildContextMenuWindowCommand>();
}
// The interface gives `scope` no default, so the message's whole-screen default does not apply to
// calls made through here.
void tInterfaceGroupManager::RedrawWindow(tWindowResourceId window, u32 scope) {
    Send<tMsgGMRedrawWindow>(window, scope);
}
void tInterfaceGroupManager::UpdateSystemStatus(const tString& text, u32 value) {
    Send<tMsgGMUpdateSystemStatus>(text, value);
}
void tInterfaceGroupManager::RemoveSystemStatusMessage(const tString& text) {
    Send<tMsgGMRemoveSystemStatusMessage>(text);
}
