/*
 * Builds a window from packed geometry and a drawing surface, ends its life, and passes its
 * requests on through WindowRequests, sending nothing when that returns null. Both constructors
 * attach the stream before working out the geometry, because centring and the full-screen test
 * need the canvas size. The locked forms take the owner lock, then call the plain operation, and
 * skip it when the lock is refused. Destroy leaves the listener list before OnDestroy runs, while
 * the destructor frees what the window still holds.
 */
#include "windows/window/window.h"

#include "host/identity/board.h"
#include "windows/window/window_factory_port.h"
#include "windows/window/window_hooks.h"
#include "windows/window/window_layer.h"
#include "windows/window/window_requests.h"

namespace {
// The board value every window reads when it is built.
constexpr u32 kWindowBoardValue = 4;
// Key repeat of the arrows.
constexpr u32 kArrowRepeatMs = 200;
} // namespace

tWindow::tWindow(const tWindowIdentity& identity, u32 packedPosition, u32 packedSize, u8 centre, u32 sizePair,
                 tMutex* ownerLock, const tHandle& surface, tWindowFactoryPort* factory, u32 callerWord)
    : identity_(identity), sizePair_(sizePair), callerWord_(callerWord), factory_(factory), ownerLock_(ownerLock) {
    SetLayoutMetricsOnce();
    language = WindowLanguage();
    GetBoardValue(kWindowBoardValue, &boardValue_);
    surface_ = surface;
    AttachStream();
    InitGeometry(packedPosition, packedSize, centre);
}

tWindow::tWindow(tWindow& parent, const tWindowIdentity& identity, u32 packedPosition, u32 packedSize, u8 centre,
                 u8 registerWindow)
    : identity_(identity), sizePair_(parent.sizePair_), callerWord_(parent.callerWord_), factory_(parent.factory_),
      ownerLock_(parent.ownerLock_) {
    SetLayoutMetricsOnce();
    language = parent.language;
    GetBoardValue(kWindowBoardValue, &boardValue_);
    parent_.Assign(&parent);
    surface_ = parent.surface_;
    AttachStream();
    InitGeometry(packedPosition, packedSize, centre);
    // The handle's only use goes with tMsgGMAddWindow to the GroupManager, which owns the
    // window from then on; with no GroupManager to take it the window stays unregistered.
    tWindowRequests* requests = WindowRequests();
    if (!registerWindow || !factory_ || !requests) return;
    tHandle handle;
    if (!factory_->RegisterWindow(*this, handle)) return;
    requests->AddWindow(identity_, handle, fullScreen_);
}

tWindow::~tWindow() {
    // Destroy sets pulseRegistration_ to 0 when it leaves the listener list, so after it the hook
    // is not called a second time here.
    if (pulseRegistration_ > 0) {
        if (auto remove = WindowHooks().removeListener) remove(*this);
        pulseRegistration_ = 0;
    }
    DeleteControls();
    stream_.Reset();
    surface_.Release();
    parent_.Reset();
}

void tWindow::AttachStream() {
    stream_.Assign(new tGraphicStream);
    // Without a stream the available size stays 0: a centred window then lands at 0, 0 and cannot
    // count as full screen.
    if (!stream_) return;
    stream_->AttachCanvas(surface_);
    i16 width = 0, height = 0;
    stream_->GetCanvasSize(&width, &height);
    // A negative size would wrap to a large u16, so it is taken as 0.
    availableWidth_ = u16(width > 0 ? width : 0);
    availableHeight_ = u16(height > 0 ? height : 0);
}

void tWindow::InitGeometry(u32 packedPosition, u32 packedSize, u8 centre) {
    handleId_ = {};
    // The low half is x and the high half y: 0x0014000A gives x = 10 and y = 20. The size is
    // packed the same way.
    x = u16(packedPosition);
    y = u16(packedPosition >> 16);
    w = u16(packedSize);
    h = u16(packedSize >> 16);
    centre_ = centre;
    if (centre) {
        // A width of 200 on a canvas 320 wide gives x = 60. A window as wide as the canvas or
        // wider starts at 0, which keeps a negative offset out of the u16.
        x = u16(w < availableWidth_ ? (availableWidth_ - w) / 2 : 0);
        y = u16(h < availableHeight_ ? (availableHeight_ - h) / 2 : 0);
    }
    fullScreen_ = x == 0 && y == 0 && w == availableWidth_ && h == availableHeight_ && w != 0;
    keyFlutterOnce_ = active_ = activated_ = closing_ = paintPending_ = drawLock_ = 0;
    contextMenuAllowed = subclassFlag = 0;
}

