// The GroupManager task's state and work: the window stack (up to 30 group windows, the
// panes of the page shown, and up to 15 overlaid windows), the key queue and the key
// routing, its timers, standby and shut-down, and the drawing of the screen. Built on the
// heap by the task when it starts; only the GroupManager task touches it.
//
// Where the files are: group_manager_core.cpp (start, main loop, dispatch, idle step),
// gm_windows.cpp (the window stack), gm_groups.cpp (groups and pages from the layout
// store), gm_keys.cpp (key queue, routing, repeat, POWER, standby, shut-down),
// gm_timers.cpp (timer ids and timers), gm_draw.cpp (redraw requests and drawing).
//
// Focus: the top visible overlaid window, else the focused pane.
//
// Redraw-state events of the compositor: 41 an overlaid window drawn, 42 a hidden window,
// 43 the focused pane drawn, 44 another pane drawn, 48 one window drawn again on its own
// (RedrawWindow of the window on top); 45-47 are not sent.
#pragma once

#include "kernel/handle.h"
#include "kernel/heap_object.h"
#include "kernel/mailbox.h"
#include "kernel/message.h"
#include "kernel/message_queue.h"
#include "kernel/mutex.h"
#include "kernel/resource_registry.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/group_manager/group_manager_messages.h"
#include "windows/group_manager/key_table.h"
#include "windows/group_manager/timer_ids.h"
#include "windows/window/window_requests.h"
#include "windows/window/window_types.h"

class tGraphicStream;
class tWindow;

// One window of the stack.
struct tWindowRecord {
    tWindowIdentity identity;
    tHandle handle;
    u8 visible = 1;
    u8 allowDiagonal = 0;
    u8 repaint = 0;          // flagged for a redraw of this window alone
    u16 repeatKeys = 0;      // window key indices (bit k) that repeat while held
    u32 repeatMs = 0;
};

// A timer that ran out, in the key queue (never posted: codes of 32 and more are no
// GroupManager message).
inline constexpr u16 kMsgGMTimerEventCode = 0x8000;
class tMsgGMTimerEvent : public tMessage {
public:
    explicit tMsgGMTimerEvent(u16 id = kNoTimerId) : tMessage(kGroupManagerPackageId, kMsgGMTimerEventCode), id(id) {}
    u16 id;
};

// The GroupManager's timers.
enum tGroupManagerTimer : u32 {
    kTimerDeferredRedraw = 0,
    kTimerKeyRepeat,
    kTimerBlink,
    kTimerShutDown,
    kTimerCount,
};

class tGroupManagerCore : public tHeapObject, public tWindowRequests {
public:
    static constexpr u16 kMaxGroupWindows = 30;
    static constexpr u16 kMaxOverlaid = 15;
    static constexpr u32 kShutDownHoldMs = 2000;
    static constexpr u32 kDeferredRedrawMs = 200;
    static constexpr u32 kQuietRedrawMs = 2000;
    static constexpr u32 kBlinkMs = 500;
    // A scope-1 request with this many overlaid windows open is deferred.
    static constexpr u16 kOverlaidForDeferral = 4;
    // The window a short POWER press opens (no class yet).
    static constexpr tWindowIdentity kPowerWindow{1, 58};
    // The box a card of an unknown format brings up.
    static constexpr tWindowIdentity kUnknownCardWindow{1, 21};
    static constexpr i16 kScreenSize = 480;

    explicit tGroupManagerCore(tMailbox* mailbox);
    ~tGroupManagerCore() override;

    // Subscriptions, registration, the screen canvas, the owner lock; the first
    // whole-screen redraw and the first group event are pending afterwards.
    bool Start();
    // The main loop; never returns.
    [[noreturn]] void Serve();

