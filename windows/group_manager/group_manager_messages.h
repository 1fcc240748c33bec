// The GroupManager's messages (package 10): what tInterfaceGroupManager posts and the
// GroupManager task serves. Code 4 has no message; codes of 32 and more are none either.
// Every class can be made without arguments (blank payload) by NewMessage.
#pragma once

#include "kernel/handle.h"
#include "kernel/message.h"
#include "kernel/types.h"
#include "lib/settings/device_ident.h"
#include "lib/text/string.h"
#include "windows/group_manager/window_ident.h"

// Passed to tMessage by every message here and to tPackage by tInterfaceGroupManager, so a message
// and the interface that posts it name the same package.
inline constexpr u32 kGroupManagerPackageId = 10;

// The values are explicit so that the gap at 4 does not shift the codes after it. A code added at
// the end would be 32, which IsGroupManagerMessageCode refuses until kGroupManagerMessageCodes is
// raised too.
enum : u16 {
    kMsgGMOpenFirstGroup = 0,
    kMsgGMOpenGroup = 1,
    kMsgGMOpenWindow = 2,
    kMsgGMOpenDataWindow = 3,
    kMsgGMAddWindow = 5,
    kMsgGMCloseWindow = 6,
    kMsgGMCloseAllWindows = 7,
    kMsgGMSetWindowVisible = 8,
    kMsgGMSetAllWindowsVisible = 9,
    kMsgGMSelectFocusedWindow = 10,
    kMsgGMSelectWindowForReprogram = 11,
    kMsgGMRequestRedraw = 12,
    kMsgGMSetSoundOptions = 13,
    kMsgGMKeyFlutter = 14,
    kMsgGMOptionsChanged = 15,
    kMsgGMSetKeyRepeat = 16,
    kMsgGMAllowDiagonalKeys = 17,
    kMsgGMSetToolTipOptions = 18,
    kMsgGMProcessKeyCommand = 19,
    kMsgGMShutDown = 20,
    kMsgGMEnterStandby = 21,
    kMsgGMExitStandby = 22,
    kMsgGMSetLanguage = 23,
    kMsgGMSetInitialSetupComplete = 24,
    kMsgGMKeyBeep = 25,
    kMsgGMCycleFocusedWindow = 26,
    kMsgGMRedrawWindow = 27,
    kMsgGMSendBuildContextMenuWindowCommand = 28,
    kMsgGMUpdateSystemStatus = 29,
    kMsgGMRemoveSystemStatusMessage = 30,
    kMsgGMSetVoiceFile = 31,
};

// Codes below this may have a message; 4 never has.
inline constexpr u16 kGroupManagerMessageCodes = 32;
// Takes a u32 so that a wider value is tested before any narrowing: 65536 is refused, where cut to
// 16 bits it would pass as code 0. At the edges 3, 5 and 31 pass, while 4 and 32 do not.
constexpr bool IsGroupManagerMessageCode(u32 code) {
    return code < kGroupManagerMessageCodes && code != 4;
}

// Messages with no payload.
template <u16 Code> class tMsgGMNotice : public tMessage {
public:
    // The code is a template argument, so each alias is a type of its own and Send can make it
    // with no arguments.
    tMsgGMNotice() : tMessage(kGroupManagerPackageId, Code) {}
};
using tMsgGMOpenFirstGroup = tMsgGMNotice<kMsgGMOpenFirstGroup>;
using tMsgGMSelectFocusedWindow = tMsgGMNotice<kMsgGMSelectFocusedWindow>;
using tMsgGMKeyFlutter = tMsgGMNotice<kMsgGMKeyFlutter>;
using tMsgGMOptionsChanged = tMsgGMNotice<kMsgGMOptionsChanged>;
using tMsgGMShutDown = tMsgGMNotice<kMsgGMShutDown>;
using tMsgGMEnterStandby = tMsgGMNotice<kMsgGMEnterStandby>;
using tMsgGMExitStandby = tMsgGMNotice<kMsgGMExitStandby>;
using tMsgGMKeyBeep = tMsgGMNotice<kMsgGMKeyBeep>;
using tMsgGMCycleFocusedWindow = tMsgGMNotice<kMsgGMCycleFocusedWindow>;
using tMsgGMSendBuildContextMenuWindowCommand =
    tMsgGMNotice<kMsgGMSendBuildContextMenuWindowCommand>;