void tWindow::Destroy() {
    // Before the owner lock: a caller that found this window through its handle number
    // holds the factory's lock while it takes a reference.
    if (factory_ && handleId_.slot != -1) factory_->ForgetWindow(*this);
    tOwnerLockGuard lock(ownerLock_);
    if (pulseRegistration_ > 0) {
        if (auto remove = WindowHooks().removeListener) remove(*this);
        pulseRegistration_ = 0;
    }
    active_ = 0;
    OnDestroy();
}

// ---- Requests --------------------------------------------------------------------------

void tWindow::RequestRedrawAll() {
    if (tWindowRequests* r = WindowRequests()) r->RequestRedraw(kRedrawWholeScreen);
}

void tWindow::RedrawWindow() {
    if (tWindowRequests* r = WindowRequests()) r->RedrawWindow(handleId_, kRedrawWholeScreen);
}

void tWindow::SendKeyFlutter() {
    if (tWindowRequests* r = WindowRequests()) r->KeyFlutter();
}

void tWindow::KeyFlutterOnce() {
    if (keyFlutterOnce_) return;
    SendKeyFlutter();
    keyFlutterOnce_ = 1;
}

void tWindow::OpenWindow(const tWindowIdentity& identity, tWindowParameters* parameters) {
    if (tWindowRequests* r = WindowRequests()) r->OpenWindow(identity, parameters);
}

void tWindow::Close() {
    // closing_ is set before the request goes out and is not cleared here, so a repeated call
    // sends nothing.
    if (closing_) return;
    closing_ = 1;
    if (tWindowRequests* r = WindowRequests()) r->CloseWindow(identity_);
}

void tWindow::SetupKeyRepeat() {
    if (!HasNavigation()) return;
    tWindowRequests* r = WindowRequests();
    if (!r) return;
    // The loop needs the four arrow keys to have consecutive numbers from Up to Right.
    for (u32 key = kWindowKeyUp; key <= kWindowKeyRight; ++key) r->SetKeyRepeat(identity_, key, 1, kArrowRepeatMs);
}

// ---- Locked forms ----------------------------------------------------------------------

void tWindow::CloseLocked() {
    tOwnerLockGuard lock(ownerLock_);
    if (lock.Held()) Close();
}

void tWindow::OnPulseLocked(u32 word) {
    tOwnerLockGuard lock(ownerLock_);
    if (lock.Held()) OnPulse(word);
}

void tWindow::OnPopupResultLocked(u32 button) {
    tOwnerLockGuard lock(ownerLock_);
    if (lock.Held()) OnPopupResult(button);
}

void tWindow::HandleCommandLocked(u32 eventId, u32 word) {
    tOwnerLockGuard lock(ownerLock_);
    // active_ is read under the lock because Destroy clears it under the same one: a command that
    // waited for Destroy to finish no longer reaches OnCommand.
    if (lock.Held() && active_) OnCommand(eventId, word);
}

// ---- Event list ------------------------------------------------------------------------

bool tWindow::ListenTo(u32 eventId) {
    // An id already in the list succeeds without taking another place, even when the list is full.
    if (ListensTo(eventId)) return true;
    if (eventIdCount_ >= kMaxEventIds) return false;
    eventIds_[eventIdCount_++] = eventId;
    return true;
}

bool tWindow::ListensTo(u32 eventId) const {
    for (u32 i = 0; i < eventIdCount_; ++i)
        if (eventIds_[i] == eventId) return true;
    return false;
}

// The cast is not checked at run time, so the handle must be one that refers to a window.
tWindow* WindowOfHandle(const tHandle& handle) { return static_cast<tWindow*>(handle.Object()); }
