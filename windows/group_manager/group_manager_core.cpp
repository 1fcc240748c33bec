// The GroupManager task: start, the main loop, dispatch by package and the idle step.
#include "windows/group_manager/group_manager_core.h"

#include "graphics/canvas/canvas.h"
#include "graphics/interface/interface_graphics.h"
#include "graphics/server/graphics_server.h"
#include "graphics/stream/graphic_stream.h"
#include "host/startup/package_row_placeholder.h"
#include "kernel/clock.h"
#include "kernel/component_server.h"
#include "kernel/task.h"
#include "kernel/trace.h"
#include "storage/flash/flash_messages.h"
#include "storage/flash/interface_flash.h"
#include "windows/group_manager/group_manager.h"
#include "windows/group_manager/group_manager_hooks.h"
#include "windows/group_manager/interface_group_manager.h"
#include "windows/group_manager/page_registry_loader.h"
#include "windows/key_server/key_server.h"
#include "windows/window/window.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_layer.h"
#include "windows/window_factory/default_pages.h"

namespace {

// Component types whose notices the GroupManager takes: KeyServer, DataStorage,
// MenuServer, ModeServer, EventGenerator, Flash, Graphics.
constexpr u32 kKeyServerType = 11;
constexpr u32 kDataStorageType = 6;
constexpr u32 kGraphicsType = 9;
constexpr u32 kSubscribedTypes[] = {kKeyServerType, kDataStorageType, 13, 12, 22, 7, kGraphicsType};
constexpr u32 kFlashPackageId = 7;
constexpr u16 kMsgFlashFilesChanged = 14;
constexpr u32 kEventGeneratorPackageId = 22;
constexpr u16 kMsgEGDelayedCallback = 0;

} // namespace

tGroupManagerCore::tGroupManagerCore(tMailbox* mailbox) : mailbox_(mailbox) {}

// The windows go first, because their release hook needs the owner lock and they draw on the
// screen canvas. The stream goes before the canvas it is attached to, and the lock last.
tGroupManagerCore::~tGroupManagerCore() {
    CloseAllOverlaid();
    CloseAllGroupWindows();
    // Withdraws only its own registration; another core may have taken the place since.
    if (WindowRequests() == this) SetWindowRequests(nullptr);
    delete stream_;
    screen_.Release();
    delete ownerLock_;
}

// Returns whether there is a stream to draw with. A missing canvas does not end the start: the
// rest is still set up, and the task goes on to serve its mailbox.
bool tGroupManagerCore::Start() {
    for (u32 type : kSubscribedTypes) {
        ComponentServer().Subscribe(type, mailbox_->Id());
        ComponentServer().SubscribePrimary(type, mailbox_->Id());
    }
    RegisterPackageMailbox(kGroupManagerPackageId, mailbox_->Id());

    // The lock and the canvas must exist before the factory is told that this package is ready,
    // since windows are made with both.
    ownerLock_ = new tMutex;
    const tCanvasSize size{kScreenSize, kScreenSize};
    const u32 mask = 0;
    const i32 kind = kCanvasSharedScreen;
    const u8 deep = 0;
    if (tInterfaceGraphics().CreateCanvas(&size, &mask, &kind, &deep, &screen_) == 0) {
        stream_ = new tGraphicStream;
        if (stream_) {
            stream_->AttachCanvas(screen_);
            stream_->SetEnabled(1);
        }
    } else {
        DbgPrintf("GroupManager: no screen canvas");
    }
    SetWindowRequests(this);

    u32 language = kNoLanguage;
    tInterfaceGroupManager settings;
    settings.GetLanguage(language);
    SetWindowLanguage(language);
    settings.GetToolTipOptions(toolTips_);
    settings.GetInitialSetupComplete(initialSetupComplete_);
    // The stored contrast, brightness and scheme, applied once at start: this first apply
    // also switches the backlight on (off for a brightness of 0).
    tDisplayOptions display;
    if (tInterfaceGraphics().GetDisplayOptions(&display) == 0) GraphicsServer().ApplyDisplayOptions(display);

    // The empty screen before any page exists, and the first group event.
    MarkGroupEvent();
    // Counts the quiet time for deferred redraws from the start, as if a key had just been
    // pressed.
    lastKeyMs_ = ClockMilliseconds();
    // Registered, with its screen and owner lock: windows can be made from now on.
    if (tWindowFactoryPort* factory = WindowFactory()) factory->OnComponentReady(kGroupManagerPackageId);
    return stream_ != nullptr;
}