    // ---- tWindowRequests: what windows ask, posted to this task ---------------------
    void RequestRedraw(u32 scope) override;
    void RedrawWindow(const tWindowHandleId& handle, u32 scope) override;
    void KeyFlutter() override;
    void CloseWindow(const tWindowIdentity& identity) override;
    void SetKeyRepeat(const tWindowIdentity& identity, u32 key, u8 enable, u32 periodMs) override;
    void OpenWindow(const tWindowIdentity& identity, tWindowParameters* parameters) override;
    void AddWindow(const tWindowIdentity& identity, const tHandle& window, u8 fullScreen) override;

    // ---- Read by others ---------------------------------------------------------------
    const tHandle& Screen() const { return screen_; }
    tMutex* OwnerLock() const { return ownerLock_; }
    u16 FocusedWindowIndex() const { return focusedPane_; }
    u16 GroupWindowCount() const { return groupCount_; }
    u16 OverlaidCount() const { return overlaidCount_; }
    bool InStandby() const { return standby_ != 0; }
    // The window keys are routed to now (null: none).
    tWindow* FocusedWindow() const;
    // The group window or overlaid window at an index (overlaid bottom first); null past
    // the last.
    tWindow* GroupWindowAt(u16 index) const;
    tWindow* OverlaidAt(u16 index) const;
    // The stack's handle of a window it holds, one use more (a counted reference that
    // keeps the window, as its opener's is for a window opened from another); empty for
    // a window it does not hold.
    tHandle HandleOf(const tWindow& window) const;
    // True while a key of that code is held.
    bool KeyHeld(u32 keyCode) const;

private:
    // ---- Loop (group_manager_core.cpp) -------------------------------------------------
    void Dispatch(tMessageRef<>& message);
    void HandleOwn(tMessageRef<>& message);
    void HandleComponentNotice(const tMessage& notice);
    // True when it found no queued event.
    bool IdleStep();
    void SendGroupEvent();
    // The windows' language; another one also renames the default pages and reloads the
    // page registry from them.
    void TakeLanguage(u32 language);

    // ---- Window stack (gm_windows.cpp) --------------------------------------------------
    // Creates the window through the installed factory: 0 and its handle, else 4 (no
    // class) or 1 (no memory).
    u32 CreateWindowOf(const tWindowIdentity& identity, tWindowParameters* parameters, tHandle& window);
    // Pushes an overlaid window (activated); false (the window released) when 15 are open.
    bool PushOverlaid(const tWindowIdentity& identity, const tHandle& window);
    bool AddGroupWindow(const tWindowIdentity& identity, const tHandle& window);
    void OpenOverlaid(const tWindowIdentity& identity, tWindowParameters* parameters);
    void CloseTopmost(const tWindowIdentity& identity);
    void CloseAllOverlaid();
    // Closes the overlaid windows on request: all but the spared one (blank: none), and
    // each alarm window among them is acknowledged as its Exit would.
    void CloseOverlaidFor(const tWindowHandleId& spared);
    void CloseAllGroupWindows();
    // Drops the record's window: forgets the presses it took, releases the handle.
    void Forget(tWindowRecord& record);
    tWindowRecord* FindTopmost(const tWindowIdentity& identity);
    tWindowRecord* FindByHandleId(const tWindowHandleId& id);
    const tWindowRecord* FocusedRecord() const;
    void SetVisible(const tWindowIdentity& identity, u8 visible);
    void SetAllVisible(u8 visible);
    void CycleFocus();
    static void Activate(const tHandle& window);
    static void SendEvent(const tHandle& window, u32 event);

    // ---- Groups (gm_groups.cpp) ----------------------------------------------------------
    void OpenGroup(u32 group, u32 page);
    void OpenFirstGroup();
    // The first OpenFirstGroup's start mode: settles and traces the mode in force; true
    // when the mode's own window, or the burn-in page of a normal start in burn-in mode,
    // took the first page's place.
    bool OpenStartMode();

    // ---- Cards (gm_cards.cpp) ------------------------------------------------------------
    // Asks the Flash package to tell of every card that comes up, those present included.
    void WatchCards();
    // A card came up in a slot: noted until a page shows.
    void OnCardInserted(u16 slot);
    // The unrecognised-card box for each noted card of a card kind present without status.
    void ReportUnknownCards();

