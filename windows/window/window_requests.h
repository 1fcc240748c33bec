// What a window asks of the GroupManager: redraws, key feedback, key repeat, opening and
// closing windows. The window calls the installed requests object; the GroupManager task
// installs one that posts the matching tMsgGM message through tInterfaceGroupManager
// (never a direct call). With none installed the requests go nowhere.
#pragma once

#include "kernel/handle.h"
#include "windows/window/window_types.h"

class tWindowParameters;

class tWindowRequests {
public:
    virtual ~tWindowRequests() = default;
    // tMsgGMRequestRedraw (scope).
    virtual void RequestRedraw(u32 scope) = 0;
    // tMsgGMRedrawWindow (handle, scope).
    virtual void RedrawWindow(const tWindowHandleId& handle, u32 scope) = 0;
    // tMsgGMKeyFlutter: the feedback for a key that had no effect.
    virtual void KeyFlutter() = 0;
    // tMsgGMCloseWindow (identity).
    virtual void CloseWindow(const tWindowIdentity& identity) = 0;
    // tMsgGMSetKeyRepeat (identity, key index, enable, period ms).
    virtual void SetKeyRepeat(const tWindowIdentity& identity, u32 key, u8 enable, u32 periodMs) = 0;
    // tMsgGMOpenWindow (identity, parameters or null).
    virtual void OpenWindow(const tWindowIdentity& identity, tWindowParameters* parameters) = 0;
    // tMsgGMAddWindow (identity, handle, full-screen flag): a window built by another. The
    // message keeps a use of the handle (a copy): the window's only owner from then on.
    virtual void AddWindow(const tWindowIdentity& identity, const tHandle& window, u8 fullScreen) = 0;
};

// The installed requests (null: none). Set by the GroupManager task and by tests.
void SetWindowRequests(tWindowRequests* requests);
tWindowRequests* WindowRequests();