class tMsgGMOpenGroup : public tMessage {
public:
    // The defaults let this one constructor also make the blank message, here group 0 and index 0,
    // which looks the same as a real request for that page. Neither number is range checked here.
    explicit tMsgGMOpenGroup(u32 group = 0, u32 index = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMOpenGroup), group(group), index(index) {}
    u32 group;
    u32 index; // the window (page) within the group
};

class tMsgGMOpenWindow : public tMessage {
public:
    explicit tMsgGMOpenWindow(tWindowIdent window = {}, const tWindowParamsRef& params = {})
        : tMessage(kGroupManagerPackageId, kMsgGMOpenWindow), window(window), params(params) {}
    tWindowIdent window;
    tWindowParamsRef params; // may be null
};

class tMsgGMOpenDataWindow : public tMessage {
public:
    // The item is copied into the message, since the poster does not wait and its own may be gone
    // before the message is served.
    explicit tMsgGMOpenDataWindow(tWindowIdent window = {}, const tDeviceDataIdent& item = {})
        : tMessage(kGroupManagerPackageId, kMsgGMOpenDataWindow), window(window), item(item) {}
    tWindowIdent window;
    tDeviceDataIdent item;
};

class tMsgGMAddWindow : public tMessage {
public:
    explicit tMsgGMAddWindow(tWindowIdent window = {}, const tHandle& handle = {}, u8 flag = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMAddWindow), window(window), handle(handle),
          flag(flag) {}
    tWindowIdent window;
    tHandle handle; // one use of the already created window
    u8 flag;
};

class tMsgGMCloseWindow : public tMessage {
public:
    explicit tMsgGMCloseWindow(tWindowIdent window = {})
        : tMessage(kGroupManagerPackageId, kMsgGMCloseWindow), window(window) {}
    tWindowIdent window;
};

// Closes every overlaid window but the spared one (blank: none is spared).
class tMsgGMCloseAllWindows : public tMessage {
public:
    // Built both ways by the interface: CloseAllWindows() leaves `spared` blank, the other
    // overload fills it.
    explicit tMsgGMCloseAllWindows(const tWindowHandleId& spared = {})
        : tMessage(kGroupManagerPackageId, kMsgGMCloseAllWindows), spared(spared) {}
    tWindowHandleId spared;
};

class tMsgGMSetWindowVisible : public tMessage {
public:
    // A blank message carries `visible` 0, so a maker that leaves the argument out asks for
    // hiding, not showing.
    explicit tMsgGMSetWindowVisible(tWindowIdent window = {}, u8 visible = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetWindowVisible), window(window),
          visible(visible) {}
    tWindowIdent window;
    u8 visible;
};

class tMsgGMSetAllWindowsVisible : public tMessage {
public:
    explicit tMsgGMSetAllWindowsVisible(u8 visible = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetAllWindowsVisible), visible(visible) {}
    u8 visible;
};

class tMsgGMSelectWindowForReprogram : public tMessage {
public:
    explicit tMsgGMSelectWindowForReprogram(u16 first = 0, u16 second = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSelectWindowForReprogram), first(first),
          second(second) {}
    u16 first; // a page window index pair
    u16 second;
};

// Scope of a redraw request: kRedrawDeferred, kRedrawChanged, kRedrawWholeScreen
// (windows/window/window_types.h).
inline constexpr u32 kRedrawChangedWindows = kRedrawChanged;

class tMsgGMRequestRedraw : public tMessage {
public:
    // Defaults to the deferred scope, while tMsgGMRedrawWindow defaults to the whole screen, so
    // leaving the scope out means different things in the two.
    explicit tMsgGMRequestRedraw(u32 scope = kRedrawDeferred)
        : tMessage(kGroupManagerPackageId, kMsgGMRequestRedraw), scope(scope) {}
    u32 scope; // 0 deferred, 1 changed windows, 2 whole screen
};