    // ---- Keys (gm_keys.cpp) ---------------------------------------------------------------
    void QueueKey(tMessageRef<>& message, bool down);
    // True while a press of the key waits in the key queue.
    bool PressQueued(u32 keyCode) const;
    void KeyDown(u32 keyCode);
    void KeyUp(u32 keyCode);
    void ProcessKeyCommand(u32 keyCode);
    void ClearHeld(u32 row);
    void RepeatHeldKeys();
    void EnterStandby();
    void ExitStandby();
    void RunShutDown();

    // ---- Timers (gm_timers.cpp) -----------------------------------------------------------
    void StartTimer(tGroupManagerTimer timer, u32 delayMs);
    void StopTimer(tGroupManagerTimer timer);
    bool TimerRunning(tGroupManagerTimer timer) const { return timerIds_[timer] != kNoTimerId; }
    void OnTimer(u16 id);
    // Own timers (no EventGenerator call-backs installed): the wait until the first is
    // due (kWaitForever: none), and the due ones queued as timer events.
    u32 OwnTimerWaitMs() const;
    void QueueDueOwnTimers();

    // ---- Drawing (gm_draw.cpp) ---------------------------------------------------------------
    // Set while a lone pane does not paint the whole screen (narrower than it, or hidden):
    // what a closed window, an earlier page or a status message left beside it is then
    // drawn over by whole-screen redraws.
    bool CoverFlag() const;
    void OnRedrawRequest(u32 scope);
    // The open windows get the group event (51) at the next idle step, then the whole
    // screen is drawn again.
    void MarkGroupEvent();
    void OnRedrawWindow(const tWindowResourceId& window, u32 scope);
    void Redraw();
    void DrawWholeScreen();
    // The status label's text and place (published to the windows, whose titles end
    // before it), then its drawing over the composed screen.
    tString StatusLabelText() const;
    void PlaceStatusLabel();
    void DrawStatusBar();
    void DrawFocusFrame(const tWindow& pane);
    bool DemoMode() const;

    tMailbox* mailbox_;
    tMutex* ownerLock_ = nullptr;
    tResourceHandle screen_;
    tGraphicStream* stream_ = nullptr;

    tWindowRecord groupWindows_[kMaxGroupWindows];
    u16 groupCount_ = 0;
    tWindowRecord overlaid_[kMaxOverlaid];
    u16 overlaidCount_ = 0;
    u16 focusedPane_ = 0;

    tSoundOptionWords soundOptions_;
    u8 toolTips_ = 1;
    u8 initialSetupComplete_ = 0;

    // Redraw state.
    u32 scope_ = kRedrawDeferred;
    u8 redrawPending_ = 0;
    u8 wholeScreen_ = 0;
    u8 deferredTimerRunning_ = 0;
    u8 groupEventPending_ = 0;
    u8 pageOpened_ = 0;
    u8 startModeSettled_ = 0;
    u32 insertedCards_ = 0; // slot bits of cards that came up, not yet looked at
    u32 lastKeyMs_ = 0;

    // Key queue: key messages and timer events, one handled per idle step.
    tMessageQueue keyQueue_;

    // Timers.
    tTimerIdCounter timerCounter_;
    u16 timerIds_[kTimerCount] = {kNoTimerId, kNoTimerId, kNoTimerId, kNoTimerId};
    u32 ownDue_[kTimerCount] = {};
    u8 blink_ = 0;
    u8 blinkMode_ = 0;

    // Held keys: a byte per key-table row, the window that took each press, the last key
    // pressed and its repeat time.
    u8 held_[kKeyTableRows] = {};
    tHandle pressTarget_[kKeyTableRows];
    u32 lastKeyCode_ = kNoKeyRow;
    u32 repeatMs_ = 0;

    u8 shutDownRequested_ = 0;
    u8 shutDownDone_ = 0;
    u8 standby_ = 0;
    u8 backlightBeforeStandby_ = 1;
    tString statusText_;
    u32 statusValue_ = 0;
};