// The outer loop waits; the inner one works until neither a message nor a queued event is left.
// Messages come before key events, and one event is handled between two looks into the mailbox.
void tGroupManagerCore::Serve() {
    TaskLoopHook(-1);
    for (;;) {
        QueueDueOwnTimers();
        // With an event still queued the wait is skipped, or the event would lie there until the
        // next message or timer.
        if (keyQueue_.IsEmpty()) {
            tMessageRef<> message;
            // The wait ends at the latest when the first own timer is due. It then brings no
            // message, and the inner loop queues the timer's event.
            if (mailbox_->Receive(OwnTimerWaitMs(), message) == 0 && message) Dispatch(message);
        }
        for (;;) {
            QueueDueOwnTimers();
            tMessageRef<> next;
            if (mailbox_->Poll(next) == 0 && next) {
                Dispatch(next);
                // The mailbox is emptied before the next key is taken. If a key makes a window ask
                // for another to be opened, that request is served first, and the following key
                // goes to the new window.
                continue;
            }
            if (IdleStep()) break;
        }
    }
}

// The package id and the message id together tell the message's class, so each cast below follows
// a check of both. Keys and timer call-backs are only queued here; IdleStep handles them.
void tGroupManagerCore::Dispatch(tMessageRef<>& message) {
    const tMessage& m = *message;
    switch (m.packageId) {
    case kGroupManagerPackageId:
        HandleOwn(message);
        return;
    case kKeyServerPackageId:
        if (m.messageId == kMsgKYKeyDown) {
            DbgPrintf("key down %u", unsigned(static_cast<const tMsgKYKeyDown&>(m).keyCode));
            QueueKey(message, true);
        } else if (m.messageId == kMsgKYKeyUp) {
            DbgPrintf("key up %u", unsigned(static_cast<const tMsgKYKeyUp&>(m).keyCode));
            QueueKey(message, false);
        }
        return;
    case kComponentServerPackageId:
        HandleComponentNotice(m);
        return;
    case kEventGeneratorPackageId: {
        u16 id = 0;
        auto read = GroupManagerHooks().callbackId;
        // Without the installed reader a call-back cannot be matched to a timer and is dropped.
        if (m.messageId == kMsgEGDelayedCallback && read && read(m, &id)) {
            tMessageRef<tMsgGMTimerEvent> event;
            // The call-back joins the key queue as a timer event, so timers and keys are handled
            // in the order in which they came.
            if (NewMessage(event, id)) keyQueue_.Push(event.Get());
        }
        // Pulses would ask for a deferred redraw while pulse redraws are on; none are.
        return;
    }
    case kFlashPackageId:
        if (m.messageId == kMsgFlashFilesChanged) {
            // Open windows that list files follow the cards.
            MarkGroupEvent();
            if (auto changed = GroupManagerHooks().filesChanged) changed();
        }
        if (m.messageId == kMsgFLNewDeviceReady) OnCardInserted(static_cast<const tMsgFLNewDeviceReady&>(m).device);
        return;
    default:
        AnswerRequestWithError(message);
        return;
    }
}

void tGroupManagerCore::HandleComponentNotice(const tMessage& notice) {
    if (notice.messageId != kMsgCPNewPrimaryComponent) return;
    const auto& n = static_cast<const tMsgCPComponent&>(notice);
    // The KeyServer's notice ends here: neither the factory nor the installed hook sees it.
    if (n.type == kKeyServerType) {
        KeyServer().AddListener(0, mailbox_->Id());
        return;
    }
    // Done at each notice of a new primary Flash component, as the subscriptions are made with the
    // component and not once at start.
    if (n.type == kFlashPackageId) {
        WatchCards();
        tInterfaceFlash().SubscribeFilesChanged(0, mailbox_->Id());
    }
    // The window factory waits for storage and graphics (and this package) to be ready.
    if (n.type == kDataStorageType || n.type == kGraphicsType)
        if (tWindowFactoryPort* factory = WindowFactory()) factory->OnComponentReady(n.type);
    if (auto hook = GroupManagerHooks().componentNotice) hook(notice);
}