// The three words of the sound options kept for key beeps.
struct tSoundOptionWords {
    // Zeroed by default, so a blank tMsgGMSetSoundOptions carries three zeros and not stray
    // memory. The keyBeep and keyFlutter hooks take the same struct.
    u32 words[3] = {};
};

class tMsgGMSetSoundOptions : public tMessage {
public:
    explicit tMsgGMSetSoundOptions(const tSoundOptionWords& options = {})
        : tMessage(kGroupManagerPackageId, kMsgGMSetSoundOptions), options(options) {}
    tSoundOptionWords options;
};

class tMsgGMSetKeyRepeat : public tMessage {
public:
    // `repeatMs` is carried whatever `enable` says. With the defaults the key is 0, which is
    // itself an arrow's index, and repeat is off.
    explicit tMsgGMSetKeyRepeat(tWindowIdent window = {}, u32 key = 0, u8 enable = 0,
                                u32 repeatMs = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetKeyRepeat), window(window), key(key),
          enable(enable), repeatMs(repeatMs) {}
    tWindowIdent window;
    u32 key; // the window's key index (arrows 0-3)
    u8 enable;
    u32 repeatMs;
};

class tMsgGMAllowDiagonalKeys : public tMessage {
public:
    explicit tMsgGMAllowDiagonalKeys(tWindowIdent window = {}, u8 allow = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMAllowDiagonalKeys), window(window), allow(allow) {}
    tWindowIdent window;
    u8 allow;
};

class tMsgGMSetToolTipOptions : public tMessage {
public:
    // SetToolTipOptions posts only 0 or 1: given 4 it sends 1, after writing the record. The blank
    // message's 0 is not the stored default, which is kDefaultToolTipsOn, 1.
    explicit tMsgGMSetToolTipOptions(u8 on = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetToolTipOptions), on(on) {}
    u8 on;
};

class tMsgGMProcessKeyCommand : public tMessage {
public:
    explicit tMsgGMProcessKeyCommand(u32 command = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMProcessKeyCommand), command(command) {}
    u32 command;
};

class tMsgGMSetLanguage : public tMessage {
public:
    // SetLanguage sends 0 to 27 or kNoLanguage, so 28 or 40 goes out as 29. The blank message's 0
    // is a real language index, not the value for none.
    explicit tMsgGMSetLanguage(u32 language = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetLanguage), language(language) {}
    u32 language;
};

class tMsgGMSetInitialSetupComplete : public tMessage {
public:
    // The setter writes record 71 before it posts, so a dropped message leaves the new flag stored
    // and the GroupManager untold.
    explicit tMsgGMSetInitialSetupComplete(u8 complete = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMSetInitialSetupComplete), complete(complete) {}
    u8 complete;
};

class tMsgGMRedrawWindow : public tMessage {
public:
    explicit tMsgGMRedrawWindow(tWindowResourceId window = {}, u32 scope = kRedrawWholeScreen)
        : tMessage(kGroupManagerPackageId, kMsgGMRedrawWindow), window(window), scope(scope) {}
    tWindowResourceId window;
    u32 scope;
};

class tMsgGMUpdateSystemStatus : public tMessage {
public:
    // The text is also all that tMsgGMRemoveSystemStatusMessage carries, so `value` cannot help to
    // pick out the message to remove.
    explicit tMsgGMUpdateSystemStatus(const tString& text = tString(), u32 value = 0)
        : tMessage(kGroupManagerPackageId, kMsgGMUpdateSystemStatus), text(text), value(value) {}
    tString text;
    u32 value;
};

class tMsgGMRemoveSystemStatusMessage : public tMessage {
public:
    explicit tMsgGMRemoveSystemStatusMessage(const tString& text = tString())
        : tMessage(kGroupManagerPackageId, kMsgGMRemoveSystemStatusMessage), text(text) {}
    tString text;
};

class tMsgGMSetVoiceFile : public tMessage {
public:
    // Carries the name itself, so the receiver need not read record 123 to learn it. GetVoiceFile
    // posts nothing, even when it writes the default back.
    explicit tMsgGMSetVoiceFile(const tString& name = tString())
        : tMessage(kGroupManagerPackageId, kMsgGMSetVoiceFile), name(name) {}
    tString name;
};
