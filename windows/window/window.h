// tWindow: the base of every window of the unit's screen (pages, panes, dialogs, menus,
// pop-up boxes). The GroupManager owns it through a resource handle and hands it events
// through one entry, HandleEvent, always under the owner lock; the window answers by
// acting, by asking the GroupManager for redraws, by closing itself once, and by moving
// the focus among its child controls.
//
// Where the files are: window.cpp (construction, fields, requests, locked forms, life),
// window_events.cpp (the dispatcher and activation), window_keys.cpp (the default key
// operations), window_focus.cpp (focus and MoveFocus), window_draw.cpp (frame, title,
// controls, AfterDraw), window_layout.cpp (layout helpers and BuildFrame).
//
// The window's side of the controls:
//   - Arrows reach the focused control while it is in edit mode (a slider in edit mode
//     takes all four), and Left and Right reach a slider outside edit mode too; otherwise
//     they move the focus through the navigation table.
//   - Enter acts on its key-up half for enterable controls (edit mode toggles); other
//     selectable controls (with their group) are pressed on both halves.
//   - Exit, on its key-up half, cancels the focused control's edit.
//   - The window's edit flag is the focused control's edit mode.
//   - A refused key gives one key flutter per hold: the flag that allows it is cleared by
//     every key release.
#pragma once

#include "controls/base/control.h"
#include "kernel/array.h"
#include "kernel/counted_ref.h"
#include "kernel/handle.h"
#include "kernel/mutex.h"
#include "kernel/resource_object.h"
#include "kernel/types.h"
#include "lib/text/string.h"
#include "windows/window/window_types.h"

class tEnterableControl;
struct tMenuEntry;
class tWindowFactoryPort;
class tWindowParameters;
struct tLayoutTable;

class tWindow;
using tWindowRef = tCountedRef<tWindow, &DeleteResourceObject>;

// One control's neighbours, by direction 0 up, 1 down, 2 left, 3 right; 0xFFFF none.
struct tNavigationEntry {
    u16 neighbour[4] = {kNoNeighbour, kNoNeighbour, kNoNeighbour, kNoNeighbour};
};

// The arrow operation of a control that MoveFocus hands a key to (slots 14-17).
using tControlArrowOp = u8 (tEnterableControl::*)(u8 down);

class tWindow : public tResourceObject {
public:
    // Maximum EventGenerator event ids a window listens to.
    static constexpr u32 kMaxEventIds = 8;

    // A window of the factory: identity, position x | y << 16, size w | h << 16, centre
    // flag, size pair, the owner lock (shared with the owner, who keeps it alive), the
    // drawing surface (a canvas handle), the factory that made it and the caller word.
    tWindow(const tWindowIdentity& identity, u32 packedPosition, u32 packedSize, u8 centre, u32 sizePair,
            tMutex* ownerLock, const tHandle& surface, tWindowFactoryPort* factory, u32 callerWord);
    // A window opened from `parent`: size pair, caller word, factory, surface and owner
    // lock are the parent's, and the parent is held as the opener. With `registerWindow`
    // the factory gives it a handle and the GroupManager is asked to add it.
    tWindow(tWindow& parent, const tWindowIdentity& identity, u32 packedPosition, u32 packedSize, u8 centre,
            u8 registerWindow);
    // Deletes the controls, then releases title, stream, surface and parent.
    ~tWindow() override;

    // ---- Life -------------------------------------------------------------------------
    // The release hook (the last handle let go): under the owner lock leaves the listener
    // list, clears the active flag and calls OnDestroy.
    void Destroy() override;

    // ---- The dispatcher (window_events.cpp) ---------------------------------------------
    // Takes the owner lock, acts on the event (tWindowEvent), releases the lock.
    virtual void HandleEvent(u32 event, u32 word1, u32 word2);