// Only sets the flag and asks for the redraw. Several marks before the next quiet idle step lead
// to one event for each window.
void tGroupManagerCore::MarkGroupEvent() {
    groupEventPending_ = 1;
    OnRedrawRequest(kRedrawWholeScreen);
}

void tGroupManagerCore::TakeLanguage(u32 language) {
    // Compared before the new language is set; afterwards the two would be equal each time.
    const bool changed = language != WindowLanguage();
    SetWindowLanguage(language);
    if (!changed) return;
    // The pages are renamed before the registry is loaded, because it takes their names. The same
    // language again does neither.
    RenameDefaultPages(language);
    LoadPageRegistry();
}

// Serves what the interface and the windows have posted. A request names its window by identity or
// handle, and that window may have closed since, so a search that finds nothing is normal and
// leaves the stack alone.
void tGroupManagerCore::HandleOwn(tMessageRef<>& message) {
    const tMessage& m = *message;
    if (!IsGroupManagerMessageCode(m.messageId)) return;
    switch (m.messageId) {
    case kMsgGMOpenFirstGroup: OpenFirstGroup(); break;
    case kMsgGMOpenGroup: {
        const auto& o = static_cast<const tMsgGMOpenGroup&>(m);
        OpenGroup(o.group, o.index);
        break;
    }
    case kMsgGMOpenWindow: {
        const auto& o = static_cast<const tMsgGMOpenWindow&>(m);
        OpenOverlaid(o.window, o.params.Get());
        break;
    }
    case kMsgGMOpenDataWindow:
        OpenOverlaid(static_cast<const tMsgGMOpenDataWindow&>(m).window, nullptr);
        break;
    case kMsgGMAddWindow: {
        const auto& a = static_cast<const tMsgGMAddWindow&>(m);
        // The record takes its own use of the handle, so the window outlives the message that
        // brought it.
        if (PushOverlaid(a.window, a.handle)) OnRedrawRequest(kRedrawWholeScreen);
        break;
    }
    case kMsgGMCloseWindow: CloseTopmost(static_cast<const tMsgGMCloseWindow&>(m).window); break;
    case kMsgGMCloseAllWindows:
        CloseOverlaidFor(static_cast<const tMsgGMCloseAllWindows&>(m).spared);
        OnRedrawRequest(kRedrawWholeScreen);
        break;
    case kMsgGMSetWindowVisible: {
        const auto& v = static_cast<const tMsgGMSetWindowVisible&>(m);
        SetVisible(v.window, v.visible);
        break;
    }
    case kMsgGMSetAllWindowsVisible: SetAllVisible(static_cast<const tMsgGMSetAllWindowsVisible&>(m).visible); break;
    case kMsgGMSelectFocusedWindow: OnRedrawRequest(kRedrawWholeScreen); break;
    case kMsgGMSelectWindowForReprogram: break; // no window is re-programmed yet
    case kMsgGMRequestRedraw: OnRedrawRequest(static_cast<const tMsgGMRequestRedraw&>(m).scope); break;
    case kMsgGMSetSoundOptions: soundOptions_ = static_cast<const tMsgGMSetSoundOptions&>(m).options; break;
    case kMsgGMKeyFlutter:
        if (auto flutter = GroupManagerHooks().keyFlutter) flutter(soundOptions_);
        break;
    case kMsgGMOptionsChanged: {
        u32 language = kNoLanguage;
        tInterfaceGroupManager settings;
        settings.GetLanguage(language);
        TakeLanguage(language);
        settings.GetToolTipOptions(toolTips_);
        // The windows reload the options now, so that the redraw asked for shows them.
        SendGroupEvent();
        OnRedrawRequest(kRedrawWholeScreen);
        break;
    }
    case kMsgGMSetKeyRepeat: {
        const auto& r = static_cast<const tMsgGMSetKeyRepeat&>(m);
        if (tWindowRecord* record = FindTopmost(r.window)) {
            // A key index outside the window's keys changes no bit; the shift would otherwise
            // leave the 16-bit mask.
            if (r.key < kWindowKeyCount) {
                // Key 3 gives bit 8: enabling it turns a mask of 1 into 9, and disabling it gives
                // 1 again.
                const u16 bit = u16(1u << r.key);
                record->repeatKeys = r.enable ? u16(record->repeatKeys | bit) : u16(record->repeatKeys & ~bit);
            }
            // There is one period for each window, so the last enabling request sets it for all
            // its repeating keys. Disabling a key leaves it alone.
            if (r.enable) record->repeatMs = r.repeatMs;
        }
        break;
    }
    case kMsgGMAllowDiagonalKeys: {
        const auto& d = static_cast<const tMsgGMAllowDiagonalKeys&>(m);
        if (tWindowRecord* record = FindTopmost(d.window)) record->allowDiagonal = d.allow ? 1 : 0;
        break;
    }
    case kMsgGMSetToolTipOptions: toolTips_ = static_cast<const tMsgGMSetToolTipOptions&>(m).on ? 1 : 0; break;
    case kMsgGMProcessKeyCommand: ProcessKeyCommand(static_cast<const tMsgGMProcessKeyCommand&>(m).command); break;
    // Only noted here. IdleStep runs the shut-down once the queued keys and timer events have been
    // handled.
    case kMsgGMShutDown: shutDownRequested_ = 1; break;
    case kMsgGMEnterStandby: EnterStandby(); break;
    case kMsgGMExitStandby: ExitStandby(); break;
    case kMsgGMSetLanguage:
        // The event below is sent even when the language is the one in force; TakeLanguage then
        // skips just the renaming and reloading.
        TakeLanguage(static_cast<const tMsgGMSetLanguage&>(m).language);
        // The open windows take the language (group event) before the screen is drawn.
        SendGroupEvent();
        OnRedrawRequest(kRedrawWholeScreen);
        break;
    case kMsgGMSetInitialSetupComplete:
        initialSetupComplete_ = static_cast<const tMsgGMSetInitialSetupComplete&>(m).complete ? 1 : 0;
        break;
    case kMsgGMKeyBeep:
        if (auto beep = GroupManagerHooks().keyBeep) beep(soundOptions_);
        break;
    case kMsgGMCycleFocusedWindow: CycleFocus(); break;
    case kMsgGMRedrawWindow: {
        const auto& r = static_cast<const tMsgGMRedrawWindow&>(m);
        OnRedrawWindow(r.window, r.scope);
        break;
    }
    case kMsgGMSendBuildContextMenuWindowCommand:
        // The event goes to the window that has the focus when the message is served, not when it
        // was posted.
        if (const tWindowRecord* focused = FocusedRecord()) SendEvent(focused->handle, kEventContextMenu);
        break;
    case kMsgGMUpdateSystemStatus: {
        const auto& s = static_cast<const tMsgGMUpdateSystemStatus&>(m);
        statusText_ = s.text;
        statusValue_ = s.value;
        OnRedrawRequest(kRedrawWholeScreen);
        break;
    }
    case kMsgGMRemoveSystemStatusMessage:
        // Only the text still shown can be removed, so a late removal does not wipe a newer
        // message.
        if (statusText_ == static_cast<const tMsgGMRemoveSystemStatusMessage&>(m).text) {
            statusText_ = tString();
            OnRedrawRequest(kRedrawWholeScreen);
        }
        break;
    case kMsgGMSetVoiceFile: break; // kept in record 123 by the interface
    default: break;
    }
}

