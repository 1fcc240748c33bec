// tInterfaceGroupManager: the GroupManager's client object (package 10), built on the
// caller's stack for one call. Every posting method makes one message and posts it to
// the GroupManager with the 12000 ms time-out; a message that cannot be made or queued
// is dropped and the caller is not told. Nothing waits for a reply.
//
// Four settings are DataStorage records (item 0) that the interface itself reads and
// writes: a getter gives the default when the record is missing or too short and then
// writes the default back; a setter writes the record, then posts its notice.
#pragma once

#include "kernel/handle.h"
#include "kernel/mailbox_registry.h"
#include "kernel/package.h"
#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/text/string.h"
#include "lib/text/text_language.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/group_manager/window_ident.h"

// Settings records and their defaults.
inline constexpr u32 kToolTipOptionsRecord = 44;
inline constexpr u32 kLanguageRecord = 64;
inline constexpr u32 kInitialSetupRecord = 71;
inline constexpr u32 kVoiceFileRecord = 123;

// The language index when none was chosen; where a text table is indexed it reads as 0.
inline constexpr u32 kNoLanguage = 29;
// Languages 0..27, and none.
constexpr bool IsKnownLanguage(u32 language) {
    return language < kLanguageCount || language == kNoLanguage;
}

inline constexpr u8 kDefaultToolTipsOn = 1;
inline constexpr u8 kDefaultInitialSetupComplete = 0;
inline constexpr const char* kDefaultVoiceFile = "A:\\Skins\\English.dat";

class tInterfaceGroupManager : public tPackage {
public:
    tInterfaceGroupManager() : tPackage(kGroupManagerPackageId) {}

    void OpenFirstGroup();
    void OpenGroup(u32 group, u32 index);
    void OpenWindow(tWindowIdent window, const tWindowParamsRef& params = {});
    void OpenDataWindow(tWindowIdent window, const tDeviceDataIdent& item);
    void AddWindow(tWindowIdent window, const tHandle& handle, u8 flag);
    void CloseWindow(tWindowIdent window);
    void CloseAllWindows();
    // Every overlaid window but the one of that handle number (the caller's own).
    void CloseAllWindows(const tWindowHandleId& spared);
    void SetWindowVisible(tWindowIdent window, u8 visible);
    void SetAllWindowsVisible(u8 visible);
    void SelectFocusedWindow();
    void SelectWindowForReprogram(u16 first, u16 second);
    void RequestRedraw(u32 scope);
    void SetSoundOptions(const tSoundOptionWords& options);
    void KeyFlutter();
    void OptionsChanged();
    void SetKeyRepeat(tWindowIdent window, u32 key, u8 enable, u32 repeatMs);
    void AllowDiagonalKeys(tWindowIdent window, u8 allow);
    void ProcessKeyCommand(u32 command);
    void ShutDown();
    void EnterStandby();
    void ExitStandby();
    void KeyBeep();
    void CycleFocusedWindow();
    void SendBuildContextMenuWindowCommand();
    void RedrawWindow(tWindowResourceId window, u32 scope);
    void UpdateSystemStatus(const tString& text, u32 value);
    void RemoveSystemStatusMessage(const tString& text);

    // Record 44, one byte (bool), default 1.
    void SetToolTipOptions(u8 on);
    void GetToolTipOptions(u8& on);
    // Record 64, a 16-bit index, default 29 (none). An index other than 0..27 and 29 is
    // none: the setter stores and posts 29 for it, the getter reads a stored one as 29.
    void SetLanguage(u32 language);
    void GetLanguage(u32& language);
    // Record 71, one byte (bool), default 0.
    void SetInitialSetupComplete(u8 complete);
    void GetInitialSetupComplete(u8& complete);
    // Record 123, a text of at most 1024 UTF-8 bytes, default "A:\Skins\English.dat".
    void SetVoiceFile(const tString& name);
    void GetVoiceFile(tString& name);

private:
    template <class T, class... A> void Send(A&&... args) {
        tMessageRef<T> message;
        if (NewMessage(message, static_cast<A&&>(args)...))
            tMailboxRegistry::Post(packageMailbox, message, kPostTimeoutMs);
    }
};