    // ---- Hooks for the subclasses --------------------------------------------------------
    // A menu row's answer to the window that opened the menu: the row's item and the code
    // of the key that chose it (3 Right, 6 Enter). The base runs the record's slot 0 with
    // the drop-down's chosen selection (windows/menus/window_menu.cpp).
    virtual void OnDialogResult(u32 item, u32 code);
    // A pop-up box's answer to its owner: the pressed button's id (1-4), 0 when cancelled.
    // Called under the owner lock (OnPopupResultLocked).
    virtual void OnPopupResult(u32 /*button*/) {}
    virtual void HandleObject0() {}
    virtual void HandleObject1() {}
    virtual void HandleObject2() {}
    virtual void HandleObject3() {}
    // The end of editing (or the press) of control `index`.
    virtual void OnInputResult(i32 /*index*/) {}
    // A push button released by Enter.
    virtual void OnButtonPressed(i32 /*index*/) {}
    // Enter on a control in edit mode whose enterToCommit is set.
    virtual void OnCommit(i32 /*index*/) {}
    // Posts tMsgGMCloseWindow once.
    virtual void Close();
    // Pulses, and the owner hook through which a pop-up box hands its result.
    virtual void OnPulse(u32 /*word*/) {}

    // ---- Key operations (window_keys.cpp); pressed 1 on a press, 0 on its release -----
    virtual void OnUpKey(u8 pressed);
    virtual void OnDownKey(u8 pressed);
    virtual void OnLeftKey(u8 pressed);
    virtual void OnRightKey(u8 pressed);
    virtual void OnEnterKey(u8 pressed);
    virtual void OnExitKey(u8 pressed);
    virtual void OnPagesKey(u8 pressed);
    virtual void OnMenuKey(u8 pressed);
    virtual void OnZoomOutKey(u8 pressed);
    virtual void OnZoomInKey(u8 pressed);
    virtual void OnAuxKey(u8 pressed);
    virtual void OnWaypointKey(u8 pressed);
    virtual void OnPowerKey(u8 /*pressed*/) {}
    virtual void OpenContextMenu() {}
    // Event 51: options changed, the focus cycled, the GroupManager started.
    virtual void OnGroupEvent() {}
    // Event 51 after another language was chosen, `language` already the new one: texts
    // kept from the window's making are made again here (texts drawn from `language`
    // follow by themselves).
    virtual void OnLanguageChanged() {}
    // Key repeat of the four arrows (200 ms), for a window with a navigation table.
    virtual void SetupKeyRepeat();
    virtual void OnFocusChanged() {}
    // Builds the controls (activation, first).
    virtual void CreateControls() {}
    // The set-up step after the controls exist (activation, once).
    virtual void OnOpen() {}
    // The subclass's own drawing, between the frame and the controls.
    virtual void Draw() {}
    virtual void OnRedrawEvent() {}
    // Called last by activation; the base calls OnGroupEvent.
    virtual void OnActivated() { OnGroupEvent(); }
    virtual void OnDestroy() {}
    virtual void RedrawRegion() { RedrawWindow(); }
    // Frame, the subclass's drawing, then the controls; nothing while locked or hidden.
    virtual void Redraw();
    // The global drawing flag, Redraw, and once the stored error codes.
    virtual void AfterDraw();
    void SetDrawLock(u8 on) { drawLock_ = on; }
    // The command operation of the EventGenerator's broadcast (ids of the event list).
    virtual void OnCommand(u32 /*eventId*/, u32 /*word*/) {}
    // Keys with no neighbour: one key flutter per press.
    virtual void OnExtraKey0(u8 pressed);
    virtual void OnExtraKey1(u8 pressed);
    virtual void OnExtraKey2(u8 pressed);
    virtual void OnExtraKey3(u8 pressed);
    // Frame, title and background.
    virtual void DrawFrame() { DrawBackground(); }
    // The arrow of `direction` (window_focus.cpp).
    virtual void MoveFocus(u8 pressed, tControlArrowOp op, u8 direction);

    // ---- Locked forms -------------------------------------------------------------------
    void CloseLocked();
    void OnPulseLocked(u32 word);
    void OnPopupResultLocked(u32 button);
    // The broadcast's way in: OnCommand under the owner lock, only while active.
    void HandleCommandLocked(u32 eventId, u32 word);