// Makes a redraw that is due, then handles at most one queued event. The quieter work below runs
// only when the queue is empty, and true then lets Serve wait.
bool tGroupManagerCore::IdleStep() {
    // A whole-screen redraw goes before the next event, while one of changed parts waits for an
    // empty queue: three queued keys that each ask for it are followed by one drawing.
    if (redrawPending_ && (scope_ == kRedrawWholeScreen || (scope_ == kRedrawChanged && keyQueue_.IsEmpty())))
        Redraw();
    if (!keyQueue_.IsEmpty()) {
        tMessageRef<> event;
        // The local reference keeps the event alive while it is handled, after it has left the
        // queue.
        keyQueue_.Pop(event);
        if (event->packageId == kKeyServerPackageId && event->messageId == kMsgKYKeyDown) {
            KeyDown(static_cast<const tMsgKYKeyDown&>(*event).keyCode);
        } else if (event->packageId == kKeyServerPackageId && event->messageId == kMsgKYKeyUp) {
            KeyUp(static_cast<const tMsgKYKeyUp&>(*event).keyCode);
        } else if (event->packageId == kGroupManagerPackageId && event->messageId == kMsgGMTimerEventCode) {
            OnTimer(static_cast<const tMsgGMTimerEvent&>(*event).id);
        }
        // Back to Serve after each event, so that the messages it caused are served before the
        // next one.
        return false;
    }
    if (groupEventPending_) SendGroupEvent();
    // The cards stay noted until a page has been opened.
    if (insertedCards_ && pageOpened_) ReportUnknownCards();
    // A deferred redraw whose call-back is late is made once the keys are quiet.
    if (redrawPending_ && scope_ == kRedrawDeferred && ClockMilliseconds() - lastKeyMs_ >= kQuietRedrawMs) Redraw();
    // Comes last, so that the group event, the card reports and a late redraw are done before the
    // shut-down runs.
    if (shutDownRequested_) RunShutDown();
    return true;
}