    // ---- Requests to the GroupManager -------------------------------------------------
    void RequestRedrawAll();
    void RedrawWindow();
    void SendKeyFlutter();
    // SendKeyFlutter only when no flutter was sent since the last key release.
    void KeyFlutterOnce();
    void OpenWindow(const tWindowIdentity& identity, tWindowParameters* parameters = nullptr);
    // Opens a menu of this window (windows/menus/window_menu.cpp): the rows go to the
    // MenuServer's entry list B (emptied first; list A too when a menu is open already),
    // this window becomes the menu's owner with `argument` as its value and the menu
    // argument, and a menu with id `argument` is pushed over any open one. A sub-menu
    // record passes its own type (5000 + index), so the menu shows its title.
    void OpenMenu(const tMenuEntry* rows, u32 count, u32 argument);

    // ---- Controls and focus (window_focus.cpp) ------------------------------------------
    // Appends a control (owned from now on; deleted on failure); its index, or -1 when
    // the heap is exhausted.
    i32 AddControl(tControl* control);
    u16 ControlCount() const { return controlCount_; }
    tControl* Control(i32 index) const;
    // Gives the window keyboard navigation (every neighbour none); false without memory.
    bool EnableNavigation();
    bool HasNavigation() const { return !navigation_.IsNull(); }
    // One entry of the navigation table (enabling navigation first); a control names
    // itself where it has no neighbour on that side. False for an index outside.
    bool SetRectEntry(i32 index, u16 up, u16 down, u16 left, u16 right);
    u16 Neighbour(i32 index, u8 direction) const;
    // Moves the focus: the old control loses it (a push button is released), the new one
    // gains it; -1 focuses none. An index outside the controls focuses none.
    void SetFocusedControl(i32 index);
    i32 FocusedIndex() const { return focused_; }
    tControl* FocusedControl() const { return Control(focused_); }
    // The window's edit flag: the focused control's edit mode.
    bool EditMode() const;

    // ---- Layout (window_layout.cpp) -------------------------------------------------------
    // Controls, navigation and title from a layout table (tLayoutTable, window_layout.h).
    // 0 done; 1 heap exhausted, 2 a row of an unknown kind (no control is left then).
    i32 BuildFrame(const tLayoutTable& table);
    // Centres the window in the surface (one axis) and moves its controls with it.
    void CenterVertically();
    void CenterHorizontally();
    // Moves the window to (x, y), its controls with it.
    void MoveTo(i32 x, i32 y);

    // ---- Drawing (window_draw.cpp) --------------------------------------------------------
    void DrawBackground();
    // Every control but the focused one, then the focused one, each clipped to its
    // rectangle grown by the focus frame's two pixels (and to the window).
    void DrawControls();

    // ---- Event list -----------------------------------------------------------------------
    // Adds an EventGenerator event id the window listens to; false when the list is full.
    bool ListenTo(u32 eventId);
    bool ListensTo(u32 eventId) const;
    u32 EventIdCount() const { return eventIdCount_; }
    const u32* EventIds() const { return eventIds_; }