void tGroupManagerCore::SendGroupEvent() {
    // Cleared before the events go out, so a mark made while the windows handle them is kept for
    // another round.
    groupEventPending_ = 0;
    // Panes first, then the overlaid windows from the bottom up; hidden ones get the event too, so
    // they are up to date when shown again.
    for (u16 i = 0; i < groupCount_; ++i) SendEvent(groupWindows_[i].handle, kEventGroupEvent);
    for (u16 i = 0; i < overlaidCount_; ++i) SendEvent(overlaid_[i].handle, kEventGroupEvent);
}

// ---- Window requests: posted to this task, never direct calls -----------------------

void tGroupManagerCore::RequestRedraw(u32 scope) { tInterfaceGroupManager().RequestRedraw(scope); }

void tGroupManagerCore::RedrawWindow(const tWindowHandleId& handle, u32 scope) {
    // The id is taken apart into slot, server and serial for the message. OnRedrawWindow later
    // gets these values and not a pointer, so the window may be gone by then.
    tInterfaceGroupManager().RedrawWindow(tWindowResourceId{u16(handle.slot), handle.server, handle.serial}, scope);
}

void tGroupManagerCore::KeyFlutter() { tInterfaceGroupManager().KeyFlutter(); }

// Posting lets a window ask for its own closing from inside HandleEvent: its record is dropped
// only after the handler has returned to the loop.
void tGroupManagerCore::CloseWindow(const tWindowIdentity& identity) { tInterfaceGroupManager().CloseWindow(identity); }

void tGroupManagerCore::SetKeyRepeat(const tWindowIdentity& identity, u32 key, u8 enable, u32 periodMs) {
    tInterfaceGroupManager().SetKeyRepeat(identity, key, enable, periodMs);
}

void tGroupManagerCore::OpenWindow(const tWindowIdentity& identity, tWindowParameters* parameters) {
    // The parameters travel in the message and come back out in HandleOwn, which passes them on to
    // the factory.
    tInterfaceGroupManager().OpenWindow(identity, tWindowParamsRef(parameters));
}

void tGroupManagerCore::AddWindow(const tWindowIdentity& identity, const tHandle& window, u8 fullScreen) {
    tInterfaceGroupManager().AddWindow(identity, window, fullScreen);
}