    // ---- Fields read by others ----------------------------------------------------------
    const tWindowIdentity& Identity() const { return identity_; }
    const tWindowHandleId& HandleId() const { return handleId_; }
    // The factory's, when it registers the window.
    void SetHandleId(const tWindowHandleId& id) { handleId_ = id; }
    tGraphicStream* Stream() const { return stream_.Get(); }
    tMutex* OwnerLock() const { return ownerLock_; }
    tWindowFactoryPort* Factory() const { return factory_; }
    tWindow* Parent() const { return parent_.Get(); }
    const tHandle& Surface() const { return surface_; }
    u32 CallerWord() const { return callerWord_; }
    u32 SizePair() const { return sizePair_; }
    tString title;
    u16 x = 0, y = 0, w = 0, h = 0;
    u16 Right() const { return u16(x + w - 1); }
    u16 Bottom() const { return u16(y + h - 1); }
    u16 AvailableWidth() const { return availableWidth_; }
    u16 AvailableHeight() const { return availableHeight_; }
    bool FullScreen() const { return fullScreen_ != 0; }
    bool Active() const { return active_ != 0; }
    bool Activated() const { return activated_ != 0; }
    bool Closing() const { return closing_ != 0; }
    bool Visible() const { return visible_ != 0; }
    bool PaintPending() const { return paintPending_ != 0; }
    bool KeyFlutterSent() const { return keyFlutterOnce_ != 0; }
    i16 PulseRegistration() const { return pulseRegistration_; }
    // The redraw-state flags of events 41-48.
    bool PaneFocused() const { return paneFocused_ != 0; }
    bool Covered() const { return covered_ != 0; }
    bool RedrawWhole() const { return redrawWhole_ != 0; }
    u32 LastRedrawState() const { return lastRedrawState_; }
    // The window's language (selects the per-language texts of layouts).
    u32 language = 29;
    u8 contextMenuAllowed = 0;
    u8 subclassFlag = 0;

protected:
    // The key operation of key index 0..13 with its pressed state.
    void CallKeyOperation(u32 key, u8 pressed);
    // The arrows' common handling: the control, the navigation or a key flutter.
    void ArrowKey(u8 pressed, u8 direction);
    // The number of selectable controls, counting at most two.
    u32 SelectableCountUpToTwo() const;

private:
    void InitGeometry(u32 packedPosition, u32 packedSize, u8 centre);
    void AttachStream();
    void Activate();
    void OnRedrawState(u32 event);
    void AdjustKey(u32 key, u8 pressed);
    void ShowStoredErrorCodes();
    void DeleteControls();
    // The neighbour MoveFocus reaches from the focused control, enabled ones only, every
    // control visited at most once; -1 when none is found, -2 when the table has none.
    i32 FindFocusTarget(u8 direction) const;
    bool Focusable(i32 index) const;
    void ReleaseForFocusLoss(tControl* control);

    tWindowIdentity identity_;
    u32 sizePair_ = 0;
    u8 fullScreen_ = 0;
    i16 pulseRegistration_ = 0;
    tWindowRef parent_;
    u32 callerWord_ = 0;
    tWindowHandleId handleId_;
    u32 boardValue_ = 0;
    tWindowFactoryPort* factory_ = nullptr;
    tHandle surface_;
    tGraphicStreamRef stream_;
    tMutex* ownerLock_ = nullptr;

    tArray<tControl*> controls_;
    tArray<tNavigationEntry> navigation_;
    i32 focused_ = -1;
    u16 controlCount_ = 0;

    u8 visible_ = 1;
    u8 paneFocused_ = 0;
    u8 covered_ = 0;
    u8 redrawWhole_ = 1;
    u8 shownBefore_ = 0;
    u32 lastRedrawState_ = 0;

    u16 availableWidth_ = 0;
    u16 availableHeight_ = 0;
    u8 centre_ = 0;

    u8 keyFlutterOnce_ = 0;
    // The arrows (bit per direction) whose press the focused control took.
    u8 controlArrows_ = 0;
    u8 active_ = 0;
    u8 activated_ = 0;
    u8 closing_ = 0;
    u8 paintPending_ = 0;
    u8 drawLock_ = 0;

    u32 eventIds_[kMaxEventIds] = {};
    u32 eventIdCount_ = 0;
};

// Holds the owner lock of a window for a scope (nothing without one).
class tOwnerLockGuard {
public:
    explicit tOwnerLockGuard(tMutex* lock) : lock_(lock) {
        if (lock_ && !lock_->Lock()) {
            lock_ = nullptr;
            refused_ = true;
        }
    }
    ~tOwnerLockGuard() {
        if (lock_) lock_->Unlock();
    }
    // False when the lock was refused (an interrupt, or a thread that is not the running
    // task): the caller then does nothing.
    bool Held() const { return !refused_; }
    tOwnerLockGuard(const tOwnerLockGuard&) = delete;
    tOwnerLockGuard& operator=(const tOwnerLockGuard&) = delete;

private:
    tMutex* lock_;
    bool refused_ = false;
};
